// The shuffle behind footstep clips: every clip plays once per pass, in a new order each pass,
// and a pass does not start with the clip that ended the one before (unless ten shuffles in a
// row would have it so).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Reflect.h"

namespace engine {
class Random;
}

struct FisherYatesRandom {
    std::vector<int32_t> randomIndices;
    /// Next position in randomIndices.
    int32_t randomIndex = 0;
    /// The last value returned; -1 before the first.
    int32_t prevValue = -1;

    /// The next index in 0..len-1 (0 when len < 2), drawn with the world's seeded generator.
    int32_t Next(int32_t len, engine::Random& random);

    static void reflect(engine::RecordRegistry<FisherYatesRandom>& r) {
        r.field("randomIndices", &FisherYatesRandom::randomIndices)
            .field("randomIndex", &FisherYatesRandom::randomIndex)
            .field("prevValue", &FisherYatesRandom::prevValue);
    }
};
