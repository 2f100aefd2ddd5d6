// A chain of N objects, each the child of the one before and a metre above it, with or
// without a box collider on every level. Loading and a frame should cost in proportion to N whatever the depth: the
// figures for 2,000 and 20,000 differ by about ten times.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsModule.h"

namespace {

using namespace engine;

std::string make_chain(int64_t objects, bool colliders) {
    std::string s = "{\"objects\": [\n";
    for (int64_t i = 0; i < objects; ++i) {
        s += "{\"id\": \"o" + std::to_string(i) + "\"";
        if (i > 0) s += ", \"parent\": \"o" + std::to_string(i - 1) + "\", \"position\": [0, 1, 0]";
        if (colliders) s += ", \"components\": [{\"type\": \"BoxCollider\", \"fields\": {\"size\": [1, 0.5, 1]}}]";
        s += i + 1 < objects ? "},\n" : "}\n";
    }
    return s + "]}";
}

std::unique_ptr<World> make_world() {
    auto world = std::make_unique<World>();
    install_physics(*world);
    return world;
}

void BM_LoadDeepChain(benchmark::State& state) {
    set_log_echo(false);
    register_core_types();
    register_physics_types();
    const bool colliders = state.range(1) != 0;
    const std::string text = make_chain(state.range(0), colliders);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = make_world();
        state.ResumeTiming();
        SceneLoadResult r = load_scene_text(*world, text, "chain.json");
        if (!r) state.SkipWithError(r.error.c_str());
        world->step_frame(Time::fixed_delta_time);  // the first physics step places every collider
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadDeepChain)
    ->ArgsProduct({{2000, 20000}, {0, 1}})
    ->Args({100000, 0})
    ->ArgNames({"depth", "colliders"})
    ->Unit(benchmark::kMillisecond);

void BM_FrameOfDeepChain(benchmark::State& state) {
    set_log_echo(false);
    register_core_types();
    register_physics_types();
    auto world = make_world();
    SceneLoadResult r = load_scene_text(*world, make_chain(state.range(0), true), "chain.json");
    if (!r) state.SkipWithError(r.error.c_str());
    for (int i = 0; i < 10; ++i) world->step_frame(Time::fixed_delta_time);
    for (auto _ : state) world->step_frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfDeepChain)->Arg(2000)->Arg(20000)->ArgName("depth")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
