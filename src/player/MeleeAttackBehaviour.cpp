/*
 * Reports the progress of an attack animation state as named messages to the animator's own
 * object. Entering announces the attack and its recoil level, updates say whether the damage
 * window is open, and leaving closes the window before announcing the end.
 */
#include "player/MeleeAttackBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace {

struct Messages {
    engine::MessageName enter{"OnAttackEnter"};
    engine::MessageName exit{"OnAttackExit"};
    engine::MessageName recoil{"SetRecoilLevel"};
    engine::MessageName inAttack{"SetInAttack"};
};

const Messages& M() {
    static const Messages m;
    return m;
}

}  // namespace

void MeleeAttackBehaviour::on_state_enter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                          int layer) {
    engine::GameObject& o = animator.game_object();
    o.send_message(M().enter, engine::Required::no);
    o.send_message(M().recoil, recoilLevel, engine::Required::no);
}

void MeleeAttackBehaviour::on_state_update(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                           int layer) {
    // Both edges count as open: with the defaults, 0.05 and 0.9 are inside and 0.91 is outside.
    const bool open = startDamage <= state.normalized_time && state.normalized_time <= endDamage;
    animator.game_object().send_message(M().inAttack, open, engine::Required::no);
}

void MeleeAttackBehaviour::on_state_exit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                         int layer) {
    engine::GameObject& o = animator.game_object();
    // A state can be left before `endDamage`, say at 0.5, and then no later update would close the
    // window.
    o.send_message(M().inAttack, false, engine::Required::no);
    o.send_message(M().exit, engine::Required::no);
}
