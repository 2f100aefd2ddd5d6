// The engine's seeded generator. The same seed gives the same numbers on every platform and
// compiler (a recorded session replays exactly), so every value is derived from the raw bits
// here with plain IEEE arithmetic: no std distributions and no sin/cos, whose last bits differ
// between C libraries. That promise holds because the whole project is built with
// -ffp-contract=off (top-level CMakeLists.txt): a fused multiply-add rounds once where the
// written expression rounds twice, and gives other numbers on CPUs that have one.
#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { this->seed(seed); }

    /// Restarts the sequence; any 64-bit value is a good seed (0 included).
    void seed(uint64_t seed);

    /// 32 raw random bits (the generator is PCG32).
    uint32_t next_uint();
    /// Uniform in [0, 1], both ends included (24-bit resolution).
    float value();
    /// Uniform integer in [lo, hi): the upper bound is never returned; lo when hi <= lo.
    int range(int lo, int hi);
    /// Uniform float between lo and hi, both ends included (either order).
    float range(float lo, float hi);
    /// Uniform point inside the unit ball (length <= 1).
    Vector3 inside_unit_sphere();
    /// Uniform point inside the unit disc (length <= 1).
    Vector2 inside_unit_circle();
    /// Uniform unit direction.
    Vector3 on_unit_sphere();
    /// Uniform rotation.
    Quaternion rotation();

private:
    uint64_t state_ = 0;
};

}  // namespace engine
