// Scene loading: a scene of 2,000 objects with 4 components each (goal: under 50 ms to
// read, check and build). The split shows what the JSON side and the world side cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/ScenePlan.h"
#include "platform/core/World.h"

namespace {

using namespace engine;

// The scene text holds these values by name. The names are bound to the values in Setup.
enum class Mode { Idle, Patrol, Chase };

// The names given in reflect are the keys make_scene writes under "fields". Rename one and the
// other has to follow.
class Mover : public Behaviour {
public:
    float speed = 1;
    Vector3 offset;
    Ref<GameObject> target;
    static void reflect(Registry<Mover>& r) {
        r.field("speed", &Mover::speed).field("offset", &Mover::offset).field("target", &Mover::target);
    }
};
class Health : public Behaviour {
public:
    int32_t amount = 100, max = 100;
    Color tint = Color::white();
    static void reflect(Registry<Health>& r) {
        r.field("amount", &Health::amount).field("max", &Health::max).field("tint", &Health::tint);
    }
};
// Covers the costlier kinds of field: a list of references, an enum read from its name, and a
// reference to a component instead of an object.
class Patrol : public Behaviour {
public:
    std::vector<Ref<GameObject>> waypoints;
    Mode mode = Mode::Idle;
    Ref<Health> health;
    static void reflect(Registry<Patrol>& r) {
        r.field("waypoints", &Patrol::waypoints).field("mode", &Patrol::mode).field("health", &Patrol::health);
    }
};
class Label : public Component {
public:
    std::string text;
    bool shown = true;
    static void reflect(Registry<Label>& r) { r.field("text", &Label::text).field("shown", &Label::shown); }
};

/// Ten rooms of 200 objects: a room root, then objects parented to it, each with the four
/// components and references to its neighbours.
std::string make_scene(int objects) {
    std::string s = "{\"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        // Integer division finds the first object of the room: for 437 it is 437 / 200 * 200 =
        // 400.
        const int room = i / 200 * 200;
        const std::string id = "o" + std::to_string(i);
        // The first object names itself as its predecessor, and the last one's successor wraps
        // round to o0, so no reference points outside the scene.
        const std::string prev = "o" + std::to_string(i == 0 ? 0 : i - 1);
        const std::string next = "o" + std::to_string((i + 1) % objects);
        s +=
            "{\"id\": \"" + id + "\", \"name\": \"Object " + std::to_string(i) + "\", \"tag\": \"Enemy\", \"layer\": 8";
        // The room's root is the object whose index equals room, and it gets no parent.
        if (i != room) s += ", \"parent\": \"o" + std::to_string(room) + "\"";
        // Rows of 50: object 437 stands at x 37, z 8, turned by 77 degrees.
        s += ", \"position\": [" + std::to_string(i % 50) + ", 0, " + std::to_string(i / 50) + "], \"rotation\": [0, " +
             std::to_string(i % 360) + ", 0], \"components\": [";
        // The target is usually an object further down the text, so the loader meets the reference
        // before the object it names.
        s += "{\"type\": \"Mover\", \"fields\": {\"speed\": 3.5, \"offset\": [0, 1, 0], \"target\": "
             "{\"ref\": \"" +
             next + "\"}}}, ";
        // This component has an id of its own so that the Patrol below can refer to it.
        s += "{\"type\": \"Health\", \"id\": \"h" + std::to_string(i) +
             "\", \"fields\": {\"amount\": 80, \"max\": 120, \"tint\": \"#FF8000\"}}, ";
        s += "{\"type\": \"Patrol\", \"fields\": {\"waypoints\": [{\"ref\": \"" + prev + "\"}, {\"ref\": \"" + next +
             "\"}], \"mode\": \"Patrol\", \"health\": {\"ref\": \"h" + std::to_string(i) + "\"}}}, ";
        s += "{\"type\": \"Label\", \"fields\": {\"text\": \"guard " + std::to_string(i) + "\", \"shown\": true}}";
        s += "]}";
        // JSON allows no comma after the last element.
        s += i + 1 < objects ? ",\n" : "\n";
    }
    return s + "]}";
}

struct Setup {
    // Component types and the enum's names are registered before a benchmark reads the text that
    // uses them.
    Setup() {
        set_log_echo(false);
        register_core_types();
        component_type<Mover>();
        component_type<Health>();
        component_type<Patrol>();
        component_type<Label>();
        reflect_enum<Mode>({{"Idle", Mode::Idle}, {"Patrol", Mode::Patrol}, {"Chase", Mode::Chase}});
        text = make_scene(2000);
    }
    std::string text;
};

// Runs the registration and text building once, on the first call, which each benchmark makes
// before its timed loop.
const Setup& setup() {
    static Setup s;
    return s;
}

// Times reading, checking and building together. Creating the world and tearing it down happen
// while the clock is paused, and the explicit reset keeps the teardown of 2,000 objects out of the
// measured part.
void BM_LoadScene2000x4(benchmark::State& state) {
    const std::string& text = setup().text;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        SceneLoadResult r = load_scene_text(*world, text, "bench.json");
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.objects.data());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScene2000x4)->Unit(benchmark::kMillisecond);

// The same text up to the finished plan, with no world involved. Freeing the plan at the end of
// the iteration is timed too.
void BM_ReadAndCheckOnly(benchmark::State& state) {
    const std::string& text = setup().text;
    for (auto _ : state) {
        std::string error;
        auto plan = prepare_scene_text(text, "bench.json", nullptr, error);
        if (!plan) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(plan.get());
    }
}
BENCHMARK(BM_ReadAndCheckOnly)->Unit(benchmark::kMillisecond);

// The plan is prepared once and built into a fresh world each time, so build_scene has to leave it
// fit for the next iteration.
void BM_BuildOnly(benchmark::State& state) {
    std::string error;
    auto plan = prepare_scene_text(setup().text, "bench.json", nullptr, error);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        SceneLoadResult r = build_scene(*world, *plan);
        benchmark::DoNotOptimize(r.objects.data());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
