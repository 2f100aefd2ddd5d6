// Stealth guards on a yard of boxes, frame by frame: the same scenario the Godot peer runs
// (shared/peer/godot, its README gives it to the letter), built the way a game on this engine
// writes it. One behaviour per guard looks (a sight ray through the physics queries when the
// player stands in its cone) and then walks its patrol square on a CharacterMover; the player
// is a kinematic capsule moved last on its circle. Every headless frame runs one physics step.
//
//     build/release/bench/guards/bench_guards                one line per N = 55, 110, 220, 440
//     build/release/bench/guards/bench_guards --guards=440   one N
//     build/release/bench/guards/bench_guards --layout 440   the layout, as the peer's --layout
//
// bench/guards/compare.sh runs it and the peer interleaved and prints the medians and ratios.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr uint32_t kSeed = 20240601;
constexpr double kFloorHalf = 100.0;
constexpr int kBoxes = 500;
constexpr double kGuardArea = 90.0;
constexpr double kPatrolHalf = 5.0;
constexpr double kPatrolClear = 1.0;
constexpr float kPathRadius = 40.0f;
constexpr float kPlayerSpeed = 3.0f;
constexpr float kCentreY = 0.9f;
constexpr int kWarmup = 50;
constexpr int kFrames = 600;
constexpr float kStep = Time::fixed_delta_time;

constexpr int kGuardLayer = 9;
constexpr int kPlayerLayer = 10;

// --- layout: the peer's LCG, drawn in double precision -------------------------------------------

struct Box {
    double cx, cz, hx, hy, hz;
};

struct Layout {
    uint32_t lcg = kSeed;
    int tries = 0;
    std::vector<Box> boxes;
    std::vector<std::pair<double, double>> starts;

    double rnd() {
        lcg = 1664525u * lcg + 1013904223u;  // mod 2^32 by unsigned overflow
        return static_cast<double>(lcg) / 4294967296.0;
    }

    explicit Layout(int guards) {
        for (int i = 0; i < kBoxes; ++i) {
            Box b{};
            b.hx = 0.5 + 2.5 * rnd();
            b.hy = 0.5 + 2.5 * rnd();
            b.hz = 0.5 + 2.5 * rnd();
            b.cx = -kFloorHalf + 2.0 * kFloorHalf * rnd();
            b.cz = -kFloorHalf + 2.0 * kFloorHalf * rnd();
            boxes.push_back(b);
        }
        const double reach = kPatrolHalf + kPatrolClear;
        for (int g = 0; g < guards; ++g) {
            for (;;) {
                const double x = -kGuardArea + 2.0 * kGuardArea * rnd();
                const double z = -kGuardArea + 2.0 * kGuardArea * rnd();
                ++tries;
                const bool clear = std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) {
                    return std::fabs(x - b.cx) < reach + b.hx && std::fabs(z - b.cz) < reach + b.hz;
                });
                if (clear) {
                    starts.emplace_back(x, z);
                    break;
                }
            }
        }
    }
};

// --- the game side: a patrolling guard and the player ----------------------------------------------

struct SightCounts {
    bool counting = false;
    int64_t rays = 0;
    int64_t seen = 0;
};

class BenchPlayer : public Behaviour {
public:
    float radius = kPathRadius;
    float omega = kPlayerSpeed / kPathRadius;
    int k = 0;

    // Placed on its circle at the end of physics frame k; it runs after every guard.
    void on_physics_step() override {
        ++k;
        const float th = omega * kStep * static_cast<float>(k);
        transform().set_position(Vector3{radius * std::cos(th), kCentreY, radius * std::sin(th)});
    }
    static void reflect(Registry<BenchPlayer>&) {}
};

// Two of these, first and last in scene order, bracket the game's behaviours in the physics
// step and in the update; what lies outside the brackets is the engine's (the simulation).
using Clock = std::chrono::steady_clock;
class FrameClock : public Behaviour {
public:
    Clock::time_point step, update;
    void on_physics_step() override { step = Clock::now(); }
    void on_update() override { update = Clock::now(); }
    static void reflect(Registry<FrameClock>&) {}
};

class PatrolGuard : public Behaviour {
public:
    static constexpr float speed = 2.0f;
    static constexpr float arrive = 0.05f;
    static constexpr float sight_range = 20.0f;
    static constexpr float cos_half_fov = 0.573576436f;  // cos 55 degrees

