// A character's set-up in one data asset ("CharacterTemplate" in the catalogue): what kind of
// character it is, its animator controller, its camera states and its HUD. The level and menu
// designers keep it beside the character; no gameplay code reads it.
#pragma once

#include <cstdint>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Asset.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflect.h"
#include "player/TPCameraListData.h"

enum class TemplateType : int32_t { ThirdPerson = 0, TopDown = 1 };

class CharacterTemplate : public engine::Asset {
public:
    TemplateType templateType = TemplateType::ThirdPerson;
    engine::AssetRef<engine::AnimatorController> animatorController;
    engine::AssetRef<TPCameraListData> cameraListData;
    /// The HUD (a prefab whose root carries the HUDController).
    engine::AssetRef<engine::Prefab> hud;

    static void reflect(engine::RecordRegistry<CharacterTemplate>& r) {
        r.field("templateType", &CharacterTemplate::templateType)
            .field("animatorController", &CharacterTemplate::animatorController)
            .field("cameraListData", &CharacterTemplate::cameraListData)
            .field("hud", &CharacterTemplate::hud);
    }
};
