#include "platform/math/Vector3.h"

#include <cstdio>

namespace engine {

Vector3 Vector3::slerp(const Vector3& a, const Vector3& b, float t) {
    t = mathf::clamp01(t);
    float len_a = a.magnitude(), len_b = b.magnitude();
    // No direction to turn from or to: a straight blend is all there is.
    if (len_a <= 1e-5f || len_b <= 1e-5f) return lerp_unclamped(a, b, t);

    Vector3 dir_a = a / len_a, dir_b = b / len_b;
    float length = len_a + (len_b - len_a) * t;
    float cos_theta = mathf::clamp(dot(dir_a, dir_b), -1.0f, 1.0f);
    if (cos_theta > 1.0f - 1e-6f) return lerp_unclamped(dir_a, dir_b, t).normalized() * length;

    // The unit direction perpendicular to dir_a, in the plane of the turn.
    Vector3 ortho = dir_b - dir_a * cos_theta;
    if (ortho.sqr_magnitude() < 1e-10f) {
        // Opposite: any perpendicular works; turning about world up keeps a horizontal
        // direction horizontal, which is what a character or camera wants.
        ortho = cross(up(), dir_a);
        if (ortho.sqr_magnitude() < 1e-10f) ortho = cross(right(), dir_a);
    }
    ortho.normalize();

    float theta = std::acos(cos_theta) * t;
    return (dir_a * std::cos(theta) + ortho * std::sin(theta)) * length;
}

Vector3 Vector3::move_towards(const Vector3& cur, const Vector3& target, float max_delta) {
    Vector3 to = target - cur;
    float sqr = to.sqr_magnitude();
    if (sqr == 0.0f || (max_delta >= 0.0f && sqr <= max_delta * max_delta)) return target;
    return cur + to * (max_delta / std::sqrt(sqr));
}

Vector3 Vector3::smooth_damp(const Vector3& cur, const Vector3& target_in, Vector3& velocity, float smooth_time,
                             float max_speed, float delta_time) {
    // No time passed: nothing moves (the formula below would still round by an ulp).
    if (delta_time == 0.0f) return cur;
    smooth_time = std::fmax(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * delta_time;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = cur - target_in;
    float max_change = max_speed * smooth_time;
    float sqr = change.sqr_magnitude();
    if (sqr > max_change * max_change) change = change * (max_change / std::sqrt(sqr));
    Vector3 target = cur - change;

    Vector3 temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;

    // Passed the target: stop on it with no speed left.
    if (dot(target_in - cur, output - target_in) > 0.0f) {
        output = target_in;
        velocity = zero();
    }
    return output;
}

float Vector3::angle(const Vector3& from, const Vector3& to) {
    if (from.magnitude() <= 1e-5f || to.magnitude() <= 1e-5f) return 0.0f;
    // atan2 of the cross and dot products keeps tiny angles and angles near 180 (acos of a cosine
    // flattens both into 0 or 180). Double precision holds the products of any two float vectors
    // without overflow and keeps the cross product of almost parallel ones.
    const double fx = from.x, fy = from.y, fz = from.z, tx = to.x, ty = to.y, tz = to.z;
    const double cx = fy * tz - fz * ty, cy = fz * tx - fx * tz, cz = fx * ty - fy * tx;
    const double d = fx * tx + fy * ty + fz * tz;
    return static_cast<float>(std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), d) * (180.0 / 3.14159265358979323846));
}

float Vector3::signed_angle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}

std::string to_string(const Vector3& v) {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace engine
