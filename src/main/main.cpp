// golden-slate: the game. Headless where there is no display (or with --headless).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bot/GameBot.h"
#include "game/GameModules.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/Modules.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#if GS_DESKTOP
#include "platform/desktop/DesktopRunner.h"
#endif
#include "services/SdkSystem.h"

namespace {

[[maybe_unused]] bool has_display() {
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
    // The bot plays the story: from the gameplay scene (which starts at the stored level) unless told otherwise.
    engine::RunOptions run;
    if (cl->bot) {
        if (cl->scene.empty()) cl->scene = "GamePlay";
        run.make_driver = make_game_bot;
    }
#if GS_DESKTOP
    // A replay plays back headless, whoever made the recording.
    if (!cl->headless && !cl->list_scenes && cl->replay.empty() && has_display()) {
        // The window overlays the ads that the services' ad SDK puts on screen.
        engine::desktop::DesktopRunOptions options;
        options.find_ads = [](engine::World& w) -> engine::sdk::AdMediation* {
            SdkSystem* sdk = w.system<SdkSystem>();
            return sdk ? &sdk->ads() : nullptr;
        };
        options.run = run;
        if (auto status = engine::desktop::run_desktop(*cl, game_modules(), options)) return *status;
    }
#endif
    if (!cl->screenshot.empty() && !cl->list_scenes) {
        // A headless run draws nothing: finishing "successfully" without the picture would hide that.
        engine::log_error("--screenshot needs a window: a display, or SDL_VIDEODRIVER=offscreen, and no --headless");
        return engine::exit_bad_arguments;
    }
    return engine::run_headless(*cl, game_modules(), run);
}
