// The raw state of the input devices in one frame, as a back end reports it.
// Positions are screen pixels from the bottom-left corner (x right, y up);
// a back end whose window system counts from the top flips y.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    Vector2 position;
    /// Movement since the last frame, in pixels.
    Vector2 delta_position;
    TouchPhase phase = TouchPhase::Began;
};

/// A finger on the screen as a back end reports it: down, at this position.
struct TouchPoint {
    int finger_id = 0;
    Vector2 position;
};

struct DeviceState {
    std::bitset<key_count> keys;
    std::bitset<mouse_button_count> mouse_buttons;
    Vector2 mouse_position;
    /// Movement this frame (back ends add to it; the input system clears it every frame).
    Vector2 mouse_delta;
    /// Wheel movement this frame; y is the usual wheel (away from the user positive).
    Vector2 scroll_delta;
    bool gamepad_connected = false;
    std::bitset<gamepad_button_count> gamepad_buttons;
    std::array<float, gamepad_axis_count> gamepad_axes{};
    /// Fingers down now; a finger that is gone has lifted.
    std::vector<TouchPoint> touches;
};

}  // namespace engine
