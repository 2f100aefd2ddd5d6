// The first-person camera: kicks spring back by frame time x 4 of what is left (x 32 in the first
// second of a level), a landing dips the weapon and brings it back, and a riding player is
// followed with the short smoothing time.
#include <gtest/gtest.h>

#include "firearms/CameraKick.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::TestWorld;

class CameraKickTest : public ::testing::Test {
protected:
    CameraKickTest() {
        engine::install_render(w.world());
        rig = &w.create("FPS Rig");
        player = &w.create("FPS Player", &rig->transform());
        walker = &player->add<engine::FPSWalkerComponent>();
        fps = &player->add<engine::FPSPlayerComponent>();
        sights = &player->add<engine::IronsightsComponent>();
        engine::GameObject& root = w.create("Camera Root");
        camera = &w.create("Main Camera", &root.transform());
        camera->set_tag(engine::Camera::main_camera_tag);
        camera->add<engine::Camera>();
        kick = &camera->add<CameraKick>();
        kick->playerObj = player;
    }

    float PitchKick() const { return 360.0f - camera->transform().local_euler_angles().x; }

    TestWorld w;
    engine::GameObject* rig = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    engine::FPSWalkerComponent* walker = nullptr;
    engine::FPSPlayerComponent* fps = nullptr;
    engine::IronsightsComponent* sights = nullptr;
    CameraKick* kick = nullptr;
};

TEST_F(CameraKickTest, KicksSpringBackFasterInTheFirstSecond) {
    const float dt = 1.0f / 64.0f;
    w.step(1, dt);
    camera->transform().set_local_euler_angles({-10.0f, 0.0f, 0.0f});
    w.step(1, dt);
    EXPECT_NEAR(PitchKick(), 10.0f * (1.0f - dt * 32.0f), 1e-3f);
    w.step_seconds(1.0f, dt);
    camera->transform().set_local_euler_angles({-10.0f, 0.0f, 0.0f});
    w.step(1, dt);
    EXPECT_NEAR(PitchKick(), 10.0f * (1.0f - dt * 4.0f), 1e-3f);
    EXPECT_FLOAT_EQ(kick->returnSpeed, 4.0f);
}

TEST_F(CameraKickTest, ALandingDipsTheWeaponAndBringsItBack) {
    const float dt = 1.0f / 64.0f;
    kick->landTime = 0.25f;
    walker->fallingDistance = 3.0f;  // in the air, long enough for any start-up dip to end
    w.step(40, dt);
    ASSERT_FALSE(kick->landState);
    walker->fallingDistance = 0.0f;
    w.step(8, dt);
    EXPECT_FLOAT_EQ(kick->landValue, -2.5f) << "20 per second over the first half";
    EXPECT_FLOAT_EQ(sights->jumpAmt, -2.5f / 96.0f);
    fps->zoomed = true;
    w.step(1, dt);
    EXPECT_FLOAT_EQ(kick->gunDown, kick->landValue / 192.0f) << "aiming moves the weapon half as much";
    w.step(7, dt);
    EXPECT_NEAR(kick->landValue, 0.0f, 1e-5f);
    w.step(1, dt);
    EXPECT_FLOAT_EQ(kick->landValue, 0.0f);
}

TEST_F(CameraKickTest, FollowsARidingPlayerWithTheShortSmoothingTime) {
    const float dt = 1.0f / 64.0f;
    w.step(2, dt);
    w.step_seconds(0.5f, dt);
    EXPECT_FLOAT_EQ(kick->lerpSpeedAmt, 0.075f) << "in its normal place";
    engine::GameObject& truck = w.create("Truck");
    player->transform().set_parent(&truck.transform());
    w.step_seconds(0.5f, dt);
    EXPECT_FLOAT_EQ(kick->lerpSpeedAmt, 0.025f);
    // Camera and its parent stand where the player is (it has not moved).
    EXPECT_NEAR((camera->transform().position() - player->transform().position()).magnitude(), 0.0f, 1e-4f);
}

}  // namespace
