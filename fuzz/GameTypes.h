// Every component class, enum and asset kind the game's scene data may name, made known by name,
// so that fuzzed scenes, prefabs and catalogues reach past "unknown component". The game's own
// list is the executable's (src/main/main.cpp); this one follows it.
#pragma once

#include <filesystem>
#include <string>

#include "firearms/FirearmsTypes.h"
#include "frontend/FrontendTypes.h"
#include "gamestate/GamestateTypes.h"
#include "gamestate/OutsideLinks.h"
#include "levels/LevelsTypes.h"
#include "melee/MeleeTypes.h"
#include "platform/app/Modules.h"
#include "platform/core/AssetCatalog.h"
#include "platform/kits/first_person/FirstPersonKit.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/kits/waypoints/WaypointsKit.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/PlayerTypes.h"
#include "services/ServicesTypes.h"

namespace fuzz {

inline void register_every_type() {
    for (const engine::GameModule& m : engine::engine_modules())
        if (m.register_types) m.register_types();
    register_services_types();
    engine::register_first_person_types();
    engine::register_third_person_types();
    engine::register_third_person_melee_types();
    engine::register_waypoint_types();
    register_firearms_types();
    register_levels_types();
    register_gamestate_types();
    register_melee_equipment_types();
    register_melee_types();
    register_frontend_types();
    register_player_types();
}

/// The asset kinds of the engine and the game, as the game's modules register them.
inline void register_every_asset_kind(engine::AssetCatalog& catalog) {
    engine::register_base_asset_kinds(catalog);
    register_player_assets(catalog);
    OutsideLinks::load(catalog);  // with no assets folder it only registers its kind
}

/// The game's asset catalogue as a run loads it (catalog.json, then catalog/*.json), with every
/// type and kind registered first; made once.
inline engine::AssetCatalog& game_assets(const std::filesystem::path& assets) {
    static engine::AssetCatalog* catalog = [&] {
        register_every_type();
        auto* c = new engine::AssetCatalog(assets);
        register_every_asset_kind(*c);
        std::string error;
        c->load_file(assets / "catalog.json", error);
        for (const auto& entry : std::filesystem::directory_iterator(assets / "catalog"))
            c->load_file(entry.path(), error);
        return c;
    }();
    return *catalog;
}

}  // namespace fuzz
