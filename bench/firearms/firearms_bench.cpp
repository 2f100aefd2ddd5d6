// What the first person costs, on the shooting range as the game loads it:
//   - a shotgun shot: 8 rays inside the spread cone, each hit processed (a damage receiver on the
//     paper target, the back wall), the kick, the muzzle flash and 8 tracers with their impact
//     marks. Goal: under 30 us. The ejected shells are left out: they are objects cloned for the
//     next frames, not part of the shot.
//   - a headless frame of the first-person player walking about with the rifle drawn (input,
//     player, walker, look, iron sights, weapon, camera kick, effects, the range around them, the
//     physics step). Goal: under 0.1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "firearms/FirearmsTypes.h"
#include "firearms/WeaponBehavior.h"
#include "platform/app/GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/FirstPersonKit.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerTypes.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Range {
    explicit Range(int weapon) {
        CommandLine cl;
        cl.headless = true;
        cl.scene = "ShootingRange";
        cl.data_dir = folder.path().string();
        // The range's own classes, and the player module whose asset kinds the catalogue holds.
        static const std::vector<GameModule> modules = {{"kit_first_person", register_first_person_types, nullptr},
                                                        {"firearms", register_firearms_types, nullptr},
                                                        {"player", register_player_types, install_player}};
        int status = 0;
        LogCapture capture;  // the range's commentary, kept out of the figures
        set_log_echo(false);
        session = GameSession::start(cl, true, modules, status);
        if (!session)
            for (const std::string& line : capture.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        if (!session) {
            set_log_echo(true);
            throw std::runtime_error("the shooting range did not load (run with the log: see above)");
        }
        World& w = session->world();
        w.step_frames(60, kFrame);
        GameObject* holder = w.find("Weapon Holder");
        list = holder ? holder->get<PlayerWeaponsComponent>() : nullptr;
        if (!list) throw std::runtime_error("no weapon list on the range");
        list->SelectWeapon(weapon);
        w.step_frames(150, kFrame);  // past the draw and the level's first seconds
        gun = dynamic_cast<WeaponBehavior*>(list->CurrentWeaponBehaviorComponent.get());
        if (!gun) throw std::runtime_error("the weapon was not drawn");
    }
    ~Range() {
        session->shutdown();
        set_log_echo(true);
    }

    testing::TempFolder folder;
    std::unique_ptr<GameSession> session;
    PlayerWeaponsComponent* list = nullptr;
    WeaponBehavior* gun = nullptr;
};

void BM_ShotgunShot(benchmark::State& state) {
    Range range(3);
    WeaponBehavior& gun = *range.gun;
    gun.shellTemplateRB = nullptr;
    GameObject* target = range.session->world().find("Paper Target 1");
    CharacterDamage* sheet = target ? target->get<CharacterDamage>() : nullptr;
    if (!sheet || gun.projectileCount != 8) throw std::runtime_error("not the range's shotgun and target");
    Transform& camera = *gun.mainCamTransform;
    const Quaternion rest = camera.local_rotation();
    int hits = 0;
    World& w = range.session->world();
    for (auto _ : state) {
        // A frame between shots, as in play: sounds and finished routines are cleared away there.
        state.PauseTiming();
        w.step_frame(kFrame);
        camera.set_local_rotation(rest);
        gun.bulletsLeft = gun.bulletsPerClip;
        gun.shootStartTime = -100.0f;
        sheet->hitPoints = 1e9f;  // it stands for every shot
        state.ResumeTiming();
        gun.Fire();
        hits += gun.hitCount;
    }
    state.counters["hits/shot"] = benchmark::Counter(hits / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShotgunShot)->Unit(benchmark::kMicrosecond);

void BM_FirstPersonFrame(benchmark::State& state) {
    Range range(5);
    World& w = range.session->world();
    Input* input = w.system<Input>();
    int frame = 0;
    for (auto _ : state) {
        // Strafing back and forth while looking around, the way a player crosses the range.
        if (frame % 120 == 0) input->set_virtual_axis("Horizontal", (frame / 120) % 2 ? -1.0f : 1.0f);
        input->add_virtual_axis_delta("Mouse X", frame % 240 < 120 ? 0.5f : -0.5f);
        w.step_frame(kFrame);
        ++frame;
    }
}
BENCHMARK(BM_FirstPersonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// One ray across the range from the player's eye: the yardstick the shot's figure reads against.
void BM_Ray(benchmark::State& state) {
    Range range(3);
    WeaponBehavior& gun = *range.gun;
    PhysicsWorld* p = range.session->world().system<PhysicsWorld>();
    const Vector3 o = gun.mainCamTransform->position();
    const Vector3 d = gun.mainCamTransform->forward();
    for (auto _ : state) benchmark::DoNotOptimize(p->raycast(o, d));
}
BENCHMARK(BM_Ray)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
