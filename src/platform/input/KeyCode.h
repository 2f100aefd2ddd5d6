// The engine's names for physical inputs: keyboard keys, mouse buttons,
// gamepad buttons and axes. Binding files and input scripts spell them with
// the names below (the enumerator names).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
    Count  // not a key: the number of key codes
};

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

enum class GamepadButton : uint8_t {
    A, B, X, Y,
    LeftShoulder, RightShoulder,
    Back, Start, Guide,
    LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

/// Sticks are -1..1 with up and right positive; triggers are 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
// clang-format on

constexpr size_t key_count = static_cast<size_t>(KeyCode::Count);
constexpr size_t mouse_button_count = static_cast<size_t>(MouseButton::Count);
constexpr size_t gamepad_button_count = static_cast<size_t>(GamepadButton::Count);
constexpr size_t gamepad_axis_count = static_cast<size_t>(GamepadAxis::Count);

std::string_view name_of(KeyCode key);
std::string_view name_of(MouseButton button);
std::string_view name_of(GamepadButton button);
std::string_view name_of(GamepadAxis axis);

/// By exact (case-sensitive) name; nullopt for an unknown name.
std::optional<KeyCode> key_from_name(std::string_view name);
std::optional<MouseButton> mouse_button_from_name(std::string_view name);
std::optional<GamepadButton> gamepad_button_from_name(std::string_view name);
std::optional<GamepadAxis> gamepad_axis_from_name(std::string_view name);

/// Gives the enumerations their names for scene data (register_input_types calls it).
void reflect_input_enums();

}  // namespace engine
