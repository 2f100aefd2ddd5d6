/*
 * Registers the component classes of the level scripts, one component_type call for each class, so
 * that scene data can name them. The includes are there because each call takes the class as its
 * template argument. A new component for scene data needs both its header and a line in
 * register_levels_types; helpers that are not components, such as levels::set_frozen, have
 * neither.
 */
#include "levels/LevelsTypes.h"

#include "levels/ArrestTrigger.h"
#include "levels/Cointrigger.h"
#include "levels/CutScenesHandler.h"
#include "levels/DestroySlate.h"
#include "levels/DialogueScript.h"
#include "levels/DialogueTriggerScript.h"
#include "levels/HideSwitchButton.h"
#include "levels/L1Script.h"
#include "levels/L2Script.h"
#include "levels/L6Script.h"
#include "levels/MarkerTrigger.h"
#include "levels/Pendulum.h"
#include "levels/PickUpWeaponTrigger.h"
#include "levels/Rotate.h"
#include "levels/Rotate360.h"
#include "levels/RotateAroundDeadZodi.h"
#include "levels/ShotTimeline.h"
#include "levels/SimpleDoor.h"
#include "levels/StoneTrigger.h"
#include "levels/SwitchController.h"
#include "levels/ToggleCrouch.h"
#include "levels/TruckTrigger.h"
#include "levels/TurnOffGravity.h"
#include "levels/guiTextSet.h"

// No call uses another's result; the groups sort the classes by their role in a level.
void register_levels_types() {
    // Dialogues, cut-scenes and route markers.
    engine::component_type<DialogueScript>();
    engine::component_type<DialogueTriggerScript>();
    engine::component_type<CutScenesHandler>();
    engine::component_type<ShotTimeline>();
    engine::component_type<MarkerTrigger>();
    // Set pieces.
    engine::component_type<TruckTrigger>();
    engine::component_type<ArrestTrigger>();
    engine::component_type<StoneTrigger>();
    engine::component_type<DestroySlate>();
    // Level scripts and their controls.
    engine::component_type<L1Script>();
    // L2Script has an empty reflect and no callbacks, but level objects hang on it in scene data,
    // so its type must still be known.
    engine::component_type<L2Script>();
    engine::component_type<L6Script>();
    engine::component_type<TurnOffGravity>();
    engine::component_type<SwitchController>();
    engine::component_type<HideSwitchButton>();
    engine::component_type<ToggleCrouch>();
    // Doors, traps and props.
    engine::component_type<SimpleDoor>();
    engine::component_type<Pendulum>();
    engine::component_type<Rotate>();
    engine::component_type<Rotate360>();
    engine::component_type<RotateAroundDeadZodi>();
    engine::component_type<Cointrigger>();
    engine::component_type<PickUpWeaponTrigger>();
    engine::component_type<guiTextSet>();
}
