/*
 * Registers the player's enums, components and asset kinds with the engine. The types need no
 * world, while the asset kinds go into the catalogue that install_player looks up in one, so the
 * two steps are called separately.
 */
#include "player/PlayerTypes.h"

#include "platform/core/AssetCatalog.h"
#include "platform/core/World.h"
#include "player/AudioSurface.h"
#include "player/AudioSurfaceControl.h"
#include "player/CharacterTemplate.h"
#include "player/FootStepHandler.h"
#include "player/FootStepTrigger.h"
#include "player/HUDController.h"
#include "player/InstantiateStepMark.h"
#include "player/LockOnTargetControl.h"
#include "player/MobileControls.h"
#include "player/RagdollStandalone.h"
#include "player/TPCamera.h"
#include "player/TPCameraListData.h"
#include "player/TriggerChangeCameraState.h"

void register_player_types() {
    reflect_camera_mode();
    // Pairs each value with the text that stands for it in data; changing a string would cut off
    // data that already uses it.
    engine::reflect_enum<StepHandleType>(
        {{"materialName", StepHandleType::materialName}, {"textureName", StepHandleType::textureName}});
    engine::component_type<TPCamera>();
    engine::component_type<TriggerChangeCameraState>();
    engine::component_type<LockOnTargetControl>();
    engine::component_type<HUDController>();
    engine::component_type<MobileControls>();
    engine::component_type<AudioSurfaceControl>();
    engine::component_type<FootStepTrigger>();
    engine::component_type<FootStepHandler>();
    engine::component_type<InstantiateStepMark>();
    engine::reflect_enum<TemplateType>(
        {{"ThirdPerson", TemplateType::ThirdPerson}, {"TopDown", TemplateType::TopDown}});
    engine::component_type<RagdollStandalone>();
}

void register_player_assets(engine::AssetCatalog& catalog) {
    catalog.register_kind<TPCameraListData>("TPCameraListData");
    catalog.register_kind<AudioSurface>("AudioSurface");
    catalog.register_kind<CharacterTemplate>("CharacterTemplate");
}

void install_player(engine::World& world) {
    // A world without a catalogue is passed over silently and gets no asset kinds, so the
    // catalogue has to be in the world before this call.
    if (auto* catalog = world.system<engine::AssetCatalog>()) register_player_assets(*catalog);
}
