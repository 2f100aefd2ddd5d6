// The camera course as the game loads it: the kit's heroine drives the real camera and HUD.
#include <gtest/gtest.h>

#include <memory>

#include "melee/MeleeTypes.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/HUDController.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/PlayerTypes.h"
#include "player/TPCamera.h"
#include "support/TempFolder.h"

namespace {

constexpr float kStep = 0.02f;

// Members are destroyed in reverse order, so the session ends while its data folder and the log
// capture still exist. The capture also comes first, before the session starts, so it covers
// loading the scene.
struct Course {
    engine::LogCapture log;
    engine::testing::TempFolder data;
    std::unique_ptr<engine::GameSession> session;

    Course() {
        // Each entry holds a name, a function that registers types and an optional install
        // function, which only the player module has.
        const std::vector<engine::GameModule> modules = {
            {"kit_third_person", engine::register_third_person_types, nullptr},
            {"kit_third_person_melee", engine::register_third_person_melee_types, nullptr},
            {"melee_equipment", register_melee_equipment_types, nullptr},
            {"melee", register_melee_types, nullptr},
            {"player", register_player_types, install_player}};
        engine::CommandLine cl;
        cl.headless = true;
        cl.scene = "CameraCourse";
        cl.data_dir = data.path().string();
        int status = 0;
        // The result may be null, which is why the test checks the session before it steps the
        // world.
        session = engine::GameSession::start(cl, true, modules, status);
    }
    engine::World& world() { return session->world(); }
    void step(int n = 1) { world().step_frames(n, kStep); }
};

}  // namespace

TEST(CameraCourse, TheKitFeedsTheCameraAndTheHudShowsHerHitsAndHerDeath) {
    Course c;
    ASSERT_TRUE(c.session);
    // Ten frames, 0.2 s, pass before the heroine, camera and HUD are looked up.
    c.step(10);
    engine::GameObject* heroine = c.world().find("Heroine");
    TPCamera* camera = TPCamera::instance(c.world());
    HUDController* hud = HUDController::instance(c.world());
    ASSERT_TRUE(heroine && camera && hud);
    // Asserted because the lines below dereference these pointers; a missing one ends the test
    // here.
    ASSERT_TRUE(hud->healthSlider && hud->damageImage && hud->fadeText);
    // The kit pointed the camera at her with her hips' height as the pivot offset.
    EXPECT_TRUE(camera->target == &heroine->transform());
    EXPECT_GT(camera->offSetPlayerPivot, 0.5f);
    EXPECT_EQ(camera->currentStateName, "Default");

    // Mouse look turns the camera round her.
    engine::Input& input = *c.world().system<engine::Input>();
    // The axis keeps its value from frame to frame, so it is held for 20 frames and then set back
    // to zero to stop the turning.
    input.set_virtual_axis("Mouse X", 1.0f);
    c.step(20);
    input.set_virtual_axis("Mouse X", 0.0f);
    EXPECT_GT(camera->mouseX, 30.0f);

    heroine->send_message("TakeDamage", engine::Damage(30, false, false, nullptr, engine::Damage::low),
                          engine::Required::yes);
    c.step();
    // A hit of 30 leaves 70, so she starts with 100.
    EXPECT_FLOAT_EQ(hud->healthSlider->value, 70.0f);
    // One frame after the hit the flash is still at its full strength; the 60 frames that follow,
    // 1.2 s, must fade it out almost completely.
    EXPECT_FLOAT_EQ(hud->damageImage->color.a, hud->flashColour.a);
    c.step(60);
    EXPECT_LT(hud->damageImage->color.a, 0.01f);

    // 80 is more than the 70 she has left, so this hit kills her.
    heroine->send_message("TakeDamage", engine::Damage(80, false, false, nullptr, engine::Damage::low),
                          engine::Required::yes);
    // No frame has run since the message, so the text must be set while the damage is being
    // handled. Only its fade-in needs time.
    EXPECT_EQ(hud->fadeText->text, "You are Dead!");
    c.step(30);  // 0.6 s: the half-second fade-in is over
    EXPECT_FLOAT_EQ(hud->fadeText->color.a, 1.0f);
    // Covers the whole run, so an error logged while loading fails the test as well.
    EXPECT_TRUE(c.log.lines(engine::LogLevel::error).empty());
}
