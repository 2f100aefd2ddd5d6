// A point or direction on the screen or a canvas: X right, Y up.
#pragma once

#include <cmath>
#include <string>

#include "platform/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    // 0 -> x, anything else is a bug in the caller and reads y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float sqr_magnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqr_magnitude()); }
    /// Length 1, or the zero vector when the length is 1e-5 or less.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    void normalize() { *this = normalized(); }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    static float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    /// a..b by t, t clamped to 0..1.
    static Vector2 lerp(const Vector2& a, const Vector2& b, float t) {
        t = mathf::clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
inline Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
inline Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
inline Vector2& operator/=(Vector2& a, float s) { return a = a / s; }

/// Equal when closer than 1e-5 (squared distance below 1e-10).
inline bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqr_magnitude() < 1e-10f; }
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

/// "(1.00, 2.00)", for log lines.
std::string to_string(const Vector2& v);

}  // namespace engine
