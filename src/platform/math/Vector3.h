// A point or direction in the world: left-handed, X right, Y up, Z forward, single precision.
// Plain and cheap to copy; the small operations are inline for per-frame code.
#pragma once

#include <cmath>
#include <string>

#include "platform/math/Mathf.h"

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    // 0 -> x, 1 -> y, 2 -> z; anything else is a bug in the caller and reads z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqr_magnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqr_magnitude()); }

    /// This direction with length 1, or the zero vector when the length is 1e-5 or less
    /// (too short to have a meaningful direction).
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    /// Normalises in place, with the same rule as normalized().
    void normalize() { *this = normalized(); }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// The usual cross product; in this left-handed space cross(forward, right) == up.
    static Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(const Vector3& a, const Vector3& b);
    /// a..b by t, t clamped to 0..1.
    static Vector3 lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 lerp_unclamped(const Vector3& a, const Vector3& b, float t);
    /// Turns a towards b along the sphere while blending the length linearly (t clamped to
    /// 0..1). Opposite directions turn about an axis perpendicular to a, preferring world up.
    static Vector3 slerp(const Vector3& a, const Vector3& b, float t);
    /// Steps cur towards target by at most max_delta units without passing it.
    static Vector3 move_towards(const Vector3& cur, const Vector3& target, float max_delta);
    /// The critically damped follow of mathf::smooth_damp for points; the speed limit is on
    /// the length of the velocity.
    static Vector3 smooth_damp(const Vector3& cur, const Vector3& target, Vector3& velocity, float smooth_time,
                               float max_speed, float delta_time);
    /// The unsigned angle in degrees (0..180) between two directions; 0 when either is too
    /// short to have a direction (length 1e-5 or less, as for normalized()).
    static float angle(const Vector3& from, const Vector3& to);
    /// angle(from, to) with a sign: positive when cross(from, to) points along `axis` (the
    /// turn a positive rotation about axis makes), so signed_angle(forward, right, up) == +90.
    static float signed_angle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// The part of v along `on_normal` (zero when the normal is zero).
    static Vector3 project(const Vector3& v, const Vector3& on_normal);
    /// v with its part along plane_normal removed.
    static Vector3 project_on_plane(const Vector3& v, const Vector3& plane_normal);
    /// dir mirrored off a surface with the given unit normal.
    static Vector3 reflect(const Vector3& dir, const Vector3& normal);
    static Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 min(const Vector3& a, const Vector3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    /// v shortened to max_length when longer; unchanged otherwise.
    static Vector3 clamp_magnitude(const Vector3& v, float max_length);
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
inline Vector3& operator/=(Vector3& a, float s) { return a = a / s; }

/// Equal when closer than 1e-5 units (squared distance below 1e-10): positions that went
/// through a little arithmetic still compare equal.
inline bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqr_magnitude() < 1e-10f; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

inline float Vector3::distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
inline Vector3 Vector3::lerp_unclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
    return lerp_unclamped(a, b, mathf::clamp01(t));
}
inline Vector3 Vector3::reflect(const Vector3& dir, const Vector3& normal) {
    return dir - 2.0f * dot(normal, dir) * normal;
}
inline Vector3 Vector3::project(const Vector3& v, const Vector3& on_normal) {
    float sqr = dot(on_normal, on_normal);
    if (sqr < mathf::epsilon) return zero();
    return on_normal * (dot(v, on_normal) / sqr);
}
inline Vector3 Vector3::project_on_plane(const Vector3& v, const Vector3& plane_normal) {
    return v - project(v, plane_normal);
}
inline Vector3 Vector3::clamp_magnitude(const Vector3& v, float max_length) {
    float sqr = v.sqr_magnitude();
    if (sqr <= max_length * max_length) return v;
    return v * (max_length / std::sqrt(sqr));
}

/// "(1.00, 2.00, 3.00)", for log lines.
std::string to_string(const Vector3& v);

}  // namespace engine
