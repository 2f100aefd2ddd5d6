#include "platform/math/Random.h"

#include <cmath>

namespace engine {

namespace {

// PCG's default stream; a fixed increment keeps a seed to one 64-bit number.
constexpr uint64_t kIncrement = 1442695040888963407ULL;
constexpr uint64_t kMultiplier = 6364136223846793005ULL;

// splitmix64: spreads nearby seeds (1, 2, 3 ...) to unrelated starting states.
uint64_t mix_seed(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t seed) {
    state_ = 0;
    next_uint();
    state_ += mix_seed(seed);
    next_uint();
}

uint32_t Random::next_uint() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

float Random::value() {
    // 24 bits fit a float's mantissa exactly, and the division is correctly rounded, so the
    // top value is exactly 1 and nothing lands above it.
    return static_cast<float>(next_uint() >> 8) / 16777215.0f;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    // Rejecting the few lowest raw values makes every result equally likely.
    uint32_t threshold = (0u - span) % span;
    for (;;) {
        uint32_t r = next_uint();
        if (r >= threshold) return static_cast<int>(static_cast<int64_t>(lo) + r % span);
    }
}

float Random::range(float lo, float hi) {
    float t = value();
    // This form lands on lo and hi exactly at t = 0 and 1 (lo + (hi - lo) * t can round past
    // hi); the clamp keeps in-between rounding inside the bounds too.
    float v = lo * (1.0f - t) + hi * t;
    return lo <= hi ? mathf::clamp(v, lo, hi) : mathf::clamp(v, hi, lo);
}

Vector3 Random::inside_unit_sphere() {
    for (;;) {
        Vector3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (v.sqr_magnitude() <= 1.0f) return v;
    }
}

Vector2 Random::inside_unit_circle() {
    for (;;) {
        Vector2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (v.sqr_magnitude() <= 1.0f) return v;
    }
}

Vector3 Random::on_unit_sphere() {
    // A uniform point in the ball, pushed out to the surface; points too near the centre
    // would carry too little direction.
    for (;;) {
        Vector3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        float s = v.sqr_magnitude();
        if (s <= 1.0f && s > 1e-4f) return v / std::sqrt(s);
    }
}

Quaternion Random::rotation() {
    // A uniform direction in four dimensions is a uniform rotation.
    for (;;) {
        Quaternion q{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        float s = Quaternion::dot(q, q);
        if (s <= 1.0f && s > 1e-4f) {
            float n = std::sqrt(s);
            return {q.x / n, q.y / n, q.z / n, q.w / n};
        }
    }
}

}  // namespace engine
