// The heroine of the kit's tests: a world with physics, input and animation, a floor, and the
// heroine on her capsule (with her figure, animator and ragdoll when a test needs them), plus a
// camera and a HUD that record what the kit asks of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/AssetCatalog.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/figure/FigureModule.h"
#include "platform/kits/figure/HumanoidFigure.h"
#include "platform/kits/third_person/MeleeItems.h"
#include "platform/kits/third_person/Ragdoll.h"
#include "platform/kits/third_person/ThirdPersonCamera.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/third_person/ThirdPersonHud.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace engine::kit_test {

/// Records what the kit asks of the camera.
class RecordingCamera : public ThirdPersonCamera {
public:
    std::string state;  // the last state asked for ("Tunnel/Exit" for a state with a look point)
    int clears = 0;
    Vector2 look;
    Transform* followed = nullptr;
    std::vector<bool> lock_switches;
    std::vector<int32_t> target_changes;

    void ChangeState(const std::string& s, bool) override { state = s; }
    void ChangeState(const std::string& s, const std::string& point, bool) override { state = s + "/" + point; }
    void RotateCamera(float x, float y) override { look = {x, y}; }
    void Zoom(float) override {}
    void SetTarget(Transform* t) override { followed = t; }
    void ClearTargetLockOn() override { ++clears; }
    void UpdateLockOn(bool on) { lock_switches.push_back(on); }
    void ChangeTarget(int32_t step) { target_changes.push_back(step); }

    static void reflect(Registry<RecordingCamera>& r) {
        r.base<ThirdPersonCamera>()
            .op("UpdateLockOn", &RecordingCamera::UpdateLockOn)
            .op("ChangeTarget", &RecordingCamera::ChangeTarget);
    }
};

/// Records what the kit shows on the HUD.
class RecordingHud : public ThirdPersonHud {
public:
    std::string prompt;
    std::vector<std::string> faded;
    void EnableSprite(const std::string& text) override { prompt = text; }
    void DisableSprite() override { prompt.clear(); }
    void FadeText(const std::string& text, float, float) override { faded.push_back(text); }
    static void reflect(Registry<RecordingHud>& r) { r.base<ThirdPersonHud>(); }
};

class KitTest : public ::testing::Test {
public:
    /// One physics step per frame.
    static constexpr float step_dt = 0.02f;

    testing::TestWorld w;
    PhysicsWorld& physics = install_physics(w.world());
    Input& input = install_input(w.world());

    KitTest() {
        install_animation(w.world());
        register_figure_assets(w.assets());
        register_third_person_types();
        std::string error;
        EXPECT_TRUE(
            w.assets().load_text(R"({"Figure": {"Humanoid": {"file": "figures/humanoid.json"}}})", "kit test", error))
            << error;
    }

    BoxCollider& block(const std::string& name, const Vector3& position, const Vector3& size) {
        GameObject& o = w.create(name);
        o.transform().set_position(position);
        auto& b = o.add<BoxCollider>();
        b.size = size;
        return b;
    }
    /// A 100 x 100 floor whose top is at y = 0.
    void floor() { block("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

    /// The heroine on her capsule; `body` adds her figure, her animator and her ragdoll.
    ThirdPersonController& heroine(const Vector3& at = {}, bool body = false) {
        GameObject& o = w.create("Heroine");
        o.set_active(false);
        o.set_tag("Player");
        o.set_layer(8);
        o.transform().set_position(at);
        auto& mover = o.add<CharacterMover>();
        mover.radius = 0.3f;
        mover.height = 1.75f;
        mover.center = {0, 0.875f, 0};
        mover.step_offset = 0.35f;
        mover.skin_width = 0.03f;
        if (body) {
            o.add<HumanoidFigure>().figure = w.assets().get<Figure>("Humanoid");
            std::string error;
            auto& animator = o.add<Animator>();
            animator.controller =
                load_animator_controller(std::string(GS_SOURCE_ASSETS_DIR) + "/animators/heroine.json", &error);
            EXPECT_TRUE(animator.controller) << error;
            o.add<Ragdoll>();
        }
        auto& kit = o.add<ThirdPersonController>();
        o.set_active(true);
        return kit;
    }
    RecordingCamera& camera(float yaw = 0.0f) {
        GameObject& o = w.create("Camera");
        o.transform().set_rotation(Quaternion::euler(0, yaw, 0));
        return o.add<RecordingCamera>();
    }
    RecordingHud& hud() { return w.create("HUD").add<RecordingHud>(); }

    void steps(int n = 1) { w.step(n, step_dt); }
    void seconds(float s) { w.step(static_cast<int>(s / step_dt + 0.5f), step_dt); }
    void hold(const char* button, bool down = true) { input.set_virtual_button(button, down); }
    void press(const char* button) {
        hold(button);
        steps();
        hold(button, false);
    }
    void stick(float x, float y) {
        input.set_virtual_axis("Horizontal", x);
        input.set_virtual_axis("Vertical", y);
    }
};

}  // namespace engine::kit_test
