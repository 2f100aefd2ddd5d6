/*
 * Registers the button with the world's event system while it is enabled, counts the pointers
 * pressing it and runs its click actions.
 */
#include "platform/ui/Button.h"

#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"

namespace engine {

void Button::reflect(Registry<Button>& r) {
    r.field("interactable", &Button::interactable)
        .field("back", &Button::back)
        .field("hud", &Button::hud)
        .field("onClick", &Button::on_click)
        .op_fn("Click", [](Button& b) { b.click(); });
}

bool Button::click() {
    if (!accepts_clicks()) return false;
    on_click.invoke();
    listeners_.call();
    return true;
}

void Button::on_create() { events_ = world().system<EventSystem>(); }

void Button::on_enable() {
    if (events_) events_->add_button(*this);
}

void Button::on_disable() {
    // Presses are forgotten here because their releases may come while disabled; the check in
    // on_pointer_up then keeps the count from going below 0.
    pressed_ = 0;
    if (events_) events_->remove_button(*this);
}

void Button::on_destroy() {
    if (events_) events_->remove_button(*this);
}

void Button::on_pointer_down(const PointerEvent&) {
    if (accepts_clicks()) ++pressed_;
}

void Button::on_pointer_up(const PointerEvent&) {
    if (pressed_ > 0) --pressed_;
}

}  // namespace engine
