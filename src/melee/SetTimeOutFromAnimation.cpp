/*
 * Relays animator state changes to the components on the animator's object as named messages.
 * Entry and exit are sent at once, while EnterState sends the same entry message after a wait.
 */
#include "melee/SetTimeOutFromAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace {

const engine::MessageName& OnStateEnterMessage() {
    // Built on the first call and shared by on_state_enter and EnterState, so both send the
    // identical message.
    static const engine::MessageName name("OnStateEnter");
    return name;
}
const engine::MessageName& OnStateExitMessage() {
    static const engine::MessageName name("OnStateExit");
    return name;
}

}  // namespace

void SetTimeOutFromAnimation::on_state_enter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                             int layer) {
    const engine::AnimatorStateInfo copy = state;  // the animator refreshes its own as it goes on
    animator.game_object().send_message(OnStateEnterMessage(), copy, engine::Required::yes);
}

void SetTimeOutFromAnimation::on_state_exit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                            int layer) {
    const engine::AnimatorStateInfo copy = state;
    animator.game_object().send_message(OnStateExitMessage(), copy, engine::Required::yes);
}

// stateInfo is taken by value because the coroutine is suspended during the wait; a reference
// could dangle by the time it resumes.
engine::Routine SetTimeOutFromAnimation::EnterState(engine::Animator& animator, engine::AnimatorStateInfo stateInfo,
                                                    int layerIndex, float time) {
    co_await engine::wait_seconds(time);
    animator.game_object().send_message(OnStateEnterMessage(), stateInfo, engine::Required::yes);
}
