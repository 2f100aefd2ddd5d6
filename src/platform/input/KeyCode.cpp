/*
 * Converts between the input enumerations and their text names, with one constexpr table for each
 * enumeration. Value to name indexes the table directly, name to value searches it, and scene data
 * is filled from the same rows, so the three cannot disagree. The indexing relies on row i holding
 * the enumerator whose value is i, which the static assertions check at compile time. A new
 * enumerator therefore needs a row at the same position, or the build stops.
 */
#include "platform/input/KeyCode.h"

#include <utility>

#include "platform/core/Reflect.h"

namespace engine {
namespace {

// One table per enumeration, in enumerator order: names for files, scripts and scene data.
constexpr std::pair<std::string_view, KeyCode> key_names[] = {
    {"None", KeyCode::None},
    {"A", KeyCode::A},
    {"B", KeyCode::B},
    {"C", KeyCode::C},
    {"D", KeyCode::D},
    {"E", KeyCode::E},
    {"F", KeyCode::F},
    {"G", KeyCode::G},
    {"H", KeyCode::H},
    {"I", KeyCode::I},
    {"J", KeyCode::J},
    {"K", KeyCode::K},
    {"L", KeyCode::L},
    {"M", KeyCode::M},
    {"N", KeyCode::N},
    {"O", KeyCode::O},
    {"P", KeyCode::P},
    {"Q", KeyCode::Q},
    {"R", KeyCode::R},
    {"S", KeyCode::S},
    {"T", KeyCode::T},
    {"U", KeyCode::U},
    {"V", KeyCode::V},
    {"W", KeyCode::W},
    {"X", KeyCode::X},
    {"Y", KeyCode::Y},
    {"Z", KeyCode::Z},
    {"Alpha0", KeyCode::Alpha0},
    {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},
    {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},
    {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
    {"F1", KeyCode::F1},
    {"F2", KeyCode::F2},
    {"F3", KeyCode::F3},
    {"F4", KeyCode::F4},
    {"F5", KeyCode::F5},
    {"F6", KeyCode::F6},
    {"F7", KeyCode::F7},
    {"F8", KeyCode::F8},
    {"F9", KeyCode::F9},
    {"F10", KeyCode::F10},
    {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
    {"Space", KeyCode::Space},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Tab", KeyCode::Tab},
    {"Backspace", KeyCode::Backspace},
    {"Delete", KeyCode::Delete},
    {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftShift", KeyCode::LeftShift},
    {"RightShift", KeyCode::RightShift},
    {"LeftControl", KeyCode::LeftControl},
    {"RightControl", KeyCode::RightControl},
    {"LeftAlt", KeyCode::LeftAlt},
    {"RightAlt", KeyCode::RightAlt},
    {"Minus", KeyCode::Minus},
    {"Equals", KeyCode::Equals},
    {"LeftBracket", KeyCode::LeftBracket},
    {"RightBracket", KeyCode::RightBracket},
    {"Semicolon", KeyCode::Semicolon},
    {"Quote", KeyCode::Quote},
    {"Comma", KeyCode::Comma},
    {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash},
    {"Backslash", KeyCode::Backslash},
    {"BackQuote", KeyCode::BackQuote},
};

constexpr std::pair<std::string_view, MouseButton> mouse_names[] = {
    {"Left", MouseButton::Left},
    {"Right", MouseButton::Right},
    {"Middle", MouseButton::Middle},
};

// "A", "B", "X" and "Y" are also rows of key_names. The tables are separate, so the lookup
// function that is called decides whether a key or a gamepad button is meant.
constexpr std::pair<std::string_view, GamepadButton> pad_button_names[] = {
    {"A", GamepadButton::A},
    {"B", GamepadButton::B},
    {"X", GamepadButton::X},
    {"Y", GamepadButton::Y},
    {"LeftShoulder", GamepadButton::LeftShoulder},
    {"RightShoulder", GamepadButton::RightShoulder},
    {"Back", GamepadButton::Back},
    {"Start", GamepadButton::Start},
    {"Guide", GamepadButton::Guide},
    {"LeftStick", GamepadButton::LeftStick},
    {"RightStick", GamepadButton::RightStick},
    {"DPadUp", GamepadButton::DPadUp},
    {"DPadDown", GamepadButton::DPadDown},
    {"DPadLeft", GamepadButton::DPadLeft},
    {"DPadRight", GamepadButton::DPadRight},
};

constexpr std::pair<std::string_view, GamepadAxis> pad_axis_names[] = {
    {"LeftX", GamepadAxis::LeftX},
    {"LeftY", GamepadAxis::LeftY},
    {"RightX", GamepadAxis::RightX},
    {"RightY", GamepadAxis::RightY},
    {"LeftTrigger", GamepadAxis::LeftTrigger},
    {"RightTrigger", GamepadAxis::RightTrigger},
};

// Compares each row's value with its index. With the rows of B and C swapped, row 2 would hold C,
// whose value is 3, and the result would be false. It is constexpr so that static_assert can call
// it.
template <class E, size_t N>
constexpr bool in_enum_order(const std::pair<std::string_view, E> (&table)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(table[i].second) != i) return false;
    return true;
}

// The size test is needed beside the order test: a table that lacks its last row, BackQuote, is
// still in order but one short of key_count. Count itself gets no row.
static_assert(std::size(key_names) == key_count && in_enum_order(key_names));
static_assert(std::size(mouse_names) == mouse_button_count && in_enum_order(mouse_names));
static_assert(std::size(pad_button_names) == gamepad_button_count && in_enum_order(pad_button_names));
static_assert(std::size(pad_axis_names) == gamepad_axis_count && in_enum_order(pad_axis_names));

// A value past the table, such as KeyCode::Count, gives "?" instead of reading beyond the end. The
// views point at string literals, so callers may keep them.
template <class E, size_t N>
std::string_view lookup_name(const std::pair<std::string_view, E> (&table)[N], E value) {
    const auto i = static_cast<size_t>(value);
    return i < N ? table[i].first : std::string_view("?");
}

// Searches from the first row, up to 81 comparisons for a key, which suits loading files better
// than work done for every input in a frame.
template <class E, size_t N>
std::optional<E> lookup_value(const std::pair<std::string_view, E> (&table)[N], std::string_view name) {
    for (const auto& [n, v] : table)
        if (n == name) return v;
    return std::nullopt;
}

// reflect_enum() takes a braced list; these tables are arrays, so they fill the description directly.
template <class E, size_t N>
void reflect_table(const std::pair<std::string_view, E> (&table)[N]) {
    // type_of() hands out a const description, so the cast is what lets this function fill in the
    // names.
    auto& d = const_cast<TypeDesc&>(type_of<E>());
    // Clearing first makes a repeated call refill the list; without it each name would be added
    // again.
    d.enum_values.clear();
    for (const auto& [n, v] : table) d.enum_values.emplace_back(std::string(n), static_cast<int64_t>(v));
}

}  // namespace

std::string_view name_of(KeyCode key) { return lookup_name(key_names, key); }
std::string_view name_of(MouseButton button) { return lookup_name(mouse_names, button); }
std::string_view name_of(GamepadButton button) { return lookup_name(pad_button_names, button); }
std::string_view name_of(GamepadAxis axis) { return lookup_name(pad_axis_names, axis); }

// "None" has a row so that name_of() and scene data can express it, but here it counts as unknown,
// so a binding file or script cannot name it as a key. For a name that is not in the table k is
// empty, the comparison is false, and the empty k is returned as it is.
std::optional<KeyCode> key_from_name(std::string_view name) {
    auto k = lookup_value(key_names, name);
    return k == KeyCode::None ? std::nullopt : k;
}
std::optional<MouseButton> mouse_button_from_name(std::string_view name) { return lookup_value(mouse_names, name); }
std::optional<GamepadButton> gamepad_button_from_name(std::string_view name) {
    return lookup_value(pad_button_names, name);
}
std::optional<GamepadAxis> gamepad_axis_from_name(std::string_view name) { return lookup_value(pad_axis_names, name); }

// Passes whole tables, so scene data, unlike key_from_name(), does know KeyCode "None".
void reflect_input_enums() {
    reflect_table(key_names);
    reflect_table(mouse_names);
    reflect_table(pad_button_names);
    reflect_table(pad_axis_names);
}

}  // namespace engine
