#include "melee/MeleeTypes.h"

#include "melee/AdjustSpeedWithAnimation.h"
#include "melee/EventManager.h"
#include "melee/SetTimeOutFromAnimation.h"
#include "melee/SlowAnimation.h"
#include "platform/animation/StateMachineBehaviour.h"

void register_melee_types() {
    engine::register_state_behaviour<SetTimeOutFromAnimation>("SetTimeOutFromAnimation");
    engine::component_type<AdjustSpeedWithAnimation>();
    engine::component_type<SlowAnimation>();
    engine::component_type<EventManager>();
}
