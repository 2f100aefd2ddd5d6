/*
 * Passes each component class of the enemy AI to the engine's component_type, one call per class
 * and with no state of its own.
 */
#include "ai/AiTypes.h"

#include "ai/AI.h"
#include "ai/DoneDoorAnimation.h"
#include "ai/DoneEnemyAI.h"
#include "ai/DoneEnemyAnimation.h"
#include "ai/DoneEnemyShooting.h"
#include "ai/DoneEnemySight.h"
#include "ai/DoneHashIDs.h"
#include "ai/DoneLastPlayerSighting.h"
#include "ai/DonePlayerInventory.h"
#include "ai/DoneWayPointGizmo.h"
#include "ai/HeadShoot_Script.h"
#include "ai/SpriteHealth.h"
#include "ai/TKDemo.h"

// component_type takes the class itself as its template argument, so a class added to this list
// also needs its header included above.
void register_ai_types() {
    engine::component_type<DoneHashIDs>();
    engine::component_type<DoneLastPlayerSighting>();
    engine::component_type<DonePlayerInventory>();
    engine::component_type<DoneWayPointGizmo>();
    engine::component_type<DoneEnemySight>();
    engine::component_type<DoneEnemyAI>();
    engine::component_type<DoneEnemyShooting>();
    engine::component_type<DoneEnemyAnimation>();
    engine::component_type<AI>();
    engine::component_type<SpriteHealth>();
    engine::component_type<DoneDoorAnimation>();
    engine::component_type<TKDemo>();
    engine::component_type<HeadShoot_Script>();
}
