#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

float evaluate_curve(const AnimationCurve& curve, float t) {
    if (curve.empty()) return 0.0f;
    if (t <= curve.front().time) return curve.front().value;
    if (t >= curve.back().time) return curve.back().value;
    // The first key after t; curves are a handful of keys, so the search is short either way.
    auto after = std::upper_bound(curve.begin(), curve.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *after;
    const CurveKey& a = *(after - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;  // two keys at one time: a step
    return a.value + (b.value - a.value) * ((t - a.time) / span);
}

}  // namespace engine
