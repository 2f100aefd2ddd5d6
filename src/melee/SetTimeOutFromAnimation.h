// Put on the fighters' attack states: it turns each entry into and exit from the state into the
// named messages "OnStateEnter" / "OnStateExit" on the animator's object, with a copy of the
// state's information, so the heroine's fighter and the melee enemies switch their striking
// volumes in step with the animation. Both messages need a receiver: a state carrying this on a
// figure without a fighter is a mistake in the data, and the engine says so.
#pragma once

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/time/Routine.h"

namespace engine {
class Animator;
}

class SetTimeOutFromAnimation : public engine::StateMachineBehaviour {
public:
    void on_state_enter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void on_state_exit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    /// Waits `time` seconds, then sends "OnStateEnter" with `stateInfo` like a state entry.
    /// Start it on the animator (animator.start_routine("EnterState", EnterState(...))): state
    /// behaviours are made afresh when the animator rebinds, so the routine belongs to the animator.
    static engine::Routine EnterState(engine::Animator& animator, engine::AnimatorStateInfo stateInfo, int layerIndex,
                                      float time);
};
