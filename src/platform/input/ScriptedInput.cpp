/*
 * Stores input changes as closures grouped by frame and runs them when the frame is polled. A Step
 * method changes no device when it is called: it queues an action and returns the step for
 * chaining. poll() later runs the actions on the device state or, for named axes and buttons, on
 * the Input's virtual layer. Keys, buttons and gamepad axes are levels that hold until another
 * action changes them, while mouse movement and scrolling add to the frame's totals.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace engine {

using Step = ScriptedInput::Step;

Step& Step::press(KeyCode key) {
    return then([key](DeviceState& d, Input&) {
        // None has a bit position but stands for no key, so its bit is left alone.
        if (key != KeyCode::None) d.keys.set(static_cast<size_t>(key));
    });
}
Step& Step::release(KeyCode key) {
    return then([key](DeviceState& d, Input&) {
        if (key != KeyCode::None) d.keys.reset(static_cast<size_t>(key));
    });
}
Step& Step::press(MouseButton b) {
    return then([b](DeviceState& d, Input&) { d.mouse_buttons.set(static_cast<size_t>(b)); });
}
Step& Step::release(MouseButton b) {
    return then([b](DeviceState& d, Input&) { d.mouse_buttons.reset(static_cast<size_t>(b)); });
}
Step& Step::press(GamepadButton b) {
    return then([b](DeviceState& d, Input&) {
        // Pressing a button or setting an axis also connects the gamepad; releasing a button does
        // not.
        d.gamepad_connected = true;
        d.gamepad_buttons.set(static_cast<size_t>(b));
    });
}
Step& Step::release(GamepadButton b) {
    return then([b](DeviceState& d, Input&) { d.gamepad_buttons.reset(static_cast<size_t>(b)); });
}
Step& Step::set_gamepad_axis(GamepadAxis axis, float value) {
    return then([axis, value](DeviceState& d, Input&) {
        d.gamepad_connected = true;
        d.gamepad_axes[static_cast<size_t>(axis)] = value;
    });
}
Step& Step::connect_gamepad(bool connected) {
    return then([connected](DeviceState& d, Input&) { d.gamepad_connected = connected; });
}
Step& Step::move_mouse(Vector2 position) {
    return then([position](DeviceState& d, Input&) {
        // Must come before the position is overwritten: from (100, 100) to (130, 90) it adds (30,
        // -10), while in the other order it would add zero.
        d.mouse_delta += position - d.mouse_position;
        d.mouse_position = position;
    });
}
Step& Step::move_mouse_by(Vector2 delta) {
    return then([delta](DeviceState& d, Input&) { d.mouse_delta += delta; });
}
Step& Step::scroll(float steps) {
    return then([steps](DeviceState& d, Input&) { d.scroll_delta.y += steps; });
}
Step& Step::touch_down(int finger, Vector2 position) {
    return then([finger, position](DeviceState& d, Input&) {
        // A finger already down is moved, not added again, which keeps one entry per finger id.
        for (TouchPoint& t : d.touches)
            if (t.finger_id == finger) {
                t.position = position;
                return;
            }
        d.touches.push_back({finger, position});
    });
}
Step& Step::touch_move(int finger, Vector2 position) {
    return then([finger, position](DeviceState& d, Input&) {
        for (TouchPoint& t : d.touches)
            if (t.finger_id == finger) t.position = position;
    });
}
Step& Step::touch_up(int finger) {
    return then([finger](DeviceState& d, Input&) {
        std::erase_if(d.touches, [finger](const TouchPoint& t) { return t.finger_id == finger; });
    });
}
Step& Step::set_axis(std::string name, float value) {
    return then([name = std::move(name), value](DeviceState&, Input& in) { in.set_virtual_axis(name, value); });
}
Step& Step::press_button(std::string name) {
    return then([name = std::move(name)](DeviceState&, Input& in) { in.set_virtual_button(name, true); });
}
Step& Step::release_button(std::string name) {
    return then([name = std::move(name)](DeviceState&, Input& in) { in.set_virtual_button(name, false); });
}

void ScriptedInput::poll(int64_t frame, DeviceState& devices, Input& input) {
    // Steps of frames that were skipped (a script added late) still apply, in order.
    for (auto it = steps_.lower_bound(next_); it != steps_.end() && it->first <= frame; ++it)
        for (auto& action : it->second.actions_) action(devices, input);
    // With steps at 10 and 12, a first poll at frame 12 runs both and leaves next_ at 13. The
    // maximum keeps an earlier frame number from moving next_ back and running steps twice.
    next_ = std::max(next_, frame + 1);
}

}  // namespace engine
