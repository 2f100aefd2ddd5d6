/*
 * Makes the kit's component classes known to the engine in a single call. The headers are included
 * because each class has to be complete where its type is registered.
 */
#include "platform/kits/first_person/FirstPersonKit.h"

#include "platform/kits/first_person/AmmoText.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/DamageableProps.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/MouseLookComponent.h"
#include "platform/kits/first_person/NPCAttack.h"
#include "platform/kits/first_person/NPCDamage.h"
#include "platform/kits/first_person/NPCRegistry.h"
#include "platform/kits/first_person/NPCSpawner.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/first_person/ShellEjection.h"
#include "platform/kits/first_person/WaypointGroup.h"
#include "platform/kits/first_person/WeaponEffectsComponent.h"

namespace engine {

// Nothing in this file runs it at start-up, so the program has to call it, and before it loads
// scene data that names one of these classes. A component added to the kit needs its header above
// and a line here.
void register_first_person_types() {
    // This covers the base class only. A game's own weapon class derived from it is a separate
    // type and has to be registered by the game.
    component_type<FPSWeapon>();
    component_type<FPSPlayerComponent>();
    component_type<FPSWalkerComponent>();
    component_type<InputComponent>();
    component_type<IronsightsComponent>();
    component_type<MouseLookComponent>();
    component_type<PlayerWeaponsComponent>();
    component_type<WeaponEffectsComponent>();
    component_type<ShellEjection>();
    component_type<AmmoText>();
    component_type<CharacterDamage>();
    component_type<BreakableObject>();
    component_type<ExplosiveObject>();
    component_type<MineExplosion>();
    component_type<FallingFruit>();
    component_type<NPCRegistry>();
    component_type<NPCDamage>();
    component_type<NPCAttack>();
    component_type<NPCSpawner>();
    component_type<WaypointGroup>();
}

}  // namespace engine
