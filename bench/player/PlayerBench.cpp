// What the third-person heroine costs per headless frame. BM_HeroinePieces: the camera following a
// plain transform around a course of walls (eight wall rays per physics step), the lock-on holding a
// target with its aim marker, the HUD fading its message, and a footstep every third of a second
// with its sound object. BM_HeroineOnCourse: the whole heroine of the camera course as the game
// loads it (her kit controller on its mover, the animator posing her figure, her feet reporting
// steps, the camera, the lock-on, the HUD and the touch controls), running circles on the grass
// under the look input. Goal: under 0.1 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "melee/MeleeTypes.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/app/Modules.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/third_person/FootStepSurfacePlayer.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/AudioSurface.h"
#include "player/HUDController.h"
#include "player/LockOnTargetControl.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/PlayerTypes.h"
#include "player/TPCamera.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Course {
    World world;
    GameObject* heroine = nullptr;
    GameObject* leftFoot = nullptr;
    GameObject* rightFoot = nullptr;
    FootStepSurfacePlayer* steps = nullptr;
    HUDController* hud = nullptr;
    TPCamera* camera = nullptr;
    int frame = 0;

    Course() {
        set_log_echo(false);
        register_player_types();
        install_audio(world);
        install_physics(world);
        // A floor and 60 wall blocks around the circle she runs.
        box("Floor", {0, -0.5f, 0}, {80, 1, 80});
        for (int i = 0; i < 60; ++i) {
            const float a = static_cast<float>(i) * 0.1047f;
            const float r = (i % 2) ? 9.0f : 13.0f;
            box("Wall", {r * std::cos(a), 1.5f, r * std::sin(a)}, {1.0f, 3.0f, 1.0f});
        }

        heroine = &world.create_object("Heroine");
        auto surface = std::make_shared<AudioSurface>();
        auto clip = std::make_shared<AudioClip>();
        clip->length = 0.3f;
        surface->audioClips = {clip, clip, clip};
        steps = &heroine->add<FootStepSurfacePlayer>();
        steps->defaultSurface = surface;
        leftFoot = &world.create_object("LeftFoot", &heroine->transform());
        rightFoot = &world.create_object("RightFoot", &heroine->transform());

        GameObject& dummy = world.create_object("Dummy");
        dummy.set_tag("Enemy");
        dummy.transform().set_position({0, 0, 0});
        dummy.add<BoxCollider>().size = {0.6f, 1.8f, 0.6f};

        GameObject& canvasObject = world.create_object("Canvas");
        auto& canvas = canvasObject.add<Canvas>();
        GameObject& marker = world.create_object("Aim", &canvasObject.transform());
        auto& aim = marker.add<RectTransform>();
        auto& fade = world.create_object("Message", &canvasObject.transform()).add<Text>();
        hud = &canvasObject.add<HUDController>();
        hud->fadeText = fade;

        GameObject& eye = world.create_object("Camera");
        eye.add<Camera>();
        camera = &eye.add<TPCamera>();
        auto states = std::make_shared<TPCameraListData>();
        states->tpCameraStates[0].defaultDistance = 3.0f;
        camera->CameraStateList = states;
        camera->target = heroine->transform();
        auto& lockOn = eye.add<LockOnTargetControl>();
        lockOn.aimCanvas = canvas;
        lockOn.aimImage = aim;
        lockOn.range = 30.0f;
        lockOn.screenMargin = {0.0f, 0.0f};
        place(0);
        world.step_frames(2, kFrame);
        lockOn.UpdateLockOn(true);
    }

    void box(const char* name, Vector3 at, Vector3 size) {
        GameObject& o = world.create_object(name);
        o.transform().set_position(at);
        o.add<BoxCollider>().size = size;
    }

    /// She runs a circle of 11 m at 4 m/s, facing the way she runs.
    void place(int f) {
        const float a = static_cast<float>(f) * kFrame * 4.0f / 11.0f;
        heroine->transform().set_position({11.0f * std::cos(a), 0.0f, 11.0f * std::sin(a)});
        heroine->transform().set_euler_angles({0.0f, -a * 57.29578f, 0.0f});
    }

    /// One frame as the kit drives it: her move, the state request, the look input, a step.
    void frame_once() {
        ++frame;
        place(frame);
        camera->ChangeState("Default", true);
        camera->RotateCamera(0.2f, 0.0f);
        if (frame % 20 == 0)
            steps->StepOnMesh(
                FootStepObject("Stone", (frame / 20) % 2 ? leftFoot->transform() : rightFoot->transform()));
        if (frame % 300 == 0) hud->FadeText("You are Dead!", 2.0f, 0.5f);
        world.step_frame(kFrame);
    }
};

void BM_HeroinePieces(benchmark::State& state) {
    Course course;
    for (int i = 0; i < 600; ++i) course.frame_once();  // warm: sound objects come and go
    for (auto _ : state) course.frame_once();
    state.SetLabel("camera + lock-on + HUD + footsteps, per frame");
}
BENCHMARK(BM_HeroinePieces)->Unit(benchmark::kMicrosecond);

void BM_HeroineOnCourse(benchmark::State& state) {
    set_log_echo(false);
    // The game's modules the heroine's scene data names: the kits, her melee states, the player pieces.
    const std::vector<GameModule> modules = {{"kit_third_person", register_third_person_types, nullptr},
                                             {"kit_third_person_melee", register_third_person_melee_types, nullptr},
                                             {"melee_equipment", register_melee_equipment_types, nullptr},
                                             {"melee", register_melee_types, nullptr},
                                             {"player", register_player_types, install_player}};
    CommandLine cl;
    cl.headless = true;
    cl.scene = "CameraCourse";
    cl.data_dir = (std::filesystem::temp_directory_path() / "gs_bench_player").string();
    int status = 0;
    auto session = GameSession::start(cl, true, modules, status);
    if (!session) {
        state.SkipWithError("the camera course did not load");
        return;
    }
    World& world = session->world();
    GameObject* heroine = world.find("Heroine");
    Input* input = world.system<Input>();
    if (!heroine || !input) {
        state.SkipWithError("no heroine or no input on the course");
        return;
    }
    // Out on the open grass, running a circle of some 4.5 m under a steady turn of the view.
    heroine->transform().set_position({6.0f, 0.0f, 10.0f});
    input->set_virtual_axis("Vertical", 1.0f);
    input->set_virtual_axis("Mouse X", 0.3f);
    for (int i = 0; i < 600; ++i) world.step_frame(kFrame);
    for (auto _ : state) world.step_frame(kFrame);
    state.SetLabel("heroine, camera, lock-on, HUD, touch controls and footsteps, per frame");
    session->shutdown();
}
BENCHMARK(BM_HeroineOnCourse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
