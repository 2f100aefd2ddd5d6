/*
 * Builds, on the first call, a constant table that pairs each subsystem's name with the function
 * that registers its types and, for some, a function that sets it up in a world. Later calls
 * return the same vector by reference, so a caller may hold on to it. Code that walks the table
 * has to allow for nullptr in the third place.
 */
#include "game/GameModules.h"

#include <filesystem>

#include "ai/AiTypes.h"
#include "bot/BotTypes.h"
#include "firearms/FirearmsTypes.h"
#include "frontend/FrontendTypes.h"
#include "gamestate/GamestateTypes.h"
#include "levels/LevelsTypes.h"
#include "melee/MeleeTypes.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FirstPersonKit.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/kits/waypoints/WaypointsKit.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/PlayerTypes.h"
#include "services/SdkSystem.h"
#include "services/ServicesTypes.h"

/// The game's own subsystems, in start-up order. A subsystem joins with one line:
///     {"gamestate", register_gamestate_types, nullptr},
const std::vector<engine::GameModule>& game_modules() {
    // The order of the lines matters: moving one changes what is already registered or installed
    // when its turn comes.
    static const std::vector<engine::GameModule> modules = {
        {"services", register_services_types,
         [](engine::World& w) {
             // A world that runs without an application gives install_services an empty path in
             // place of a data directory.
             engine::Application* app = engine::application(w);
             install_services(w, app ? app->data_dir() : std::filesystem::path());
         }},
        {"kit_first_person", engine::register_first_person_types, nullptr},
        {"kit_third_person", engine::register_third_person_types, nullptr},
        {"kit_third_person_melee", engine::register_third_person_melee_types, nullptr},
        {"kit_waypoints", engine::register_waypoint_types, nullptr},
        {"firearms", register_firearms_types, nullptr},
        {"levels", register_levels_types, nullptr},
        {"gamestate", register_gamestate_types, install_gamestate},
        {"melee_equipment", register_melee_equipment_types, nullptr},
        {"melee", register_melee_types, nullptr},
        {"ai", register_ai_types, nullptr},
        {"frontend", register_frontend_types, nullptr},
        {"player", register_player_types, install_player},
        {"bot", register_bot_types, nullptr},
    };
    return modules;
}
