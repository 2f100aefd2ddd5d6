// Reading input scripts (recorded or written by hand). nlohmann::json stays in this file.
//
// {"events": [
//   {"frame": 10, "press": "D"},              {"frame": 40, "release": "D"},
//   {"frame": 12, "pressMouse": "Left"},      {"frame": 13, "releaseMouse": "Left"},
//   {"frame": 14, "pressPad": "A"},           {"frame": 15, "releasePad": "A"},
//   {"frame": 16, "padAxis": "LeftX", "value": 1},
//   {"frame": 17, "mouse": [640, 360]},       {"frame": 18, "mouseBy": [5, 0]},   {"frame": 19, "scroll": 1},
//   {"frame": 20, "touchDown": 0, "at": [100, 100]}, {"frame": 21, "touchMove": 0, "at": [120, 100]},
//   {"frame": 22, "touchUp": 0},
//   {"frame": 23, "axis": "Horizontal", "value": 1},
//   {"frame": 24, "pressButton": "X"},        {"frame": 25, "releaseButton": "X"}
// ]}
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Holds no place of its own; parse() adds the index of the event when it logs the message.
struct BadEvent {
    std::string what;
};

// The key must be present, because operator[] on a const json does not allow a missing one.
// add_event() tests for it before choosing the action.
std::string text(const json& e, const char* key) {
    const json& v = e[key];
    if (!v.is_string()) throw BadEvent{std::string("\"") + key + "\" expects a name"};
    return v.get<std::string>();
}

// The lookup function passed in selects the enumeration, so "A" is a key under "press" and a
// gamepad button under "pressPad".
template <class E>
E named(const json& e, const char* key, std::optional<E> (*from_name)(std::string_view), const char* kind) {
    std::string n = text(e, key);
    auto v = from_name(n);
    if (!v) throw BadEvent{std::string("unknown ") + kind + " \"" + n + "\""};
    return *v;
}

// Tests for presence itself, since it also reads the companion field "value", which add_event()
// does not check: {"frame": 16, "padAxis": "LeftX"} ends here with a message about "value".
float value(const json& e, const char* key) {
    if (!e.contains(key) || !e[key].is_number()) throw BadEvent{std::string("\"") + key + "\" expects a number"};
    return e[key].get<float>();
}

// Accepts whole numbers, 0 included; 1.0 is refused because JSON numbers with a fraction part are
// stored as floating point.
int finger(const json& e, const char* key) {
    if (!e[key].is_number_integer()) throw BadEvent{std::string("\"") + key + "\" expects a finger number"};
    return e[key].get<int>();
}

Vector2 point(const json& e, const char* key) {
    // The order of the tests matters: the elements are read after the array is known to exist and
    // to have exactly two of them.
    if (!e.contains(key) || !e[key].is_array() || e[key].size() != 2 || !e[key][0].is_number() ||
        !e[key][1].is_number())
        throw BadEvent{std::string("\"") + key + "\" expects [x, y]"};
    return {e[key][0].get<float>(), e[key][1].get<float>()};
}

// An event carries one action. The tests run from top to bottom and the first match wins, so
// {"frame": 10, "press": "D", "release": "A"} presses D and ignores the rest. Several changes in
// one frame are written as several events with the same frame number; they join one step and run
// in file order.
void add_event(ScriptedInput& script, const json& e) {
    if (!e.is_object()) throw BadEvent{"expected an object"};
    // Frames start at 1 because poll() begins there; a step stored at frame 0 would not be run.
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 1)
        throw BadEvent{"\"frame\" expects a frame number from 1"};
    // Creates the step before the action has been read. If the action turns out bad, parse() drops
    // the whole script, so no empty step is left behind.
    ScriptedInput::Step& s = script.at(e["frame"].get<int64_t>());
    if (e.contains("press")) {
        s.press(named<KeyCode>(e, "press", key_from_name, "key"));
    } else if (e.contains("release")) {
        s.release(named<KeyCode>(e, "release", key_from_name, "key"));
    } else if (e.contains("pressMouse")) {
        s.press(named<MouseButton>(e, "pressMouse", mouse_button_from_name, "mouse button"));
    } else if (e.contains("releaseMouse")) {
        s.release(named<MouseButton>(e, "releaseMouse", mouse_button_from_name, "mouse button"));
    } else if (e.contains("pressPad")) {
        s.press(named<GamepadButton>(e, "pressPad", gamepad_button_from_name, "gamepad button"));
    } else if (e.contains("releasePad")) {
        s.release(named<GamepadButton>(e, "releasePad", gamepad_button_from_name, "gamepad button"));
    } else if (e.contains("padAxis")) {
        s.set_gamepad_axis(named<GamepadAxis>(e, "padAxis", gamepad_axis_from_name, "gamepad axis"), value(e, "value"));
    } else if (e.contains("mouse")) {
        s.move_mouse(point(e, "mouse"));
    } else if (e.contains("mouseBy")) {
        s.move_mouse_by(point(e, "mouseBy"));
    } else if (e.contains("scroll")) {
        s.scroll(value(e, "scroll"));
    } else if (e.contains("touchDown")) {
        s.touch_down(finger(e, "touchDown"), point(e, "at"));
    } else if (e.contains("touchMove")) {
        s.touch_move(finger(e, "touchMove"), point(e, "at"));
    } else if (e.contains("touchUp")) {
        s.touch_up(finger(e, "touchUp"));
    } else if (e.contains("axis")) {
        s.set_axis(text(e, "axis"), value(e, "value"));
    } else if (e.contains("pressButton")) {
        s.press_button(text(e, "pressButton"));
    } else if (e.contains("releaseButton")) {
        s.release_button(text(e, "releaseButton"));
    } else {
        throw BadEvent{
            "no action (press, release, pressMouse, pressPad, padAxis, mouse, scroll, touchDown, axis, "
            "pressButton, ...)"};
    }
}

}  // namespace

// All or nothing: the first bad event ends the reading, and the steps gathered so far are
// discarded, so a test cannot run on part of a script. Events may come in any frame order, since
// the map of steps sorts them. An empty "events" list is valid and gives a script whose
// last_frame() is 0.
std::optional<ScriptedInput> ScriptedInput::parse(std::string_view json_text, const std::string& origin) {
    json root;
    JsonSyntaxError bad;
    if (!parse_json(json_text, root, bad, {.comments = true})) {
        log_error("input script {}, line {}, column {}: not valid JSON ({})", origin, bad.line, bad.column, bad.reason);
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        // The doubled braces are format escapes and print as single ones.
        log_error("input script {}: expected {{\"events\": [...]}}", origin);
        return std::nullopt;
    }
    ScriptedInput script;
    const json& events = root["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        // The try block sits inside the loop so that the handler still has i and can report a
        // place such as events[3].
        try {
            add_event(script, events[i]);
        } catch (const BadEvent& bad) {
            log_error("input script {}, events[{}]: {}", origin, i, bad.what);
            return std::nullopt;
        }
    }
    return script;
}

std::optional<ScriptedInput> ScriptedInput::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_error("input script {}: cannot be read", path);
        return std::nullopt;
    }
    // The file is read whole before parsing, and its path becomes the origin named in parse()'s
    // messages.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), path);
}

}  // namespace engine