    Vector3 waypoints[4];
    int wp = 0;
    Vector3 facing{0, 0, -1};
    GameObject* player = nullptr;
    SightCounts* counts = nullptr;

    void on_start() override {
        mover_ = game_object().get<CharacterMover>();
        physics_ = world().system<PhysicsWorld>();
        AimAtWaypoint();
    }

    // Sight is a physics question, asked in the physics step against the world as the last
    // step left it (as the peer's rays see it); the walk follows in the frame, where movers move.
    void on_physics_step() override { Look(); }
    void on_update() override { Walk(); }

    void Look() {
        const Vector3 pos = transform().position();
        const Vector3 ppos = player->transform().position();
        Vector3 d = ppos - pos;
        d.y = 0.0f;
        const float dist = d.magnitude();
        if (!(dist < sight_range && Vector3::dot(facing, d / dist) > cos_half_fov)) return;
        const Vector3 from = pos + Vector3{0, 1, 0};
        const Vector3 dir = (ppos - from).normalized();
        const Collider* first = FirstHit(from, dir);
        if (!counts->counting) return;
        ++counts->rays;
        if (first && &first->game_object() == player) ++counts->seen;
    }

    void Walk() {
        AimAtWaypoint();
        mover_->move(facing * (speed * kStep));
    }

    void AimAtWaypoint() {
        Vector3 to = waypoints[wp] - transform().position();
        to.y = 0.0f;
        if (to.magnitude() < arrive) {
            wp = (wp + 1) % 4;
            to = waypoints[wp] - transform().position();
            to.y = 0.0f;
        }
        facing = to.normalized();
        transform().set_rotation(Quaternion::euler(0, std::atan2(facing.x, facing.z) * mathf::rad2deg, 0));
    }

    static void reflect(Registry<PatrolGuard>&) {}

private:
    // The nearest collider along the sight line, the guard's own capsule left out.
    const Collider* FirstHit(const Vector3& from, const Vector3& dir) {
        const auto hit = physics_->raycast(from, dir, sight_range, LayerMask::everything);
        if (!hit) return nullptr;
        if (hit->collider != mover_) return hit->collider;
        for (const RaycastHit& h : physics_->raycast_all(from, dir, sight_range, LayerMask::everything))
            if (h.collider != mover_) return h.collider;
        return nullptr;
    }

    CharacterMover* mover_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
};

// --- one run ------------------------------------------------------------------------------------

struct Result {
    int guards = 0;
    double mean_ms = 0, median_ms = 0, script_mean_ms = 0, script_median_ms = 0;
    int64_t rays = 0, seen = 0;
    int extra_steps = 0;
};

std::pair<double, double> mean_median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double total = 0;
    for (double x : v) total += x;
    const size_t m = v.size();
    const double med = m % 2 ? v[m / 2] : 0.5 * (v[m / 2 - 1] + v[m / 2]);
    return {total / static_cast<double>(m), med};
}

