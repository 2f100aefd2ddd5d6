// Put on the heroine's attack states: it opens the weapon's damage window for the part of the
// state between `startDamage` and `endDamage` of its normalised time, and tells the controller
// kit when the attack begins and ends.
#pragma once

#include <cstdint>

#include "platform/animation/StateMachineBehaviour.h"

class MeleeAttackBehaviour : public engine::StateMachineBehaviour {
public:
    float startDamage = 0.05f;
    float endDamage = 0.9f;
    /// The Damage::Recoil_ID of this attack's blows.
    int32_t recoilLevel = 0;

    void on_state_enter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void on_state_update(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void on_state_exit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    static void reflect(engine::RecordRegistry<MeleeAttackBehaviour>& r) {
        r.field("startDamage", &MeleeAttackBehaviour::startDamage)
            .field("endDamage", &MeleeAttackBehaviour::endDamage)
            .field("recoilLevel", &MeleeAttackBehaviour::recoilLevel);
    }
};
