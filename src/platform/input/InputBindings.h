// The table that turns devices into named axes and buttons. Built-in defaults
// cover every name the game reads; assets/input/bindings.json spells the same
// table and may change any entry (an entry in the file replaces the built-in
// entry of its name; names the file leaves out keep their defaults).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace engine {

struct AxisBinding {
    enum class Kind { keys, gamepad_axis, mouse_x, mouse_y, scroll };
    Kind kind = Kind::keys;
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    GamepadAxis axis = GamepadAxis::LeftX;
    /// Multiplies the device value (mouse pixels, scroll steps, inverted sticks).
    float scale = 1.0f;

    bool operator==(const AxisBinding&) const = default;
    static AxisBinding keys(KeyCode negative, KeyCode positive) { return {Kind::keys, negative, positive}; }
    static AxisBinding pad(GamepadAxis a, float scale = 1.0f) { return {Kind::gamepad_axis, {}, {}, a, scale}; }
    static AxisBinding mouse(Kind k, float scale) { return {k, {}, {}, {}, scale}; }
};

/// A named axis. Key pairs are smoothed: the value moves toward the keys' -1/0/1 at
/// `sensitivity` units per second and falls back to 0 at `gravity` units per second; with
/// `snap`, pressing the opposite key jumps to 0 first. Sticks, mouse and wheel are not
/// smoothed; stick values inside `dead` read 0. When several bindings give a value, the
/// one farthest from 0 wins.
struct AxisDef {
    std::string name;
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    float dead = 0.001f;
    bool snap = true;
    std::vector<AxisBinding> bindings;
    bool operator==(const AxisDef&) const = default;
};

struct ButtonBinding {
    enum class Kind { key, mouse, gamepad_button, gamepad_axis };
    Kind kind = Kind::key;
    KeyCode key = KeyCode::None;
    MouseButton mouse = MouseButton::Left;
    GamepadButton pad = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::RightTrigger;
    /// A gamepad axis counts as pressed at or beyond this value.
    float threshold = 0.5f;

    bool operator==(const ButtonBinding&) const = default;
    static ButtonBinding of(KeyCode k) { return {Kind::key, k}; }
    static ButtonBinding of(MouseButton m) { return {Kind::mouse, {}, m}; }
    static ButtonBinding of(GamepadButton b) { return {Kind::gamepad_button, {}, {}, b}; }
    static ButtonBinding of(GamepadAxis a, float threshold = 0.5f) {
        return {Kind::gamepad_axis, {}, {}, {}, a, threshold};
    }
};

struct ButtonDef {
    std::string name;
    std::vector<ButtonBinding> bindings;
    bool operator==(const ButtonDef&) const = default;
};

struct InputBindings {
    std::vector<AxisDef> axes;
    std::vector<ButtonDef> buttons;

    /// The built-in table.
    static InputBindings defaults();
    /// Entries of `over` replace those of the same name here; new names are added.
    void merge(const InputBindings& over);
    const AxisDef* axis(std::string_view name) const;
    const ButtonDef* button(std::string_view name) const;
};

/// Reads a bindings file. Bad data is reported with the file and the place and gives
/// nullopt, so the caller keeps the defaults.
std::optional<InputBindings> load_input_bindings(const std::string& path);
/// The same from text (`origin` names it in error lines).
std::optional<InputBindings> parse_input_bindings(std::string_view json, const std::string& origin);

}  // namespace engine
