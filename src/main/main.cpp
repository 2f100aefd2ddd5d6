// golden-slate: the game. Headless where there is no display (or with --headless).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/AiTypes.h"
#include "firearms/FirearmsTypes.h"
#include "frontend/FrontendTypes.h"
#include "gamestate/GamestateTypes.h"
#include "levels/LevelsTypes.h"
#include "melee/MeleeTypes.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/Modules.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/kits/first_person/FirstPersonKit.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/kits/waypoints/WaypointsKit.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/PlayerTypes.h"
#include "services/SdkSystem.h"
#include "services/ServicesTypes.h"

namespace {

/// The game's own subsystems, in start-up order. A subsystem joins with one line:
///     {"gamestate", register_gamestate_types, nullptr},
const std::vector<engine::GameModule>& game_modules() {
    static const std::vector<engine::GameModule> modules = {
        {"services", register_services_types,
         [](engine::World& w) {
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
    };
    return modules;
}

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // SDL_VIDEODRIVER=offscreen draws without any display (screenshots in CI).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (wayland && *wayland) || (driver && *driver);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = engine::parse_command_line(args, error);
    if (!cl) {
        std::fprintf(stderr, "golden-slate: %s\n%s", error.c_str(), engine::command_line_usage().c_str());
        return engine::exit_bad_arguments;
    }
    if (cl->show_help) {
        std::fputs(engine::command_line_usage().c_str(), stdout);
        return engine::exit_ok;
    }
    // A replay plays back headless, whoever made the recording.
    if (!cl->headless && !cl->list_scenes && cl->replay.empty() && has_display()) {
        // The window overlays the ads that the services' ad SDK puts on screen.
        engine::desktop::DesktopRunOptions options;
        options.find_ads = [](engine::World& w) -> engine::sdk::AdMediation* {
            SdkSystem* sdk = w.system<SdkSystem>();
            return sdk ? &sdk->ads() : nullptr;
        };
        if (auto status = engine::desktop::run_desktop(*cl, game_modules(), options)) return *status;
    }
    if (!cl->screenshot.empty() && !cl->list_scenes) {
        // A headless run draws nothing: finishing "successfully" without the picture would hide that.
        engine::log_error("--screenshot needs a window: a display, or SDL_VIDEODRIVER=offscreen, and no --headless");
        return engine::exit_bad_arguments;
    }
    return engine::run_headless(*cl, game_modules());
}
