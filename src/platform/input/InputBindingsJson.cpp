// Reading assets/input/bindings.json. nlohmann::json stays in this file.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"

namespace engine {
namespace {

using json = nlohmann::json;

/// Thrown inside this file only, with the place in the data that is wrong.
struct BadData {
    // Dotted path to the bad value, built up as the readers descend, such as
    // axes.Horizontal.bindings[0].keys[1], or "(top)" when the root itself is wrong.
    std::string where;
    std::string what;
};

// Serves all four input enumerations: the caller passes the lookup function for E and the word for
// it used in messages. The string test comes first because get<std::string>() on another type
// would throw the library's own exception, which does not know the place. A key called "None" is
// reported as unknown, since key_from_name gives nullopt for it.
template <class E>
E named(const json& j, const std::string& where, std::optional<E> (*from_name)(std::string_view), const char* kind) {
    if (!j.is_string()) throw BadData{where, std::string("expected the name of a ") + kind};
    auto v = from_name(j.get<std::string>());
    if (!v) throw BadData{where, std::string("unknown ") + kind + " \"" + j.get<std::string>() + "\""};
    return *v;
}

// Whole numbers and fractions both pass, so 3 and 3.0 read the same; a quoted "3" is refused.
float number(const json& j, const std::string& where) {
    if (!j.is_number()) throw BadData{where, "expected a number"};
    return j.get<float>();
}

// The first source found decides the kind, in the order keys, gamepadAxis, mouse, and the others
// are not looked at: {"keys": ["A", "D"], "mouse": "X"} gives the key pair alone.
AxisBinding axis_binding(const json& j, const std::string& where) {
    if (!j.is_object()) throw BadData{where, "expected an object such as {\"keys\": [\"A\", \"D\"]}"};
    AxisBinding b;
    if (j.contains("keys")) {
        // j is const, and the library's const operator[] requires the key to exist, so each lookup
        // here follows a contains() test.
        const json& k = j["keys"];
        if (!k.is_array() || k.size() != 2) throw BadData{where + ".keys", "expected [negative key, positive key]"};
        b = AxisBinding::keys(named<KeyCode>(k[0], where + ".keys[0]", key_from_name, "key"),
                              named<KeyCode>(k[1], where + ".keys[1]", key_from_name, "key"));
    } else if (j.contains("gamepadAxis")) {
        b = AxisBinding::pad(
            named<GamepadAxis>(j["gamepadAxis"], where + ".gamepadAxis", gamepad_axis_from_name, "gamepad axis"));
    } else if (j.contains("mouse")) {
        const json& m = j["mouse"];
        // A value that is not a string becomes an empty one, which matches none of the three names
        // and so ends in the same error as a misspelt name.
        const std::string which = m.is_string() ? m.get<std::string>() : std::string();
        if (which == "X") {
            b.kind = AxisBinding::Kind::mouse_x;
        } else if (which == "Y") {
            b.kind = AxisBinding::Kind::mouse_y;
        } else if (which == "ScrollWheel") {
            b.kind = AxisBinding::Kind::scroll;
        } else {
            throw BadData{where + ".mouse", "expected \"X\", \"Y\" or \"ScrollWheel\""};
        }
    } else {
        throw BadData{where, "expected one of \"keys\", \"gamepadAxis\", \"mouse\""};
    }
    // Read after the kind is settled, so it applies to every kind of binding; without it the scale
    // set at construction stays.
    if (j.contains("scale")) b.scale = number(j["scale"], where + ".scale");
    return b;
}

// As with axes, the first source found wins. "threshold" is read just for a gamepad axis, where an
// analogue value has to become pressed or not pressed; beside a key or a button it is ignored.
ButtonBinding button_binding(const json& j, const std::string& where) {
    if (!j.is_object()) throw BadData{where, "expected an object such as {\"key\": \"Space\"}"};
    if (j.contains("key")) return ButtonBinding::of(named<KeyCode>(j["key"], where + ".key", key_from_name, "key"));
    if (j.contains("mouse"))
        return ButtonBinding::of(
            named<MouseButton>(j["mouse"], where + ".mouse", mouse_button_from_name, "mouse button"));
    if (j.contains("gamepadButton"))
        return ButtonBinding::of(named<GamepadButton>(j["gamepadButton"], where + ".gamepadButton",
                                                      gamepad_button_from_name, "gamepad button"));
    if (j.contains("gamepadAxis")) {
        ButtonBinding b = ButtonBinding::of(
            named<GamepadAxis>(j["gamepadAxis"], where + ".gamepadAxis", gamepad_axis_from_name, "gamepad axis"));
        if (j.contains("threshold")) b.threshold = number(j["threshold"], where + ".threshold");
        return b;
    }
    throw BadData{where, "expected one of \"key\", \"mouse\", \"gamepadButton\", \"gamepadAxis\""};
}

// Gives a complete table or throws, so a caller cannot receive one that is half filled. A missing
// "axes" or "buttons" section adds no entries, and unknown fields are skipped without a message.
// nlohmann::json keeps object keys sorted, so entries are added in name order, not in the order of
// the file.
InputBindings read(const json& root) {
    if (!root.is_object()) throw BadData{"(top)", "expected an object with \"axes\" and \"buttons\""};
    InputBindings t;
    if (root.contains("axes")) {
        const json& axes = root["axes"];
        if (!axes.is_object()) throw BadData{"axes", "expected an object of axis names"};
        for (const auto& [name, a] : axes.items()) {
            const std::string where = "axes." + name;
            if (!a.is_object()) throw BadData{where, "expected an object with \"bindings\""};
            // Starts from AxisDef's own defaults and not from the built-in axis of the same name,
            // so a field left out of the file takes the default here.
            AxisDef def;
            def.name = name;
            if (a.contains("gravity")) def.gravity = number(a["gravity"], where + ".gravity");
            if (a.contains("sensitivity")) def.sensitivity = number(a["sensitivity"], where + ".sensitivity");
            if (a.contains("dead")) def.dead = number(a["dead"], where + ".dead");
            if (a.contains("snap")) {
                if (!a["snap"].is_boolean()) throw BadData{where + ".snap", "expected true or false"};
                def.snap = a["snap"].get<bool>();
            }
            // The one required field of an axis. An empty list passes and gives an axis without
            // bindings.
            if (!a.contains("bindings") || !a["bindings"].is_array())
                throw BadData{where + ".bindings", "expected a list of bindings"};
            const json& list = a["bindings"];
            for (size_t i = 0; i < list.size(); ++i)
                def.bindings.push_back(axis_binding(list[i], where + ".bindings[" + std::to_string(i) + "]"));
            t.axes.push_back(std::move(def));
        }
    }
    if (root.contains("buttons")) {
        const json& buttons = root["buttons"];
        if (!buttons.is_object()) throw BadData{"buttons", "expected an object of button names"};
        // A button's value is the list itself, with no "bindings" object around it, so places read
        // buttons.Jump[0] where an axis has axes.Horizontal.bindings[0].
        for (const auto& [name, list] : buttons.items()) {
            const std::string where = "buttons." + name;
            if (!list.is_array()) throw BadData{where, "expected a list of bindings"};
            ButtonDef def;
            def.name = name;
            for (size_t i = 0; i < list.size(); ++i)
                def.bindings.push_back(button_binding(list[i], where + "[" + std::to_string(i) + "]"));
            t.buttons.push_back(std::move(def));
        }
    }
    return t;
}

}  // namespace

// Turns each kind of failure into one log line and nullopt, so no exception type of this file
// reaches the caller. Syntax errors are located by line and column, wrong data by its path.
std::optional<InputBindings> parse_input_bindings(std::string_view text, const std::string& origin) {
    json root;
    JsonSyntaxError bad;
    if (!parse_json(text, root, bad, {.comments = true})) {
        log_error("input bindings {}, line {}, column {}: not valid JSON ({}); the built-in bindings stay", origin,
                  bad.line, bad.column, bad.reason);
        return std::nullopt;
    }
    try {
        return read(root);
    } catch (const BadData& bad) {
        log_error("input bindings {}, {}: {}; the built-in bindings stay", origin, bad.where, bad.what);
    } catch (const json::exception& e) {
        // Library errors that the readers did not turn into BadData end here; their message has no
        // path into the data.
        log_error("input bindings {}: {}; the built-in bindings stay", origin, e.what());
    }
    return std::nullopt;
}

std::optional<InputBindings> load_input_bindings(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged, without newline translation on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_error("input bindings {}: cannot be read; the built-in bindings stay", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_input_bindings(text.str(), path);
}

}  // namespace engine
