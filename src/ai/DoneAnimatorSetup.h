// Feeds a guard's animator its locomotion: "Speed" and "AngularSpeed", both damped.
#pragma once

#include "platform/core/Ref.h"

namespace engine {
class Animator;
}
class DoneHashIDs;

class DoneAnimatorSetup {
public:
    float speedDampTime = 0.1f;
    float angularSpeedDampTime = 0.7f;
    float angleResponseTime = 0.6f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<DoneHashIDs> hash;

    DoneAnimatorSetup(engine::Ref<engine::Animator> animator, engine::Ref<DoneHashIDs> hashIDs)
        : anim(animator), hash(hashIDs) {}

    /// speed in m/s along the guard's facing, angle in radians (signed about its up axis).
    void Setup(float speed, float angle, float deltaTime);
};
