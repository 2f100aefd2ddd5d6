// Frame cost of the desktop renderer: a 2,000-object scene drawn offscreen at 1280 x 720
// (llvmpipe on machines without a GPU). Run with SDL_VIDEODRIVER=offscreen where there is
// no display:
//     SDL_VIDEODRIVER=offscreen build/release/bin/bench_desktop   (or build/<dir>/bench/desktop/bench_desktop)
//
// Where llvmpipe spends a frame of the 2,000-object scene (about 1,700 objects in view): nearly
// all of it on the thread that issues the draws — vertex fetch and shading, then setting up and
// binning every triangle, culled or not — and then the rasteriser threads. Our own gathering
// is about 2% of it. So what pays is fewer vertices and triangles: the solids' back faces are
// culled, the meshes carry no zero-area triangles or repeated seam vertices, and round things a
// few pixels across get a six-sided cut. Tried and dropped because they measured no better:
// merging the static meshes into one world-space buffer per batch (llvmpipe's per-instance cost
// is small next to its per-triangle cost), front-to-back order of the opaque meshes (the floor
// is drawn last already), 16-bit indices, fewer interpolated outputs, skipping the first clear.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/input/InputModule.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"

namespace {

using namespace engine;
using namespace engine::desktop;

constexpr int width = 1280;
constexpr int height = 720;

/// Floors, walls, crates, guards and pick-ups spread over a 120 x 120 m level: `count` objects
/// that render in all, with a camera over the heroine's shoulder looking across it, and
/// `silent` more that draw nothing (waypoints, spawn points, logic holders).
void build_level(World& world, int count, int silent = 0) {
    Random rng(7);
    const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Box, PrimitiveMesh::Capsule,
                                   PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>();
        m->name = "M" + std::to_string(i);
        m->color = Color{0.3f + 0.08f * i, 0.7f - 0.05f * i, 0.4f + 0.03f * i, 1.0f};
        materials.push_back(m);
    }
    GameObject& cam = world.create_object("Main Camera");
    cam.set_tag(Camera::main_camera_tag);
    cam.transform().set_position({0, 8, -70});
    cam.transform().look_at(Vector3{0, 0, 0});
    cam.add<Camera>();
    GameObject& sun = world.create_object("Sun");
    sun.transform().set_euler_angles({50, -30, 0});
    sun.add<Light>().type = LightType::Directional;
    GameObject& floor = world.create_object("Floor");
    floor.transform().set_local_scale({12, 1, 12});
    floor.add<MeshRenderer>().mesh = PrimitiveMesh::Plane;
    for (int i = 0; i < count - 3; ++i) {
        GameObject& o = world.create_object("Thing");
        o.transform().set_position({rng.range(-60.0f, 60.0f), rng.range(0.0f, 2.0f), rng.range(-60.0f, 60.0f)});
        o.transform().set_euler_angles({0, rng.range(0.0f, 360.0f), 0});
        const float s = rng.range(0.4f, 2.5f);
        o.transform().set_local_scale({s, s, s});
        auto& r = o.add<MeshRenderer>();
        r.mesh = kinds[rng.range(0, 5)];
        r.set_material(materials[static_cast<size_t>(rng.range(0, 8))]);
    }
    for (int i = 0; i < silent; ++i) {
        GameObject& o = world.create_object("Waypoint");
        o.transform().set_position({rng.range(-60.0f, 60.0f), 0.0f, rng.range(-60.0f, 60.0f)});
    }
}

struct Bench {
    World world;
    std::unique_ptr<Desktop> desktop;

    explicit Bench(int objects, int silent = 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        set_log_echo(false);
        install_render(world, width, height);
        install_ui(world);
        install_input(world);
        DesktopSettings s;
        s.window = {width, height, false, true, false, "bench"};
        s.audio = false;
        std::string error;
        desktop = Desktop::open(s, error);
        if (!desktop) return;
        desktop->attach(world);
        build_level(world, objects, silent);
        // Creation and starts out of the way, and llvmpipe's shader variants compiled.
        for (int i = 0; i < 20; ++i) desktop->run_frame(1.0f / 60.0f);
    }
};

/// Times the renderer alone: gather, upload, draw, and wait for the GPU to finish.
void time_renderer(benchmark::State& state, Bench& b) {
    if (!b.desktop) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    GlRenderer& r = b.desktop->renderer();
    for (auto _ : state) {
        r.draw(b.world, width, height);
        r.finish();
    }
    state.counters["objects"] = static_cast<double>(b.world.object_count());
    state.counters["meshes"] = r.stats().meshes;
    state.counters["draw_calls"] = r.stats().draw_calls;
}

void BM_RendererFrame(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    time_renderer(state, b);
}
BENCHMARK(BM_RendererFrame)->Arg(2000)->Arg(500)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

/// The same level at night-time work: four lamps (range 8 m) along the heroine's way and a muzzle
/// flash beside the camera, so the meshes within their reach take the point-light shader.
void BM_RendererFrameWithPointLights(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) {
        GameObject& o = b.world.create_object("Lamp");
        o.transform().set_position(i < 4 ? Vector3{-12.0f + 8.0f * i, 2.5f, -40.0f + 6.0f * i}
                                         : Vector3{0.5f, 7.5f, -68.0f});
        Light& l = o.add<Light>();
        l.type = LightType::Point;
        l.color = {1.0f, 0.8f, 0.5f, 1.0f};
        l.intensity = i < 4 ? 1.5f : 8.0f;
        l.range = i < 4 ? 8.0f : 4.0f;
    }
    time_renderer(state, b);
    if (!b.desktop) return;
    state.counters["point_lights"] = b.desktop->renderer().stats().point_lights;
    state.counters["point_lit"] = b.desktop->renderer().stats().point_lit_meshes;
}
BENCHMARK(BM_RendererFrameWithPointLights)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

/// A level of 10,000 objects of which 500 render costs what 500 rendering objects cost: the
/// renderer walks what renders, not the scene.
void BM_RendererFrameOfWhatRenders(benchmark::State& state) {
    const int rendering = static_cast<int>(state.range(0)), objects = static_cast<int>(state.range(1));
    Bench b(rendering, objects - rendering);
    time_renderer(state, b);
}
BENCHMARK(BM_RendererFrameOfWhatRenders)
    ->Args({500, 500})
    ->Args({500, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

/// A whole desktop frame: events, the world's frame with its render phase, the UI pass and the swap.
void BM_DesktopFrame(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    if (!b.desktop) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (auto _ : state) {
        b.desktop->run_frame(1.0f / 60.0f);
        b.desktop->renderer().finish();
    }
}
BENCHMARK(BM_DesktopFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
