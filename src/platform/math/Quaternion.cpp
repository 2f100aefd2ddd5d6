#include "platform/math/Quaternion.h"

#include <cstdio>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

Quaternion scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion added(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// An angle in degrees brought into [0, 360). Rounding can land a tiny negative angle on 360
// exactly once it is a float; that is 0 as well, and so is -0 (which would log as "-0.00").
float wrap_degrees(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

// A unit vector perpendicular to unit vector v, as close to world up as possible (so that a
// half turn about it keeps a horizontal direction horizontal); world right when v is vertical.
Vector3 perpendicular_preferring_up(const Vector3& v) {
    Vector3 p = Vector3::up() - v * v.y;
    if (p.sqr_magnitude() < 1e-6f) p = Vector3::right() - v * v.x;
    return p.normalized();
}

}  // namespace

Quaternion Quaternion::euler(float x_deg, float y_deg, float z_deg) {
    float hx = x_deg * mathf::deg2rad * 0.5f, hy = y_deg * mathf::deg2rad * 0.5f, hz = z_deg * mathf::deg2rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::euler_angles() const {
    // Work in double on the rotation matrix of the normalised quaternion: near straight up or
    // down the yaw and roll come from small differences that single precision would scramble.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-30) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;

    // R = Ry(yaw) * Rx(pitch) * Rz(roll); its second row is (cos p sin r, cos p cos r, -sin p).
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r20 = 2.0 * (qx * qz - qw * qy);

    double cos_pitch = std::sqrt(r10 * r10 + r11 * r11);
    double pitch = std::atan2(-r12, cos_pitch);
    double yaw, roll;
    // Looking (almost) straight up or down, yaw and roll turn about the same axis; the
    // threshold sits well above the noise a float quaternion carries, so that
    // euler(90, 30, 0) reads back as (90, 30, 0) and not as some yaw and roll that cancel.
    if (cos_pitch < 1e-5) {
        roll = 0.0;
        yaw = std::atan2(-r20, r00);
    } else {
        roll = std::atan2(r10, r11);
        yaw = std::atan2(r02, r22);
    }
    constexpr double to_deg = 180.0 / 3.14159265358979323846;
    return {wrap_degrees(pitch * to_deg), wrap_degrees(yaw * to_deg), wrap_degrees(roll * to_deg)};
}

Quaternion Quaternion::angle_axis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqr_magnitude() == 0.0f) return identity();
    float half = degrees * mathf::deg2rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::to_angle_axis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized(*this);
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-12f) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    // atan2 rather than acos(w): acos loses the small angles that aiming corrections are made of.
    degrees = 2.0f * std::atan2(s, q.w) * mathf::rad2deg;
    axis = Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::look_rotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqr_magnitude() == 0.0f) return identity();
    Vector3 right = Vector3::cross(up.normalized(), f);
    // Looking along up (or with no up at all) leaves the roll open: take the turn from +Z.
    if (right.sqr_magnitude() < 1e-12f) return from_to_rotation(Vector3::forward(), f);
    right = right / right.magnitude();
    // With forward almost along up, the cross product is short and carries rounding that is no
    // longer small beside it, so "right" leans towards forward; take that lean out again, or the
    // rotation built from these axes would not look along forward.
    right = right - f * Vector3::dot(f, right);
    right = right / right.magnitude();
    Vector3 u = Vector3::cross(f, right);

    glm::quat g = glm::quat_cast(
        glm::mat3(glm::vec3(right.x, right.y, right.z), glm::vec3(u.x, u.y, u.z), glm::vec3(f.x, f.y, f.z)));
    return normalized(Quaternion{g.x, g.y, g.z, g.w});
}

Quaternion Quaternion::from_to_rotation(const Vector3& from, const Vector3& to) {
    if (from.normalized().sqr_magnitude() == 0.0f || to.normalized().sqr_magnitude() == 0.0f) return identity();
    // The half-way quaternion (cross, 1 + cos) has half the angle between the directions. It is
    // built in double from the exact inputs: near opposite, the cross product is a difference of
    // almost equal products and 1 + cos is almost nothing, and in float both are rounding noise
    // (a turn 1e-6 rad short of opposite would miss by tens of degrees). 1 + cos is taken as
    // |f + t|^2 / 2, which does not cancel.
    const double lf = std::sqrt(double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z);
    const double lt = std::sqrt(double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z);
    const double fx = from.x / lf, fy = from.y / lf, fz = from.z / lf;
    const double tx = to.x / lt, ty = to.y / lt, tz = to.z / lt;
    const double cx = fy * tz - fz * ty, cy = fz * tx - fx * tz, cz = fx * ty - fy * tx;
    const double sx = fx + tx, sy = fy + ty, sz = fz + tz;
    const double w = 0.5 * (sx * sx + sy * sy + sz * sz);
    const double n = std::sqrt(cx * cx + cy * cy + cz * cz + w * w);
    // Opposite as far as the numbers can tell: any perpendicular axis is right.
    if (n < 1e-12) {
        Vector3 axis = perpendicular_preferring_up(from.normalized());
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    return normalized(Quaternion{float(cx / n), float(cy / n), float(cz / n), float(w / n)});
}

Quaternion Quaternion::inverse(const Quaternion& q) {
    float n = dot(q, q);
    if (n < mathf::epsilon) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized(const Quaternion& q) {
    float n = std::sqrt(dot(q, q));
    if (n < mathf::epsilon) return identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    Quaternion r = inverse(normalized(a)) * normalized(b);
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * mathf::rad2deg;
}

Quaternion Quaternion::slerp_unclamped(const Quaternion& a_in, const Quaternion& b_in, float t) {
    Quaternion a = normalized(a_in), b = normalized(b_in);
    float d = dot(a, b);
    // q and -q are the same rotation; blending towards the nearer one takes the short way.
    if (d < 0.0f) {
        b = scaled(b, -1.0f);
        d = -d;
    }
    if (d > 0.9995f) return normalized(added(scaled(a, 1.0f - t), scaled(b, t)));
    float theta = std::acos(d);
    float sin_theta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sin_theta;
    float wb = std::sin(t * theta) / sin_theta;
    return normalized(added(scaled(a, wa), scaled(b, wb)));
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerp_unclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::lerp(const Quaternion& a_in, const Quaternion& b_in, float t) {
    t = mathf::clamp01(t);
    Quaternion a = normalized(a_in), b = normalized(b_in);
    if (dot(a, b) < 0.0f) b = scaled(b, -1.0f);
    return normalized(added(scaled(a, 1.0f - t), scaled(b, t)));
}

Quaternion Quaternion::rotate_towards(const Quaternion& from, const Quaternion& to, float max_degrees) {
    float total = angle(from, to);
    if (total == 0.0f) return normalized(to);
    return slerp_unclamped(from, to, std::fmin(1.0f, max_degrees / total));
}

std::string to_string(const Quaternion& q) {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return buf;
}

}  // namespace engine
