// What a melee fight costs: the arena as the game loads it, with thirty brawlers from the
// MeleeEnemy prefab chasing the heroine and fighting her (their navigation agents, path movers,
// animators posing their figures in the physics steps, striking and hurt volumes on the bones,
// health bars) while she fights back. Goal: a whole headless frame under 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamestate/GamestateTypes.h"
#include "melee/BrawlEnemyScripts.h"
#include "melee/BrawlPlayerScripts.h"
#include "melee/MeleeTypes.h"
#include "platform/app/GameSession.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/kits/waypoints/WaypointsKit.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/PlayerTypes.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEverywhere = 40.0f;  // a detection range that takes in the whole ring

struct Arena {
    explicit Arena(int brawlers) {
        CommandLine cl;
        cl.headless = true;
        cl.scene = "MeleeArena";
        cl.data_dir = folder.path().string();
        static const std::vector<GameModule> modules = {
            {"kit_third_person", register_third_person_types, nullptr},
            {"kit_third_person_melee", register_third_person_melee_types, nullptr},
            {"kit_waypoints", register_waypoint_types, nullptr},
            {"gamestate", register_gamestate_types, nullptr},
            {"player", register_player_types, install_player},
            {"melee_equipment", register_melee_equipment_types, nullptr},
            {"melee", register_melee_types, nullptr}};
        int status = 0;
        LogCapture capture;  // the fight's commentary, kept out of the figures
        set_log_echo(false);
        session = GameSession::start(cl, true, modules, status);
        if (!session) {
            for (const std::string& line : capture.lines()) std::fprintf(stderr, "%s\n", line.c_str());
            set_log_echo(true);
            throw std::runtime_error("the arena did not load (see the log above)");
        }
        World& w = session->world();
        GameObject* h = w.find("Heroine");
        heroine = h ? h->get<BrawlPlayerScripts>() : nullptr;
        auto* catalog = w.system<AssetCatalog>();
        std::string error;
        auto prefab = catalog ? catalog->prefab("MeleeEnemy", error) : nullptr;
        if (!heroine || !prefab) throw std::runtime_error("no heroine or no MeleeEnemy prefab");
        heroine->health = 1000000;  // she stands through the whole measurement

        // The ring's three come for her at once, and the rest from the prefab round her.
        std::vector<BrawlEnemyScripts*> enemies = w.find_objects_of_type<BrawlEnemyScripts>();
        for (int i = static_cast<int>(enemies.size()); i < brawlers; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(brawlers);
            const float r = 3.0f + static_cast<float>(i % 4);
            const Vector3 at{r * std::sin(a), 0.0f, r * std::cos(a)};
            GameObject* e = instantiate(w, *prefab, at, Quaternion::euler(0, a * 57.29578f + 180.0f, 0));
            if (auto* f = e ? e->get<BrawlEnemyScripts>() : nullptr) {
                f->player = h;
                enemies.push_back(f);
            }
        }
        for (BrawlEnemyScripts* e : enemies) {
            e->playerDetectionRange = kEverywhere;
            e->enemyHealth = 1000000;
        }
        count = static_cast<int>(enemies.size());
        w.step_frames(240, kFrame);  // they gather round her and the fight is on
    }
    ~Arena() {
        session->shutdown();
        set_log_echo(true);
    }

    testing::TempFolder folder;
    std::unique_ptr<GameSession> session;
    BrawlPlayerScripts* heroine = nullptr;
    int count = 0;
};

void BM_MeleeFightFrame(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    World& w = arena.session->world();
    const int32_t before = arena.heroine->health;
    int frame = 0;
    for (auto _ : state) {
        // A three-blow combo every three seconds; between them the brawlers have their turn (they
        // hold back while she attacks).
        const int beat = frame % 180;
        if (beat == 0 || beat == 24 || beat == 48) arena.heroine->AttackPressEvent();
        w.step_frame(kFrame);
        ++frame;
    }
    state.counters["brawlers"] = arena.count;
    // Proof that it is a fight: the blows that land on her per second of game time.
    const double seconds = frame * static_cast<double>(kFrame);
    state.counters["blows/s"] = (before - arena.heroine->health) / 10.0 / seconds;
}
BENCHMARK(BM_MeleeFightFrame)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
