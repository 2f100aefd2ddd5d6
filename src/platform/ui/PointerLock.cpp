/*
 * Locks the cursor on a click into the view and unlocks it on back or when play stops; bind comes
 * first, as the rest does nothing without an input system.
 */
#include "platform/ui/PointerLock.h"

#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"

namespace engine {

void PointerLock::bind(World& world) {
    input_ = world.system<Input>();
    events_ = world.system<EventSystem>();
    if (input_) back_ = input_->button_id(events_ ? events_->back_button : "Start");
}

void PointerLock::update(bool playing) {
    if (!input_) return;
    if (input_->cursor_locked()) {
        if (!playing || input_->get_button_down(back_)) input_->set_cursor_locked(false);
        // Returning here keeps a click in the unlocking frame from locking again.
        return;
    }
    if (playing && input_->touch_count() == 0 && input_->get_mouse_button_down(0) &&
        !(events_ && events_->is_pointer_over_ui(input_->mouse_position())))
        input_->set_cursor_locked(true);
}

void PointerLock::release() {
    if (input_) input_->set_cursor_locked(false);
}

}  // namespace engine
