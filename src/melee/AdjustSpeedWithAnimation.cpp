/*
 * Looks up the animator and the agent once at creation, then copies the animator's speed to the
 * agent on each call.
 */
#include "melee/AdjustSpeedWithAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"

void AdjustSpeedWithAnimation::on_create() {
    anim = game_object().get<engine::Animator>();
    agent = game_object().get<engine::NavMeshAgent>();
}

void AdjustSpeedWithAnimation::SetAnimatorSpeed() {
    if (!anim || !agent) return;
    // Only the length counts: a velocity of (3, 0, 4) gives a speed of 5.
    agent->set_speed(anim->velocity().magnitude());
}

void AdjustSpeedWithAnimation::reflect(engine::Registry<AdjustSpeedWithAnimation>& r) {
    r.field("anim", &AdjustSpeedWithAnimation::anim)
        .field("agent", &AdjustSpeedWithAnimation::agent)
        .op("SetAnimatorSpeed", &AdjustSpeedWithAnimation::SetAnimatorSpeed);
}
