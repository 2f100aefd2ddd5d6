// Float curves: keys of (time, value) joined by straight lines, flat before the first key and
// after the last. The animator's parameter curves run over a state's normalised time (0..1 of one
// loop); the clip player's curves run over a clip's seconds.
#pragma once

#include <vector>

#include "platform/core/Reflect.h"

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;

    static void reflect(RecordRegistry<CurveKey>& r) {
        r.field("time", &CurveKey::time).field("value", &CurveKey::value);
    }
};

/// Keys in increasing time order (the loaders check it).
using AnimationCurve = std::vector<CurveKey>;

/// The curve's value at `t`; 0 for a curve without keys.
float evaluate_curve(const AnimationCurve& curve, float t);

}  // namespace engine
