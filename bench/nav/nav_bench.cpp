// Navigation costs on a level of the game's size (200 x 200 m, 50 buildings and crates):
// the crowd step with 100 soldiers (goal: under 0.5 ms), the same through a world of agent
// components, the mesh build from nothing, the cached load (goal: under 10 ms), a path across
// the level, and a door's obstacle opening and closing.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavScenes.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

const NavMesh& big_mesh() {
    static const std::unique_ptr<NavMesh> mesh = NavMesh::build(test::big_level());
    return *mesh;
}

/// A soldier of the crowd cases: its agent (a crowd id, or a component) and the two ends of its lane.
template <class Agent>
struct Soldier {
    Agent agent;
    Vector3 home, away;
    bool going = true;

    /// Turns round at an end of the lane; answers the end to walk to now.
    const Vector3& turn() {
        going = !going;
        return going ? away : home;
    }
};

// Ten squads of ten patrolling five lanes across the level, two squads to a lane walking in
// opposite directions, so that the soldiers keep walking, turn round the buildings and squads
// pass through each other in the middle. `enlist(home, away)` gives each soldier its agent.
template <class Agent, class Enlist>
std::vector<Soldier<Agent>> ten_squads(Enlist enlist) {
    std::vector<Soldier<Agent>> soldiers;
    for (int squad = 0; squad < 10; ++squad) {
        const float z = -80.0f + 38.0f * static_cast<float>(squad / 2);
        const float west = squad % 2 == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 10; ++i) {
            const float dx = 1.2f * static_cast<float>(i % 5), dz = 1.2f * static_cast<float>(i / 5);
            const Vector3 home{west * (-95.0f + dx), 0, z + dz};
            const Vector3 away{west * (95.0f - dx), 0, z + dz};
            soldiers.push_back({enlist(home, away), home, away});
        }
    }
    return soldiers;
}

// A fixed 60 s of game time per run keeps the work the same from run to run.
void BM_CrowdUpdate100Agents(benchmark::State& state) {
    auto mesh = NavMesh::build(test::big_level());
    NavCrowd crowd(*mesh, 128);
    auto soldiers = ten_squads<NavAgentId>([&](const Vector3& home, const Vector3& away) {
        const NavAgentId id = crowd.add_agent(home);
        crowd.set_destination(id, away);
        return id;
    });
    for (int i = 0; i < 50; ++i) crowd.update(0.02f);  // past the start-up
    int step = 0;
    for (auto _ : state) {
        crowd.update(0.02f);
        // Turning round is cheap to check and rare; checking every 25 steps keeps it off the figure.
        if (++step % 25 == 0) {
            state.PauseTiming();
            for (auto& s : soldiers)
                if (crowd.has_arrived(s.agent)) crowd.set_destination(s.agent, s.turn());
            state.ResumeTiming();
        }
    }
    int walking = 0;
    for (const auto& s : soldiers) walking += crowd.is_on_mesh(s.agent) && crowd.destination(s.agent) ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_CrowdUpdate100Agents)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The level of big_level() as the scene would hold it: box colliders marked for navigation.
void add_big_level_colliders(World& world) {
    auto box = [&](const Vector3& center, const Vector3& half, float yaw) {
        GameObject& o = world.create_object("Block");
        o.transform().set_position(center);
        o.transform().set_rotation(Quaternion::euler(0, yaw, 0));
        o.add<BoxCollider>().size = half * 2.0f;
        o.add<NavMeshStatic>();
    };
    box({0, -0.1f, 0}, {100, 0.1f, 100}, 0);
    for (const test::LevelBlock& b : test::big_level_blocks()) box(b.center, b.half, b.yaw);
}

// The crowd case again, with the soldiers as NavMeshAgent components in a world: one frame of
// 20 ms is the crowd step plus each agent's settings check and the write-back of its position
// and heading to its transform.
void BM_WorldFrame100AgentComponents(benchmark::State& state) {
    set_log_echo(false);
    testing::TempFolder folder;
    World world;
    NavigationSystem& nav = install_navigation(world, folder.path());
    add_big_level_colliders(world);
    auto soldiers = ten_squads<NavMeshAgent*>([&](const Vector3& home, const Vector3&) {
        GameObject& o = world.create_object("Soldier");
        o.transform().set_position(home);
        return &o.add<NavMeshAgent>();
    });
    world.notify_scene_loaded();
    for (auto& s : soldiers) s.agent->set_destination(s.away);
    for (int i = 0; i < 50; ++i) world.step_frame(0.02f);  // past the start-up
    int step = 0;
    for (auto _ : state) {
        world.step_frame(0.02f);
        if (++step % 25 == 0) {
            state.PauseTiming();
            for (auto& s : soldiers)
                if (s.agent->has_arrived()) s.agent->set_destination(s.turn());
            state.ResumeTiming();
        }
    }
    int walking = 0;
    for (const auto& s : soldiers) walking += s.agent->has_path() ? 1 : 0;
    state.counters["walking"] = walking;
    state.counters["agents"] = nav.agent_count();
    set_log_echo(true);
}
BENCHMARK(BM_WorldFrame100AgentComponents)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_NavMeshBuildCold(benchmark::State& state) {
    const NavMeshInput in = test::big_level();
    for (auto _ : state) {
        auto mesh = NavMesh::build(in);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_NavMeshBuildCold)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuildCached(benchmark::State& state) {
    set_log_echo(false);
    testing::TempFolder folder;
    const NavMeshInput in = test::big_level();
    NavMesh::build_cached(in, folder.path());
    for (auto _ : state) {
        auto mesh = NavMesh::build_cached(in, folder.path());
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["file_kB"] =
        static_cast<double>(std::filesystem::file_size(folder.path() / NavMesh::cache_file_name(in))) / 1024.0;
    set_log_echo(true);
}
BENCHMARK(BM_NavMeshBuildCached)->Unit(benchmark::kMillisecond);

// set_destination searches the whole path at once; this is its worst case, corner to corner.
void BM_SetDestinationAcrossTheLevel(benchmark::State& state) {
    NavMesh& mesh = const_cast<NavMesh&>(big_mesh());
    NavCrowd crowd(mesh, 4);
    const NavAgentId id = crowd.add_agent({-95, 0, -95});
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(crowd.set_destination(id, flip ? Vector3{95, 0, 95} : Vector3{95, 0, -95}));
    }
}
BENCHMARK(BM_SetDestinationAcrossTheLevel)->Unit(benchmark::kMicrosecond);

void BM_FindPathAcrossTheLevel(benchmark::State& state) {
    const NavMesh& mesh = big_mesh();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.find_path({-95, 0, -95}, {95, 0, 95}));
}
BENCHMARK(BM_FindPathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

// A door's obstacle: added when it opens, removed when it closes; each rebuilds the tiles under it.
void BM_DoorObstacleOpenAndClose(benchmark::State& state) {
    auto mesh = NavMesh::build(test::big_level());
    for (auto _ : state) {
        const NavObstacleId id = mesh->add_box_obstacle({0, 1, 0}, {0.6f, 1, 0.05f}, 30);
        mesh->remove_obstacle(id);
    }
}
BENCHMARK(BM_DoorObstacleOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
