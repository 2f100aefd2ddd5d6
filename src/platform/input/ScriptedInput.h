// A scripted input source: "at frame N press this, release that, move the
// mouse there, put a finger down, hold this axis". Tests and the headless
// runner drive a world with it exactly as a player would, and a recorded
// session replays the same way.
//
//     auto& script = input.add_backend<ScriptedInput>();
//     script.at(10).press(KeyCode::D);
//     script.at(40).release(KeyCode::D).press_button("X");
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine {

class ScriptedInput final : public InputBackend {
public:
    /// The changes made at one frame, applied in the order they were written.
    class Step {
    public:
        Step& press(KeyCode key);
        Step& release(KeyCode key);
        Step& press(MouseButton button);
        Step& release(MouseButton button);
        Step& press(GamepadButton button);
        Step& release(GamepadButton button);
        Step& set_gamepad_axis(GamepadAxis axis, float value);
        Step& connect_gamepad(bool connected = true);
        /// Moves the pointer to `position` (screen pixels); the movement is this frame's mouse delta.
        Step& move_mouse(Vector2 position);
        /// Moves the pointer by `delta` without a position of its own (a captured mouse).
        Step& move_mouse_by(Vector2 delta);
        Step& scroll(float steps);
        Step& touch_down(int finger, Vector2 position);
        Step& touch_move(int finger, Vector2 position);
        Step& touch_up(int finger);
        /// Holds a named axis at `value` (through the input system's virtual layer) until set again.
        Step& set_axis(std::string name, float value);
        Step& press_button(std::string name);
        Step& release_button(std::string name);

    private:
        friend class ScriptedInput;
        using Action = std::function<void(DeviceState&, Input&)>;
        Step& then(Action a) {
            actions_.push_back(std::move(a));
            return *this;
        }
        std::vector<Action> actions_;
    };

    /// The changes for frame `frame` (the world's frame number; the first frame is 1).
    /// Several calls for one frame add to the same step.
    Step& at(int64_t frame) { return steps_[frame]; }
    /// The last frame with a step, or 0 when there is none.
    int64_t last_frame() const { return steps_.empty() ? 0 : steps_.rbegin()->first; }

    void poll(int64_t frame, DeviceState& devices, Input& input) override;

    /// Reads a script file (JSON: {"events": [{"frame": 10, "press": "D"}, ...]}); bad data
    /// is reported with the file and the event's place and gives nullopt.
    static std::optional<ScriptedInput> load(const std::string& path);
    static std::optional<ScriptedInput> parse(std::string_view json, const std::string& origin);

private:
    std::map<int64_t, Step> steps_;
    int64_t next_ = 1;  // first frame not yet applied
};

}  // namespace engine
