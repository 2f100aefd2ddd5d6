#include "platform/app/Modules.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"

namespace engine {

void register_base_asset_kinds(AssetCatalog& catalog) {
    catalog.register_kind<AudioClip>("AudioClip", [](RecordRegistry<AudioClip>& r) {
        r.field("length", &AudioClip::length).field("tone_frequency", &AudioClip::tone_frequency);
    });
    catalog.register_kind<Material>("Material", [](RecordRegistry<Material>& r) {
        r.field("color", &Material::color)
            .field("main_texture", &Material::main_texture)
            .field("colors", &Material::colors);
    });
    catalog.register_kind<Sprite>("Sprite");
}

const std::vector<GameModule>& engine_modules() {
    // Start-up order. A module joins with one line: {"physics", register_physics_types, install_physics}.
    static const std::vector<GameModule> modules = {
        {"core", register_core_types, nullptr},
        {"assets", nullptr,
         [](World& world) {
             if (auto* catalog = world.system<AssetCatalog>()) register_base_asset_kinds(*catalog);
         }},
    };
    return modules;
}

}  // namespace engine
