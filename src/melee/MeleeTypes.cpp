/*
 * Makes the melee types known to the engine in one call. The animation state behaviour goes
 * through its own registration under an explicit name, while the components are registered by type
 * alone.
 */
#include "melee/MeleeTypes.h"

#include "melee/AdjustSpeedWithAnimation.h"
#include "melee/BrawlEnemyScripts.h"
#include "melee/BrawlPlayerScripts.h"
#include "melee/Brawl_FootStepScript.h"
#include "melee/EnemyBodyPart.h"
#include "melee/EventManager.h"
#include "melee/MeeleeSounds.h"
#include "melee/PlayerBodyPart.h"
#include "melee/PlayerScriptBrawl.h"
#include "melee/SetTimeOutFromAnimation.h"
#include "melee/SlowAnimation.h"
#include "melee/SoldierScriptBrawl.h"
#include "platform/animation/StateMachineBehaviour.h"

void register_melee_types() {
    // This type derives from StateMachineBehaviour and sits on animator states, not on objects, so
    // component_type is not the call for it.
    engine::register_state_behaviour<SetTimeOutFromAnimation>("SetTimeOutFromAnimation");
    engine::component_type<AdjustSpeedWithAnimation>();
    engine::component_type<SlowAnimation>();
    engine::component_type<EventManager>();
    engine::component_type<MeeleeSounds>();
    engine::component_type<BrawlPlayerScripts>();
    engine::component_type<PlayerBodyPart>();
    engine::component_type<PlayerScriptBrawl>();
    engine::component_type<BrawlEnemyScripts>();
    engine::component_type<EnemyBodyPart>();
    engine::component_type<SoldierScriptBrawl>();
    engine::component_type<Brawl_FootStepScript>();
}
