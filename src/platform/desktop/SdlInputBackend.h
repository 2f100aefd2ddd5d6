// Device input from the window, as the input system polls it. The window's events arrive
// (translated to engine terms, positions in pixels from the bottom-left) whenever SDL hands
// them over; each frame's poll applies them in order. A press and its release that arrive
// within one frame are split over two frames, so that a quick click or tap is still seen
// going down and coming up.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine::desktop {

struct DeviceEvent {
    enum class Kind {
        key,            // key, down
        mouse_button,   // button (0 left, 1 right, 2 middle), down, position
        mouse_motion,   // position, delta
        wheel,          // delta (y away from the user positive)
        pad_button,     // pad_button, down
        pad_axis,       // axis, value (sticks -1..1 up and right positive, triggers 0..1)
        pad_connected,  // down: connected or not
        finger_down,    // finger, position
        finger_motion,  // finger, position
        finger_up,      // finger, position
        focus_lost,     // the window lost the keyboard: everything held is let go
    };
    Kind kind = Kind::key;
    KeyCode key = KeyCode::None;
    int button = 0;
    bool down = false;
    Vector2 position;
    Vector2 delta;
    int finger = 0;
    GamepadButton pad_button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f;
};

class SdlInputBackend final : public InputBackend {
public:
    void push(const DeviceEvent& event) { queue_.push_back(event); }
    /// Events not yet applied (held back for the next frame, or not polled yet).
    size_t pending() const { return queue_.size(); }

    void poll(int64_t frame, DeviceState& devices, Input& input) override;

private:
    std::deque<DeviceEvent> queue_;
};

}  // namespace engine::desktop
