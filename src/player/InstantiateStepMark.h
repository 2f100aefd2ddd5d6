// On a footstep's particle: when told "StepMark" with the foot, it finds the ground straight
// under the foot and leaves a step mark there for timeToDestroy seconds, lying flat on the ground
// with its toe the way the foot pointed (the foot's tilt in the stride does not tilt the mark).
// Over empty space no mark is placed. The particle itself lasts timeToDestroy seconds in every
// case, like the mark: placed by every footstep, it must not pile up.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class InstantiateStepMark : public engine::Behaviour {
public:
    /// The mark to place; without one this object itself becomes the mark.
    engine::AssetRef<engine::Prefab> stepMark;
    /// Layers of the ground.
    int32_t stepLayer = 1;
    float timeToDestroy = 5.0f;

    void StepMark(const engine::Ref<engine::Transform>& _transform);

    static void reflect(engine::Registry<InstantiateStepMark>& r) {
        r.field("stepMark", &InstantiateStepMark::stepMark)
            .field("stepLayer", &InstantiateStepMark::stepLayer)
            .field("timeToDestroy", &InstantiateStepMark::timeToDestroy)
            .op("StepMark", &InstantiateStepMark::StepMark);
    }
};
