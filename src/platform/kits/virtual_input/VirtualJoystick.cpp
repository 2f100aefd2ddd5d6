/*
 * Turns one finger's position into two virtual axis values. Pointer down claims the stick for a
 * pointer id, drags from that id go through follow(), which scales and limits the offset, and
 * publish() stores the result, moves the knob and writes the axes. Release and disabling both
 * publish zero, because the axes are set rather than added to and a last value would otherwise
 * stay.
 */
#include "platform/kits/virtual_input/VirtualJoystick.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void VirtualJoystick::reflect(Registry<VirtualJoystick>& r) {
    r.field("horizontalAxis", &VirtualJoystick::horizontal_axis)
        .field("verticalAxis", &VirtualJoystick::vertical_axis)
        .field("deadZone", &VirtualJoystick::dead_zone)
        .field("handle", &VirtualJoystick::handle);
}

void VirtualJoystick::on_create() {
    input_ = world().system<Input>();
    if (!input_) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            log_warning(
                "object \"{}\": VirtualJoystick without an input system; it moves nothing (call "
                "install_input)",
                game_object().name());
        return;
    }
    // The names are resolved to ids here, so changing horizontal_axis or vertical_axis later has
    // no effect on a stick already created.
    x_id_ = input_->axis_id(horizontal_axis);
    y_id_ = input_->axis_id(vertical_axis);
}

void VirtualJoystick::on_disable() {
    // A stick that disappears under the finger must not leave the heroine walking.
    pointer_ = no_pointer;
    publish(Vector2::zero());
}

void VirtualJoystick::on_pointer_down(const PointerEvent& e) {
    if (is_held()) return;  // a second finger on the stick is ignored
    pointer_ = e.pointer_id;
    follow(e.position);
}

void VirtualJoystick::on_drag(const PointerEvent& e) {
    if (e.pointer_id == pointer_) follow(e.position);
}

void VirtualJoystick::on_pointer_up(const PointerEvent& e) {
    if (e.pointer_id != pointer_) return;
    pointer_ = no_pointer;
    publish(Vector2::zero());
}

void VirtualJoystick::follow(Vector2 screen_point) {
    const RectTransform* rt = game_object().get<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screen_rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Vector2 half = r.size() * 0.5f;
    Vector2 v{(screen_point.x - r.center().x) / half.x, (screen_point.y - r.center().y) / half.y};
    // Each axis is scaled by its own half-size: on a 200 x 100 rectangle an offset of (100, 50)
    // gives (1, 1), which is cut to about (0.71, 0.71).
    if (v.sqr_magnitude() > 1.0f) v = v.normalized();
    // Values past the dead zone are not rescaled: with 0.05, a length of 0.04 becomes 0 and 0.06
    // stays 0.06.
    if (v.magnitude() < dead_zone) v = Vector2::zero();
    publish(v);
}

void VirtualJoystick::publish(Vector2 v) {
    value_ = v;
    if (RectTransform* knob = handle.get()) {
        // The knob travels within the stick's own rectangle, in canvas units.
        if (const RectTransform* rt = game_object().get<RectTransform>()) {
            const Rect r = rt->rect();
            knob->anchored_position = Vector2{v.x * r.width * 0.5f, v.y * r.height * 0.5f};
        }
    }
    if (!input_) return;
    input_->set_virtual_axis(x_id_, v.x);
    input_->set_virtual_axis(y_id_, v.y);
}

}  // namespace engine
