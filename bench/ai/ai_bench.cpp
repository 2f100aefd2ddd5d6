// What a level full of stealth guards costs: the "StealthYard" as the game loads it, its own guards
// and soldiers taken out, and N guards from the Guard prefab placed on a 200 m field beside it, each
// walking a loop of two waypoints (navigation agents, the sight test every frame, the animator posing
// the figure and moving it by its root motion, the shooting beat). The heroine stands in the yard, far
// from all of them: no guard has her in view. Goal: 440 guards under 3 ms per headless frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "ai/DoneEnemyAI.h"
#include "ai/DoneEnemySight.h"
#include "game/GameModules.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    explicit Level(int guards) {
        set_log_echo(false);
        CommandLine cl;
        cl.headless = true;
        cl.scene = "StealthYard";
        cl.data_dir = data.path().string();
        int status = 0;
        session = GameSession::start(cl, true, game_modules(), status);
        if (!session) throw std::runtime_error("the StealthYard scene did not start");
        World& w = session->world();
        for (DoneEnemyAI* g : w.find_objects_of_type<DoneEnemyAI>()) w.destroy(g->game_object());
        for (AI* s : w.find_objects_of_type<AI>()) w.destroy(s->game_object());
        w.step_frame(kFrame);

        // The field beside the yard, and the navigation mesh over it.
        GameObject& field = w.create_object("Field");
        field.transform().set_position({0, -0.1f, 140});
        field.add<BoxCollider>().size = {200, 0.2f, 200};
        field.add<NavMeshStatic>();
        if (auto* nav = w.system<NavigationSystem>()) nav->rebuild();

        std::string error;
        auto* catalog = w.system<AssetCatalog>();
        auto prefab = catalog ? catalog->prefab("Guard", error) : nullptr;
        if (!prefab) throw std::runtime_error("no Guard prefab: " + error);
        const int columns = 22;
        for (int i = 0; i < guards; ++i) {
            const float x = -92.0f + 8.5f * static_cast<float>(i % columns);
            const float z = 50.0f + 8.5f * static_cast<float>(i / columns);
            GameObject& a = w.create_object("Waypoint");
            a.transform().set_position({x, 0, z});
            GameObject& b = w.create_object("Waypoint");
            b.transform().set_position({x + 3.0f, 0, z + 2.0f});
            World::CreationBatch batch(w);
            GameObject* g = instantiate(w, *prefab, {x, 0, z}, Quaternion::identity());
            if (!g) continue;
            g->set_name("Guard " + std::to_string(i + 1));
            auto* ai = g->get<DoneEnemyAI>();
            ai->ID = 1000 + i;
            ai->patrolWayPoints = {Ref<Transform>(a.transform()), Ref<Transform>(b.transform())};
        }
        w.step_frames(120, kFrame);  // on their way
        count = static_cast<int>(w.find_objects_of_type<DoneEnemyAI>().size());
    }
    ~Level() {
        if (session) session->shutdown();
        set_log_echo(true);
    }

    testing::TempFolder data;
    std::unique_ptr<GameSession> session;
    int count = 0;
};

void BM_StealthGuardsFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    World& w = level.session->world();
    for (auto _ : state) w.step_frame(kFrame);
    // Proof that they are at work: the guards that have moved on to their second waypoint, and that
    // none has seen her.
    int onward = 0, seeing = 0;
    for (DoneEnemyAI* g : w.find_objects_of_type<DoneEnemyAI>()) {
        if (g->wayPointIndex != 0) ++onward;
        if (g->enemySight && g->enemySight->playerInSight) ++seeing;
    }
    state.counters["guards"] = level.count;
    state.counters["onward"] = onward;
    state.counters["seeing"] = seeing;
}
BENCHMARK(BM_StealthGuardsFrame)->Arg(55)->Arg(440)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
