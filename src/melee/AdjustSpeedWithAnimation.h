// Lets a melee enemy's navigation agent move exactly as fast as its animation: every frame the
// enemy calls SetAnimatorSpeed, which gives the agent the speed of the animator's root motion, so
// the feet do not slide whatever the walk or run blend.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class AdjustSpeedWithAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;

    void on_create() override;
    /// The agent's speed = the length of the animator's current root-motion velocity.
    void SetAnimatorSpeed();

    static void reflect(engine::Registry<AdjustSpeedWithAnimation>& r);
};
