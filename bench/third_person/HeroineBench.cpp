// What the heroine costs per headless frame, and what falling ragdolls cost per physics step.
//
// BM_HeroineOnHerCourse: the "ThirdPerson" course without its dummies, the heroine running in a
// wide circle (the stick held forward while the view turns): her kit on its capsule, her figure
// posed by her animator, her feet reporting steps to the surfaces, the camera following her past
// the walls, the HUD and the lock-on, and her fighting side (combo timer, equipment, melee buttons).
// Goal: under 0.1 ms per frame.
//
// BM_TwentyRagdollsFalling: twenty training dummies knocked down at once on a floor, timed per
// physics step while they fall (bodies on every bone, held by joints). Goal: under 1 ms per step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gamestate/GamestateTypes.h"
#include "melee/MeleeTypes.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/kits/third_person/Ragdoll.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/physics/BoxCollider.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/PlayerTypes.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

const std::vector<GameModule>& modules() {
    static const std::vector<GameModule> list = {
        {"kit_third_person", register_third_person_types, nullptr},
        {"kit_third_person_melee", register_third_person_melee_types, nullptr},
        {"gamestate", register_gamestate_types, nullptr},
        {"melee_equipment", register_melee_equipment_types, nullptr},
        {"melee", register_melee_types, nullptr},
        {"player", register_player_types, install_player},
    };
    return list;
}

struct Session {
    testing::TempFolder data;
    std::unique_ptr<GameSession> session;

    explicit Session(const std::string& scene) {
        set_log_echo(false);
        CommandLine cl;
        cl.headless = true;
        cl.scene = scene;
        cl.data_dir = data.path().string();
        int status = 0;
        session = GameSession::start(cl, true, modules(), status);
    }
    World& world() { return session->world(); }
};

void BM_HeroineOnHerCourse(benchmark::State& state) {
    Session s("ThirdPerson");
    if (!s.session) {
        state.SkipWithError("the ThirdPerson scene did not start");
        return;
    }
    World& world = s.world();
    for (const char* dummy : {"Dummy A", "Dummy B"})
        if (GameObject* o = world.find(dummy)) world.destroy(*o);
    // Wherever her circle takes her, there is ground under it.
    GameObject& field = world.create_object("Field");
    field.transform().set_position({0, -0.6f, 30});
    field.add<BoxCollider>().size = {400, 1, 400};
    Input* input = world.system<Input>();
    input->set_virtual_axis("Vertical", 1.0f);
    input->set_virtual_axis("Mouse X", 0.4f);
    world.step_frames(120, kFrame);  // up to speed, and past the set-up of every piece
    GameObject* heroine = world.find("Heroine");
    const Vector3 start = heroine->transform().position();
    for (auto _ : state) world.step_frame(kFrame);
    state.SetItemsProcessed(state.iterations());
    // She stays on her feet near the course (a fall through the world would time nothing).
    state.counters["metres_away"] = (heroine->transform().position() - start).magnitude();
    state.counters["height"] = heroine->transform().position().y;
}
BENCHMARK(BM_HeroineOnHerCourse)->Unit(benchmark::kMicrosecond);

void BM_TwentyRagdollsFalling(benchmark::State& state) {
    // A fresh set of dummies every 100 steps, so that every timed step is one of a fall.
    std::unique_ptr<Session> s;
    std::vector<Ragdoll*> ragdolls;
    int fallen_for = 100;
    auto knock_down = [&] {
        s = std::make_unique<Session>("Sandbox");
        World& world = s->world();
        GameObject& floor = world.create_object("Floor");
        floor.transform().set_position({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {60, 1, 60};
        std::string error;
        auto prefab = s->session->assets().prefab("RagdollDummy", error);
        ragdolls.clear();
        for (int i = 0; i < 20; ++i) {
            GameObject* d = instantiate(world, *prefab, Vector3{(i % 5) * 2.0f - 4.0f, 0.0f, (i / 5) * 2.0f},
                                        Quaternion::identity());
            ragdolls.push_back(d->get<Ragdoll>());
        }
        world.step_frames(5, 0.02f);
        for (Ragdoll* r : ragdolls) r->ActivateRagdoll();
        world.step_frames(2, 0.02f);  // the bodies are made at the first step
        fallen_for = 0;
    };
    for (auto _ : state) {
        if (fallen_for >= 100) {
            state.PauseTiming();
            knock_down();
            state.ResumeTiming();
        }
        s->world().step_frame(0.02f);  // one physics step
        ++fallen_for;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwentyRagdollsFalling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
