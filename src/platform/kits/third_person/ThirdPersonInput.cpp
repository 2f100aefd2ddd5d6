#include "platform/kits/third_person/ThirdPersonInput.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// NaN and infinities read as rest; the rest is held within +-limit.
float sane(float v, float limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0f; }

/// A mouse moves the view by its travel in the frame, which may exceed 1 for a fast flick; this
/// only keeps a runaway value from spinning the camera.
constexpr float mouse_limit = 20.0f;

bool any_gamepad_activity(const Input& input) {
    if (!input.gamepad_connected()) return false;
    for (int a = 0; a < static_cast<int>(GamepadAxis::LeftTrigger); ++a)
        if (std::fabs(input.gamepad_axis(static_cast<GamepadAxis>(a))) > 0.3f) return true;
    for (size_t b = 0; b < gamepad_button_count; ++b)
        if (input.get_gamepad_button_down(static_cast<GamepadButton>(b))) return true;
    return false;
}

}  // namespace

void ThirdPersonInput::bind(Input& input, const ActionsController& a) {
    horizontal_ = input.axis_id("Horizontal");
    vertical_ = input.axis_id("Vertical");
    mouse_x_ = input.axis_id("Mouse X");
    mouse_y_ = input.axis_id("Mouse Y");
    scroll_ = input.axis_id("Mouse ScrollWheel");
    pad_x_ = input.axis_id("RightAnalogHorizontal");
    pad_y_ = input.axis_id("RightAnalogVertical");
    interact.id = input.button_id(input_button_name(a.Interact.input));
    lock_on.id = input.button_id(input_button_name(a.LockOn.input));
    jump.id = input.button_id(input_button_name(a.Jump.input));
    roll.id = input.button_id(input_button_name(a.Roll.input));
    crouch.id = input.button_id(input_button_name(a.Crouch.input));
    sprint.id = input.button_id(input_button_name(a.Sprint.input));
}

void ThirdPersonInput::read_button(const Input& input, ActionButton& b) {
    if (!b.id) return;
    b.held = input.get_button(b.id);
    b.pressed = b.pressed || input.get_button_down(b.id);
    b.released = b.released || input.get_button_up(b.id);
}

void ThirdPersonInput::read(const Input& input) {
    // The device in use: touches, then any stick or pad button, then keys and the mouse.
    if (input.touch_count() > 0) {
        device = InputDevice::Touch;
    } else if (any_gamepad_activity(input)) {
        device = InputDevice::Gamepad;
    } else if (input.any_key_down() || input.mouse_delta() != Vector2{} || input.get_mouse_button_down(0)) {
        device = InputDevice::MouseKeyboard;
    }

    move = {sane(input.get_axis(horizontal_), 1.0f), sane(input.get_axis(vertical_), 1.0f)};
    if (move.sqr_magnitude() > 1.0f) move = move.normalized();

    const float pad_x = sane(input.get_axis(pad_x_), 1.0f);
    if (device == InputDevice::Gamepad) {
        look = {pad_x, sane(input.get_axis(pad_y_), 1.0f)};
        scroll = 0.0f;
    } else {
        // The mouse and the on-screen look pad share "Mouse X" / "Mouse Y".
        const float limit = device == InputDevice::Touch ? 1.0f : mouse_limit;
        look = {sane(input.get_axis(mouse_x_), limit), sane(input.get_axis(mouse_y_), limit)};
        scroll = device == InputDevice::MouseKeyboard ? sane(input.get_axis(scroll_), mouse_limit) : 0.0f;
    }

    for (ActionButton* b : {&interact, &lock_on, &jump, &roll, &crouch, &sprint}) read_button(input, *b);

    // The next or previous target: the X and Z keys, or the right stick reaching an end.
    if (input.get_key_down(KeyCode::X)) change_target = 1;
    if (input.get_key_down(KeyCode::Z)) change_target = -1;
    // The stick's own value (a gamepad's right stick has no smoothing; the on-screen controls set it too).
    const float raw = input.get_axis(pad_x_);
    const bool at_end = std::isfinite(raw) && std::fabs(raw) >= 1.0f;
    if (at_end && !pad_at_end_) change_target = raw > 0.0f ? 1 : -1;
    pad_at_end_ = at_end;
}

void ThirdPersonInput::consume() {
    for (ActionButton* b : {&interact, &lock_on, &jump, &roll, &crouch, &sprint}) b->pressed = b->released = false;
    change_target = 0;
}

void ThirdPersonInput::clear() {
    consume();
    for (ActionButton* b : {&interact, &lock_on, &jump, &roll, &crouch, &sprint}) b->held = false;
    move = look = Vector2{};
    scroll = 0.0f;
}

}  // namespace engine
