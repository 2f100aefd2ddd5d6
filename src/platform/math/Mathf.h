// Scalar helpers for gameplay code: clamping, interpolation, angles in degrees and the
// critically damped follow that cameras and aim smoothing use. Everything is single precision
// and inline so per-frame code pays nothing for the call.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace engine::mathf {

inline constexpr float pi = 3.14159265358979f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;
inline constexpr float infinity = std::numeric_limits<float>::infinity();
/// The smallest positive normal float (1.17549435e-38). It only tells "exactly zero" from
/// "not zero"; it is no tolerance for comparing results (use approximately() for that).
inline constexpr float epsilon = std::numeric_limits<float>::min();

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Integers keep their type; a template so that clamp(speed, 0, 10) with a float speed still
// picks the float version instead of being ambiguous.
template <std::integral T>
constexpr T clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

/// a..b by t, with t clamped to 0..1.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }

/// Where v lies between a and b, clamped to 0..1; 0 when a == b.
inline float inverse_lerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }

/// 1 for v >= 0 (zero counts as positive), else -1.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

/// Steps cur towards target by at most max_delta without passing it. A negative max_delta
/// moves away from the target.
inline float move_towards(float cur, float target, float max_delta) {
    if (std::fabs(target - cur) <= max_delta) return target;
    return cur + sign(target - cur) * max_delta;
}

/// t wrapped into 0..length (a float modulo that is never negative).
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }

/// t bounced back and forth between 0 and length.
inline float ping_pong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

/// The shortest signed turn in degrees from cur to target, in -180..180:
/// delta_angle(350, 10) == 20, delta_angle(10, 350) == -20.
inline float delta_angle(float cur, float target) {
    float delta = repeat(target - cur, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

/// move_towards for angles in degrees: takes the short way round; the result may leave 0..360.
inline float move_towards_angle(float cur, float target, float max_delta) {
    float delta = delta_angle(cur, target);
    if (-max_delta < delta && delta < max_delta) return target;
    return move_towards(cur, cur + delta, max_delta);
}

/// lerp for angles in degrees along the short way round (t clamped to 0..1).
inline float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }

/// Hermite ease between from and to (t clamped to 0..1).
inline float smooth_step(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

/// True when a and b differ by no more than float rounding of their size would explain.
inline bool approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, epsilon * 8.0f);
}

/// Critically damped spring towards target (the follow-camera smoothing): reaches it in about
/// smooth_time seconds, never faster than max_speed units per second and never overshooting.
/// `velocity` carries the spring's state between calls: keep one per smoothed value.
/// A delta_time of 0 (paused game) leaves the value and the velocity exactly as they are.
inline float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                         float delta_time) {
    // No time passed: nothing moves (the formula below would still round by an ulp).
    if (delta_time == 0.0f) return current;
    smooth_time = std::fmax(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * delta_time;
    // A cheap, accurate stand-in for exp(-x) over the range frame times produce.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float original_target = target;

    float max_change = max_speed * smooth_time;
    change = clamp(change, -max_change, max_change);
    target = current - change;

    float temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Arrived or would overshoot: stop on the target with no speed left. (Deriving the speed
    // as (output - target) / delta_time here gives 0/0 when paused on the target.)
    if ((original_target - current > 0.0f) == (output > original_target)) {
        output = original_target;
        velocity = 0.0f;
    }
    return output;
}

/// smooth_damp for angles in degrees, along the short way round.
inline float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float max_speed,
                               float delta_time) {
    target = current + delta_angle(current, target);
    return smooth_damp(current, target, velocity, smooth_time, max_speed, delta_time);
}

}  // namespace engine::mathf
