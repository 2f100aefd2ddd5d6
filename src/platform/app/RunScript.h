// A run's script of platform events (headless, or in the window): a text file, one event per
// line, at a time in seconds of run time. Lines starting with '#' and blank lines are skipped.
//
//     2.0  pause        # the platform pauses the game (on_app_pause(true))
//     3.5  resume       # ... and resumes it (on_app_pause(false))
//     4    lose-focus   # on_app_focus(false)
//     4.5  gain-focus   # on_app_focus(true)
//     5.5  click ContinueButton   # a player's click on the button of that object name
//     6    quit         # the run ends after that frame
//     7    press Fire1  # a player holds a named button down (a virtual press, as on-screen controls make)
//     7.5  release Fire1
//     8    axis Vertical 1   # holds a named axis at a value (0 lets it go)
//     0    set-int TotalEarning 2500   # stores an int in the preference store (a seeded save)
//     9    key F1       # a key pressed for one frame (names of platform/input/KeyCode.h)
//
// An event fires just before the first frame that starts at or after its time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace engine {

class Application;
class ScriptedInput;
class World;

struct ScriptEvent {
    enum class Kind { pause, resume, lose_focus, gain_focus, quit, click, press, release, axis, set_int, key };
    double at = 0.0;
    Kind kind = Kind::pause;
    /// click: the name of the button's object (the rest of the line); press, release: the named
    /// button (the rest of the line); axis: the named axis (the words before the value); set-int: the key.
    std::string target;
    float value = 0.0f;           // axis
    int32_t number = 0;           // set-int
    KeyCode key = KeyCode::None;  // key
};

/// The events in time order (the file's order among equal times), or nullopt with
/// "<source>, line N: ..." in `error`.
std::optional<std::vector<ScriptEvent>> parse_run_script(std::string_view text, const std::string& source,
                                                         std::string& error);

/// Plays a script's events into a running game as their times come; both runners use it.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events = {}) : events_(std::move(events)) {}

    /// Keys go here when set (the window turns them into real key presses); otherwise to a
    /// scripted input source on the world's input system. A key is let go a frame later.
    std::function<void(KeyCode, bool down)> key_sink;

    /// Before a frame: lets go of the keys the last frame held, then plays every event due at
    /// the world's unscaled time.
    void play_due(Application& app, World& world);

private:
    void apply(const ScriptEvent& e, Application& app, World& world);

    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::vector<KeyCode> held_keys_;
    ScriptedInput* keys_ = nullptr;
};

}  // namespace engine
