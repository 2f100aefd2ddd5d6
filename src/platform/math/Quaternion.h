// Rotations. Angles are degrees; positive rotation about Y turns +Z (forward) towards +X
// (right), about X pitches forward down, about Z rolls +X towards +Y. Euler angles apply Z,
// then X, then Y (roll, pitch, yaw), so euler(x, y, z) == angle_axis(y, up) * angle_axis(x,
// right) * angle_axis(z, forward). No operation returns NaN for degenerate input (zero
// vectors, zero quaternions, parallel or opposite directions).
#pragma once

#include <cmath>
#include <string>

#include "platform/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Rotation from Euler angles in degrees: about Z first, then X, then Y.
    static Quaternion euler(float x_deg, float y_deg, float z_deg);
    static Quaternion euler(const Vector3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    /// The Euler angles (degrees) that euler() turns back into this rotation, each in [0, 360).
    /// Pitch (x) comes out within [0, 90] or [270, 360); straight up or down, the roll is
    /// folded into the yaw and z is 0.
    Vector3 euler_angles() const;

    /// Rotation of `degrees` about `axis` (any length; a zero axis gives identity).
    static Quaternion angle_axis(float degrees, const Vector3& axis);
    /// The angle (degrees, 0..360) and unit axis of this rotation; identity gives 0 about +X.
    void to_angle_axis(float& degrees, Vector3& axis) const;

    /// The rotation whose forward (+Z) is `forward` and whose up is as close to `up` as that
    /// allows. A zero forward gives identity; a forward parallel to up turns the shortest way
    /// from +Z instead.
    static Quaternion look_rotation(const Vector3& forward, const Vector3& up = Vector3::up());
    /// The shortest rotation turning direction `from` onto `to`; opposite directions turn
    /// 180 degrees about an axis perpendicular to from, preferring world up. Identity when
    /// either is zero.
    static Quaternion from_to_rotation(const Vector3& from, const Vector3& to);

    /// The opposite rotation (identity for a zero quaternion).
    static Quaternion inverse(const Quaternion& q);
    Quaternion inverse() const { return inverse(*this); }
    /// Unit length (identity for a zero quaternion).
    static Quaternion normalized(const Quaternion& q);
    Quaternion normalized() const { return normalized(*this); }

    static float dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// The angle in degrees (0..180) of the turn from a to b. Exact also for tiny angles,
    /// which operator== already calls equal.
    static float angle(const Quaternion& a, const Quaternion& b);

    /// Spherical interpolation along the shorter way, t clamped to 0..1.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    /// slerp with t not clamped: beyond 1 keeps turning past b, below 0 turns away.
    static Quaternion slerp_unclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Component blend along the shorter way, normalised; t clamped to 0..1. Cheaper than slerp
    /// and close to it for small turns.
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from towards to by at most max_degrees, never past it (negative turns away).
    static Quaternion rotate_towards(const Quaternion& from, const Quaternion& to, float max_degrees);
};

/// Composition: (a * b) applies b first, then a. A child's world rotation is
/// parent_world * child_local.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// v rotated by q (q is assumed unit length).
inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }

/// The same rotation: |dot| above 1 - 1e-6, so q and -q (which rotate alike) are equal and
/// rotations less than about 0.16 degrees apart compare equal.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::dot(a, b)) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

/// "(0.00000, 0.70711, 0.00000, 0.70711)", for log lines.
std::string to_string(const Quaternion& q);

}  // namespace engine
