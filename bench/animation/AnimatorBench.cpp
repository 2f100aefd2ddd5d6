// What animation costs per frame: 100 characters with animators of a few states, transitions,
// a curve-driven layer and root motion, driven the way the guards drive theirs (damped floats and
// bools every frame). Goal: the animator update for 100 characters under 0.2 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using namespace engine;

// Times the animation system by calling its after_update on a prepared world, so the rest of the
// frame loop stays out of the figures. Crowd builds the world, parses the controller once and
// hands it to 100 animators, while drive() varies their parameters from a frame counter. The first
// benchmark times both together and the second the update alone. Two more time single damped
// set_float calls on one animator, and the last swaps animators for clip players. World building
// and one full step_frame come before each timed loop, since after_update is called on its own
// from then on.
constexpr int kCharacters = 100;
constexpr float kFrame = 1.0f / 60.0f;

constexpr const char* kController = R"({
  "parameters": [
    {"name": "Speed", "type": "float"}, {"name": "AngularSpeed", "type": "float"},
    {"name": "Shot", "type": "float"}, {"name": "PlayerInSight", "type": "bool"},
    {"name": "Attack", "type": "trigger"}, {"name": "IsDead", "type": "int"}],
  "layers": [
    {"name": "Base Layer", "states": [
      {"name": "Idle", "loop": true, "transitions": [
        {"to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
        {"to": "Punch", "duration": 0.1, "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
      {"name": "Walk", "loop": true, "length": 1.1,
       "rootMotion": {"velocity": [0, 0, 1.5], "velocityParameter": "Speed", "turnRate": 57.3, "turnRateParameter": "AngularSpeed"},
       "transitions": [
        {"to": "Run", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.6}]},
        {"to": "Idle", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]}]},
      {"name": "Run", "loop": true, "length": 0.7,
       "rootMotion": {"velocity": [0, 0, 4], "velocityParameter": "Speed"},
       "transitions": [{"to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.6}]}]},
      {"name": "Punch", "length": 0.8, "transitions": [{"to": "Idle", "duration": 0.15, "exitTime": 0.9}]},
      {"name": "Dying", "length": 2}],
     "anyState": [{"to": "Dying", "duration": 0.1, "conditions": [{"parameter": "IsDead", "mode": "notEqual", "threshold": 0}]}]},
    {"name": "Shooting", "weight": 1, "states": [
      {"name": "Empty", "loop": true, "transitions": [
        {"to": "Shoot", "duration": 0.2, "conditions": [{"parameter": "PlayerInSight", "mode": "if"}]}]},
      {"name": "Shoot", "loop": true, "length": 1.1, "curves": {"Shot": [[0, 0], [0.4, 1], [0.6, 0]]},
       "transitions": [{"to": "Empty", "duration": 0.3, "conditions": [{"parameter": "PlayerInSight", "mode": "ifNot"}]}]}]}]})";

// Hashed once at start-up, so the calls in drive() pass a ready integer. The spelling has to match
// the controller's parameter list.
const int kSpeed = Animator::string_to_hash("Speed");
const int kAngular = Animator::string_to_hash("AngularSpeed");
const int kInSight = Animator::string_to_hash("PlayerInSight");
const int kAttack = Animator::string_to_hash("Attack");

/// One frame of what the guards' animation code asks of each animator.
void drive(std::vector<Animator*>& animators, int frame) {
    for (size_t i = 0; i < animators.size(); ++i) {
        Animator& a = *animators[i];
        // Each character is one radian ahead of the one before it, which keeps the crowd spread
        // over different states instead of changing state in step. A full cycle takes about 628
        // frames (2 pi / 0.01).
        const float phase = static_cast<float>(frame) * 0.01f + static_cast<float>(i);
        // The target swings between 0 and 1, so it crosses both the 0.1 and the 0.6 threshold. The
        // damping makes the stored value trail behind it.
        a.set_float(kSpeed, 0.5f + 0.5f * std::sin(phase), 0.1f, kFrame);
        a.set_float(kAngular, 0.3f * std::cos(phase), 0.7f, kFrame);
        // Runs at half the speed of the other waves and is true for about 40% of its cycle, which
        // sends the Shooting layer back and forth between Empty and Shoot.
        a.set_bool(kInSight, std::sin(phase * 0.5f) > 0.3f);
        // Each animator is triggered once in 240 frames, and at most one per frame: frame 141 hits
        // character 99, frame 240 hits character 0, and the next 140 frames hit nobody.
        if ((frame + static_cast<int>(i)) % 240 == 0) a.set_trigger(kAttack);
    }
}

// A populated world ready for timing. The animator pointers are borrowed from the world's objects,
// so they hold only while the world lives and nobody destroys those objects.
struct Crowd {
    World world;
    AnimationSystem* system = nullptr;
    std::vector<Animator*> animators;

    Crowd() {
        set_log_echo(false);
        system = &install_animation(world);
        std::string error;
        auto controller = parse_animator_controller(kController, "bench", &error);
        // Without this check a mistake in the controller text would leave the benchmark timing
        // animators that have nothing to play.
        if (!controller) throw std::runtime_error(error);
        for (int i = 0; i < kCharacters; ++i) {
            GameObject& o = world.create_object("Guard " + std::to_string(i));
            Animator& a = o.add<Animator>();
            a.controller = controller;
            a.apply_root_motion = true;
            animators.push_back(&a);
        }
        world.step_frame(kFrame);  // binds and enters the default states
    }
};

// The animation system's pass over 100 animators, with the parameters set as the game sets them.
void BM_AnimatorUpdate100Characters(benchmark::State& state) {
    Crowd crowd;
    int frame = 0;
    for (auto _ : state) {
        drive(crowd.animators, ++frame);
        crowd.system->after_update(crowd.world);
    }
    // Works out as the time of one iteration divided by 100: the invariant rate gives characters
    // per second and the invert flag turns it over. An iteration of 200 us reads as 2 us per
    // character.
    state.counters["per_character_ns"] = benchmark::Counter(
        static_cast<double>(kCharacters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorUpdate100Characters)->Unit(benchmark::kMicrosecond);

// The same without the parameter calls: the state machines, curves and root motion alone.
void BM_AnimatorStateMachinesOnly100Characters(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) crowd.system->after_update(crowd.world);
}
BENCHMARK(BM_AnimatorStateMachinesOnly100Characters)->Unit(benchmark::kMicrosecond);

// The parameter calls alone, by id and by name (the name is hashed on every call).
void BM_SetFloatDampedById(benchmark::State& state) {
    Crowd crowd;
    Animator& a = *crowd.animators[0];
    float v = 0.0f;
    for (auto _ : state) {
        a.set_float(kSpeed, v, 0.1f, kFrame);
        // The target climbs from 0 to about 1 in steps of 0.01 and then drops back, so the damping
        // has a moving goal and does not settle on a constant.
        v = v > 1.0f ? 0.0f : v + 0.01f;
    }
    benchmark::DoNotOptimize(a.get_float(kSpeed));
}
BENCHMARK(BM_SetFloatDampedById);

void BM_SetFloatDampedByName(benchmark::State& state) {
    Crowd crowd;
    Animator& a = *crowd.animators[0];
    float v = 0.0f;
    for (auto _ : state) {
        // Same ramp, damping time and frame time as in BM_SetFloatDampedById, so the two results
        // can be compared. It writes another float parameter of the same controller, read back
        // below through kAngular.
        a.set_float("AngularSpeed", v, 0.1f, kFrame);
        v = v > 1.0f ? 0.0f : v + 0.01f;
    }
    benchmark::DoNotOptimize(a.get_float(kAngular));
}
BENCHMARK(BM_SetFloatDampedByName);

// 100 camera-style clip players cross-fading between two clips that write a field.
class Turn : public Behaviour {
public:
    float amount = 0.0f;
    // The clips in BM_ClipPlayers100 address this field as "Turn.amount", so the class name, the
    // field name and the curve path have to change together.
    static void reflect(Registry<Turn>& r) { r.field("amount", &Turn::amount); }
};

void BM_ClipPlayers100(benchmark::State& state) {
    set_log_echo(false);
    World world;
    AnimationSystem& system = install_animation(world);
    std::vector<ClipPlayer*> players;
    for (int i = 0; i < kCharacters; ++i) {
        GameObject& o = world.create_object("Camera " + std::to_string(i));
        o.add<Turn>();
        ClipPlayer& p = o.add<ClipPlayer>();
        for (const char* name : {"Fire", "Reload"}) {
            AnimationClip c;
            c.name = name;
            c.length = 0.6f;
            c.wrap_mode = WrapMode::loop;
            // Rises to 1 at 0.3 s and is back at 0 at 0.6 s, the clip's length, so the loop closes
            // without a jump. Both clips carry the same curve and differ only in name.
            c.curves.push_back(ClipCurve{"Turn.amount", {{0, 0}, {0.3f, 1}, {0.6f, 0}}});
            p.add_clip(c);
        }
        p.play("Fire");
        players.push_back(&p);
    }
    world.step_frame(kFrame);
    int frame = 0;
    for (auto _ : state) {
        // Every 30 frames all players fade to the other clip: frame 30 to Reload, frame 60 to
        // Fire. At 1/60 s a frame, a fade of 0.35 s covers 21 of the 30 frames, so the figure
        // mixes blended and single-clip frames.
        if (++frame % 30 == 0)
            for (ClipPlayer* p : players) p->cross_fade(frame % 60 == 0 ? "Fire" : "Reload", 0.35f);
        system.after_update(world);
    }
}
BENCHMARK(BM_ClipPlayers100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