Result run(int n) {
    const Layout layout(n);
    World world;
    PhysicsWorld& physics = install_physics(world);
    physics.ignore_layer_collision(kGuardLayer, kGuardLayer);
    physics.ignore_layer_collision(kGuardLayer, kPlayerLayer);
    for (int layer = 0; layer < 32; ++layer) physics.ignore_layer_collision(kPlayerLayer, layer);

    auto box = [&](Vector3 centre, Vector3 half) {
        GameObject& o = world.create_object("Box");
        o.transform().set_position(centre);
        o.add<BoxCollider>().size = half * 2.0f;
    };
    box({0, -0.5f, 0}, {static_cast<float>(kFloorHalf), 0.5f, static_cast<float>(kFloorHalf)});
    for (const Box& b : layout.boxes)
        box(Vector3{static_cast<float>(b.cx), static_cast<float>(b.hy), static_cast<float>(b.cz)},
            Vector3{static_cast<float>(b.hx), static_cast<float>(b.hy), static_cast<float>(b.hz)});

    SightCounts counts;
    FrameClock& first = world.create_object("ClockFirst").add<FrameClock>();
    std::vector<PatrolGuard*> guards;
    for (int g = 0; g < n; ++g) {
        GameObject& o = world.create_object("Guard");
        o.set_layer(kGuardLayer);
        const Vector3 s{static_cast<float>(layout.starts[g].first), kCentreY,
                        static_cast<float>(layout.starts[g].second)};
        o.transform().set_position(s);
        CharacterMover& mover = o.add<CharacterMover>();
        mover.radius = 0.4f;
        mover.height = 1.8f;
        mover.skin_width = 0.001f;  // stands a millimetre off the floor, as Bullet lifts the peer's
        PatrolGuard& guard = o.add<PatrolGuard>();
        const float h = static_cast<float>(kPatrolHalf);
        guard.waypoints[0] = s + Vector3{-h, 0, -h};
        guard.waypoints[1] = s + Vector3{h, 0, -h};
        guard.waypoints[2] = s + Vector3{h, 0, h};
        guard.waypoints[3] = s + Vector3{-h, 0, h};
        guard.wp = g % 4;
        guard.counts = &counts;
        guards.push_back(&guard);
    }
    // Last in scene order, so it moves after every guard has looked and walked.
    GameObject& player = world.create_object("Player");
    player.set_layer(kPlayerLayer);
    player.transform().set_position({kPathRadius, kCentreY, 0});
    CapsuleCollider& cap = player.add<CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 1.8f;
    PhysicsBody& body = player.add<PhysicsBody>();
    body.is_kinematic = true;
    body.use_gravity = false;
    player.add<BenchPlayer>();
    FrameClock& last = world.create_object("ClockLast").add<FrameClock>();
    for (PatrolGuard* g : guards) g->player = &player;

    std::vector<double> ticks, scripts;
    ticks.reserve(kFrames);
    scripts.reserve(kFrames);
    Result r;
    r.guards = n;
    for (int k = 1; k <= kWarmup + kFrames; ++k) {
        counts.counting = k > kWarmup;
        const int64_t steps_before = world.time().physics_step_count();
        const auto t0 = std::chrono::steady_clock::now();
        world.step_frame(kStep);
        const auto t1 = std::chrono::steady_clock::now();
        if (world.time().physics_step_count() - steps_before != 1) ++r.extra_steps;
        if (k > kWarmup) {
            ticks.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            scripts.push_back(
                std::chrono::duration<double, std::milli>((last.step - first.step) + (last.update - first.update))
                    .count());
        }
    }
    std::tie(r.mean_ms, r.median_ms) = mean_median(ticks);
    std::tie(r.script_mean_ms, r.script_median_ms) = mean_median(scripts);
    r.rays = counts.rays;
    r.seen = counts.seen;
    return r;
}

void print_layout(int n) {
    Layout l(n);
    std::printf("lcg_after_layout=%u guard_tries=%d\n", l.lcg, l.tries);
    for (size_t i = 0; i < l.boxes.size(); ++i) {
        const Box& b = l.boxes[i];
        std::printf("box %zu cx=%.9f cz=%.9f hx=%.9f hy=%.9f hz=%.9f\n", i, b.cx, b.cz, b.hx, b.hy, b.hz);
    }
    for (size_t i = 0; i < l.starts.size(); ++i)
        std::printf("guard %zu x=%.9f z=%.9f\n", i, l.starts[i].first, l.starts[i].second);
}

}  // namespace

int main(int argc, char** argv) {
    set_log_echo(false);
    register_physics_types();
    std::vector<int> ns{55, 110, 220, 440};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--guards=", 9) == 0) {
            ns = {std::atoi(argv[i] + 9)};
        } else if (std::strcmp(argv[i], "--layout") == 0 && i + 1 < argc) {
            print_layout(std::atoi(argv[i + 1]));
            return 0;
        } else {
            std::fprintf(stderr, "usage: bench_guards [--guards=N] [--layout N]\n");
            return 2;
        }
    }
    for (int n : ns) {
        const Result r = run(n);
        if (r.extra_steps) std::fprintf(stderr, "warning: %d frames ran other than one physics step\n", r.extra_steps);
        std::printf(
            "golden-slate guards=%d frames=%d mean_ms=%.4f median_ms=%.4f rays=%lld seen=%lld script_mean_ms=%.4f "
            "script_median_ms=%.4f physics=Bullet\n",
            r.guards, kFrames, r.mean_ms, r.median_ms, static_cast<long long>(r.rays), static_cast<long long>(r.seen),
            r.script_mean_ms, r.script_median_ms);
        std::fflush(stdout);
    }
    return 0;
}
