// What the third-person player's game pieces cost per headless frame: the camera following her
// around a course of walls (eight wall rays per physics step), the lock-on holding a target with
// its aim marker, the HUD fading its message, and a footstep every third of a second with its
// sound object. Goal: these, with the kit's animator, under 0.1 ms per frame for one heroine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/FootStepSurfacePlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/AudioSurface.h"
#include "player/HUDController.h"
#include "player/LockOnTargetControl.h"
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

}  // namespace

BENCHMARK_MAIN();
