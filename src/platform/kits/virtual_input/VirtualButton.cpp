#include "platform/kits/virtual_input/VirtualButton.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void VirtualButton::on_create() {
    input_ = world().system<Input>();
    if (!input_) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            log_warning(
                "object \"{}\": VirtualButton without an input system; it presses nothing (call "
                "install_input)",
                game_object().name());
        return;
    }
    if (button_name.empty()) {
        log_warning("object \"{}\": VirtualButton has no buttonName; it presses nothing", game_object().name());
        return;
    }
    id_ = input_->button_id(button_name);
}

void VirtualButton::on_disable() {
    // Only a press of its own: a button hidden while the key or a script holds the same name
    // leaves that hold alone.
    if (held_ == 0) return;
    held_ = 0;
    publish(false);
}

void VirtualButton::on_pointer_down(const PointerEvent&) {
    if (++held_ == 1) publish(true);
}

void VirtualButton::on_pointer_up(const PointerEvent&) {
    if (held_ > 0 && --held_ == 0) publish(false);
}

void VirtualButton::publish(bool down) {
    if (input_ && id_) input_->set_virtual_button(id_, down);
}

}  // namespace engine
