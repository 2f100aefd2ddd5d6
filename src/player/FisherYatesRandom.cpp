/*
 * Hands out indices from a stored permutation, which it reshuffles in place whenever the position
 * is back at 0.
 */
#include "player/FisherYatesRandom.h"

#include <utility>

#include "platform/math/Random.h"

namespace {
constexpr int kMaxShuffles = 10;
}  // namespace

int32_t FisherYatesRandom::Next(int32_t len, engine::Random& random) {
    if (len < 2) return 0;
    if (static_cast<int32_t>(randomIndices.size()) != len) {
        randomIndices.resize(len);
        for (int32_t i = 0; i < len; ++i) randomIndices[i] = i;
        randomIndex = 0;
    }
    if (randomIndex < 0 || randomIndex >= len) randomIndex = 0;
    if (randomIndex == 0) {
        int shuffles = 0;
        do {
            // Position i swaps with itself or a later one, so places already drawn stay fixed and
            // the last needs no draw.
            for (int32_t i = 0; i < len - 1; ++i) std::swap(randomIndices[i], randomIndices[random.range(i, len)]);
        } while (randomIndices[0] == prevValue && ++shuffles < kMaxShuffles);
    }
    const int32_t result = randomIndices[randomIndex];
    // With len 3 the position runs 0, 1, 2, 0, and that return to 0 triggers the next shuffle.
    randomIndex = randomIndex + 1 < len ? randomIndex + 1 : 0;
    prevValue = result;
    return result;
}
