/*
 * Registers the attack state behaviour and the equipment components with the engine, which has to
 * happen before scene data or animator controllers that name them are loaded.
 */
#include "player/MeleeEquipmentTypes.h"

#include "platform/animation/StateMachineBehaviour.h"
#include "player/CollectableMelee.h"
#include "player/MeleeAttackBehaviour.h"
#include "player/MeleeEquipmentManager.h"
#include "player/MeleeShield.h"
#include "player/MeleeWeapon.h"
#include "player/vPickupItem.h"
#include "player/vPickupItemCoinBox.h"

void register_melee_equipment_types() {
    engine::register_state_behaviour<MeleeAttackBehaviour>("MeleeAttackBehaviour");
    // The base comes first; weapon and shield take over its `active` field through
    // `base<MeleeItem>()`.
    engine::component_type<MeleeItem>();
    engine::component_type<MeleeWeapon>();
    engine::component_type<MeleeShield>();
    engine::component_type<CollectableMelee>();
    engine::component_type<MeleeEquipmentManager>();
    engine::component_type<vPickupItemCoinBox>();
    engine::component_type<vPickupItem>();
}
