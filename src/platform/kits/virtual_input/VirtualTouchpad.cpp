/*
 * Adds one finger's drag, scaled by sensitivity, to two virtual axes. Pointer down claims the pad,
 * drags from other pointers are dropped, and release or disabling frees it. Movement is added
 * rather than set, so letting go publishes no zero.
 */
#include "platform/kits/virtual_input/VirtualTouchpad.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void VirtualTouchpad::reflect(Registry<VirtualTouchpad>& r) {
    r.field("horizontalAxis", &VirtualTouchpad::horizontal_axis)
        .field("verticalAxis", &VirtualTouchpad::vertical_axis)
        .field("sensitivity", &VirtualTouchpad::sensitivity);
}

void VirtualTouchpad::on_create() {
    input_ = world().system<Input>();
    if (!input_) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            log_warning(
                "object \"{}\": VirtualTouchpad without an input system; it turns nothing (call "
                "install_input)",
                game_object().name());
        return;
    }
    x_id_ = input_->axis_id(horizontal_axis);
    y_id_ = input_->axis_id(vertical_axis);
}

void VirtualTouchpad::on_pointer_down(const PointerEvent& e) {
    // A second finger is ignored while the first is held, so two drags never mix.
    if (!is_held()) pointer_ = e.pointer_id;
}

void VirtualTouchpad::on_drag(const PointerEvent& e) {
    if (e.pointer_id != pointer_ || !input_) return;
    // Several drags in one frame add up: 10 and 5 pixels at 0.1 give 1.5.
    input_->add_virtual_axis_delta(x_id_, e.delta.x * sensitivity);
    input_->add_virtual_axis_delta(y_id_, e.delta.y * sensitivity);
}

void VirtualTouchpad::on_pointer_up(const PointerEvent& e) {
    if (e.pointer_id == pointer_) pointer_ = no_pointer;
}

}  // namespace engine
