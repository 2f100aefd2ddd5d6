// What a frame of the story costs, level by level, with the bot at the controls (so the heroine runs,
// fights and meets what each level holds): the game as the player gets it, from the "GamePlay"
// scene on a data folder whose stored level is the one measured (every level below it stays in the
// world, so level 6 is the heaviest).
//
// BM_GamePlayHeadlessFrame/L: a whole headless frame at 1/60 s. Goal: under 2 ms on the heaviest level.
// BM_GamePlayWindowFrame/L: a whole frame in a 1280 x 720 window drawn offscreen by the software
// rasteriser (llvmpipe where there is no GPU): events, the world's frame, the draw, the UI and the
// swap, waiting for the picture. Goal: under 16 ms on every level. Run with a display or
//     SDL_VIDEODRIVER=offscreen build/release/bench/gameplay/bench_gameplay
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/GameBot.h"
#include "game/GameModules.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/virtual_input/VirtualInputModule.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiModule.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int width = 1280;
constexpr int height = 720;
/// Frames the bot plays on each level before the timing starts: the timing begins at the level's busiest stretch,
/// where the most moves and the most is in view (at 1/60 s, as the bot plays it from the level's start).
int warm_up_frames(int level) {
    switch (level) {
        case 1:
            return 2200;  // the sparring ring: three brawlers on her
        case 2:
            return 4600;  // first person against the soldiers behind their sandbags
        case 3:
            return 1000;  // off the truck into the gate guards' fire
        case 4:
            return 2000;  // under the pendulums, the brawlers and the door ahead
        case 5:
            return 1300;  // the arrest: the compound's guards close in
        default:
            return 1650;  // the temple: the Slate King and the golden slate
    }
}

/// A data folder whose stored progress is `level`, with the gun where the story gives it.
std::string data_folder(testing::TempFolder& folder, int level) {
    const std::filesystem::path dir = folder.path() / "game";
    std::filesystem::create_directories(dir);
    auto store = PrefStore::open_file(dir / "prefs.sqlite3");
    store->set_int("levelNo", level);
    // As the story leaves it: from level 3 to 5 she carries the gun of level 2 (the arrest takes it).
    store->set_int("Gun", level >= 3 && level <= 5 ? 1 : 0);
    return dir.string();
}

CommandLine gameplay(const std::string& data) {
    CommandLine cl;
    cl.headless = true;
    cl.scene = "GamePlay";
    cl.data_dir = data;
    return cl;
}

void BM_GamePlayHeadlessFrame(benchmark::State& state) {
    set_log_echo(false);
    testing::TempFolder folder;
    int status = 0;
    auto session = GameSession::start(gameplay(data_folder(folder, static_cast<int>(state.range(0)))), true,
                                      game_modules(), status);
    if (!session) {
        state.SkipWithError("the GamePlay scene did not load");
        return;
    }
    World& world = session->world();
    GameBot bot(world);
    for (int i = 0; i < warm_up_frames(static_cast<int>(state.range(0))); ++i) {
        bot.before_frame(world);
        world.step_frame(kFrame);
    }
    for (auto _ : state) {
        bot.before_frame(world);
        world.step_frame(kFrame);
    }
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_GamePlayHeadlessFrame)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GamePlayWindowFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    set_log_echo(false);
    desktop::DesktopSettings settings;
    settings.window = {width, height, false, false, false, "bench"};
    settings.audio = false;
    std::string error;
    std::unique_ptr<desktop::Desktop> window = desktop::Desktop::open(settings, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    // The window's back ends first, as the desktop runner installs them.
    std::vector<GameModule> modules;
    modules.push_back({"desktop",
                       [] {
                           register_render_types();
                           register_ui_types();
                           register_input_types();
                           register_virtual_input_types();
                       },
                       [&](World& w) {
                           install_render(w, width, height);
                           install_ui(w);
                           install_input(w, (std::filesystem::path(GS_ASSETS_DIR) / "input/bindings.json").string());
                       },
                       true});
    modules.insert(modules.end(), game_modules().begin(), game_modules().end());
    testing::TempFolder folder;
    int status = 0;
    CommandLine cl = gameplay(data_folder(folder, static_cast<int>(state.range(0))));
    cl.headless = false;
    auto session = GameSession::start(cl, false, modules, status);
    if (!session) {
        state.SkipWithError("the GamePlay scene did not load");
        return;
    }
    World& world = session->world();
    window->attach(world);
    GameBot bot(world);
    for (int i = 0; i < warm_up_frames(static_cast<int>(state.range(0))); ++i) {
        bot.before_frame(world);
        window->run_frame(kFrame);
    }
    double lit_meshes = 0.0, lights = 0.0;
    for (auto _ : state) {
        bot.before_frame(world);
        window->run_frame(kFrame);
        window->renderer().finish();
        lit_meshes += window->renderer().stats().point_lit_meshes;
        lights += window->renderer().stats().point_lights;
    }
    // Meshes the point lights (muzzle flashes) reach go through the costlier per-pixel shader: on average a frame.
    state.counters["point_lit_meshes"] = benchmark::Counter(lit_meshes, benchmark::Counter::kAvgIterations);
    state.counters["point_lights"] = benchmark::Counter(lights, benchmark::Counter::kAvgIterations);
    state.counters["meshes"] = window->renderer().stats().meshes;
    state.counters["draw_calls"] = window->renderer().stats().draw_calls;
}
BENCHMARK(BM_GamePlayWindowFrame)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
