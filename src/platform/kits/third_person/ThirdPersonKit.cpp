/*
 * Registers the action enums first, then the kit's component types, in a single call that keeps no
 * state here.
 */
#include "platform/kits/third_person/ThirdPersonKit.h"

#include "platform/kits/third_person/Actions.h"
#include "platform/kits/third_person/FootStepSurfacePlayer.h"
#include "platform/kits/third_person/Ragdoll.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/third_person/TriggerAction.h"

namespace engine {

void register_third_person_types() {
    reflect_action_enums();
    // ThirdPersonHud is left out because its pure virtual methods make it abstract; only a derived
    // class can be created.
    component_type<ThirdPersonController>();
    component_type<FootStepSurfacePlayer>();
    component_type<Ragdoll>();
    component_type<TriggerAction>();
}

}  // namespace engine
