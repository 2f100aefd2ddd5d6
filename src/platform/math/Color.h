// Linear RGBA colour, each channel nominally 0..1 (arithmetic may leave that range; nothing
// clamps until the colour is drawn).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // The warm yellow artists expect from "yellow" in an editor palette, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    /// Fully transparent black.
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    /// From 8-bit channels (255 -> 1.0).
    static constexpr Color from_rgba32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; anything else is nullopt.
    static std::optional<Color> from_hex(std::string_view text);

    /// a..b by t, t clamped to 0..1 (alpha too).
    static Color lerp(const Color& a, const Color& b, float t) {
        t = mathf::clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

inline Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
/// Channel by channel (tinting).
inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline Color operator*(float s, const Color& c) { return c * s; }
inline Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

/// Equal when the four channels, taken as a vector, are closer than 1e-5.
inline bool operator==(const Color& a, const Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }

/// "RGBA(1.000, 0.500, 0.000, 1.000)", for log lines.
std::string to_string(const Color& c);

}  // namespace engine
