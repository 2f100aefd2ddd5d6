// The first-person body and view: walking and sprinting on the mover, crouching that cannot stand
// up under a ceiling, a jump that leaves the ground and lands, aiming that narrows the view, and
// view climb worked off by the look, which takes the mouse for looking round.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/MouseLookComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Plays a first-person rig through virtual buttons and axes and checks what its body, sights and
// look do with them. The fixture installs physics, rendering and input, wires player, look, camera
// and rifle together while the rig is inactive, then switches it on and lets it settle. Each test
// sets input, lets time pass in fixed frames of 0.02 s and reads the components' public state or
// the transforms. Virtual input stays as set until it is changed, so a button has to be released
// by hand.
constexpr float kFrame = 1.0f / 50.0f;

class WalkerTest : public ::testing::Test {
protected:
    WalkerTest() {
        install_physics(w.world());
        install_render(w.world());
        input = &install_input(w.world());
        GameObject& ground = w.create("Ground");
        // The box is 1 m high and centred at -0.5, which puts the floor at y = 0.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add<BoxCollider>().size = {60, 1, 60};
        GameObject& rig = w.create("Rig");
        // The components refer to each other, so the rig stays inactive until every reference
        // below is set and they all start on a complete rig.
        rig.set_active(false);
        player = &w.create("Player", &rig.transform());
        // The player's origin stands 0.95 above the floor; the crouch and jump tests measure from
        // this height.
        player->transform().set_position({0, 0.95f, 0});
        CharacterMover& mover = player->add<CharacterMover>();
        mover.radius = 0.4f;
        player->add<InputComponent>();
        fps = &player->add<FPSPlayerComponent>();
        walker = &player->add<FPSWalkerComponent>();
        sights = &player->add<IronsightsComponent>();
        GameObject& root = w.create("Camera Root", &rig.transform());
        look = &root.add<MouseLookComponent>();
        look->playerObj = player;
        // No smoothing, so the view angles can be compared with the recoil that was put in.
        look->smoothTime = 0.0f;
        GameObject& camera = w.create("Camera", &root.transform());
        camera.set_tag(Camera::main_camera_tag);
        cam = &camera.add<Camera>();
        GameObject& holder = w.create("Holder", &camera.transform());
        weapons = &holder.add<PlayerWeaponsComponent>();
        weapon = &w.create("Rifle", &holder.transform()).add<FPSWeapon>();
        weapon->haveWeapon = true;
        // The field of view that aiming has to reach in the test of the sights.
        weapon->zoomFOV = 30.0f;
        fps->cameraObj = &camera;
        fps->PlayerWeaponsComponent = weapons;
        fps->MouseLookComponent = look;
        sights->camera = cam;
        rig.set_active(true);
        // Without this the tests would start before the mover has found the ground, and the first
        // one asserts that it is grounded.
        w.step_seconds(0.5f, kFrame);  // settled on the ground
    }
    float Z() const { return player->transform().position().z; }
    void Seconds(float s) { w.step_seconds(s, kFrame); }

    TestWorld w;
    Input* input = nullptr;
    GameObject* player = nullptr;
    FPSPlayerComponent* fps = nullptr;
    FPSWalkerComponent* walker = nullptr;
    IronsightsComponent* sights = nullptr;
    MouseLookComponent* look = nullptr;
    Camera* cam = nullptr;
    PlayerWeaponsComponent* weapons = nullptr;
    FPSWeapon* weapon = nullptr;
};

TEST_F(WalkerTest, SprintingIsFasterThanWalkingAndOnlyForwards) {
    ASSERT_TRUE(walker->grounded);
    input->set_virtual_axis("Vertical", 1.0f);
    const float start = Z();
    Seconds(1.0f);
    const float walked = Z() - start;
    // Over exactly one second the distance covered equals the mean speed, so it can be compared
    // with walkSpeed as it is.
    EXPECT_NEAR(walked, walker->walkSpeed, 0.3f);
    EXPECT_FALSE(walker->sprintActive);
    input->set_virtual_button("Sprint", true);
    // Measured afresh from here, so the walked stretch does not count towards the sprint.
    const float mid = Z();
    Seconds(1.0f);
    EXPECT_TRUE(walker->sprintActive);
    EXPECT_TRUE(walker->canRun);
    EXPECT_NEAR(Z() - mid, walker->sprintSpeed, 0.4f);
    input->set_virtual_axis("Vertical", -1.0f);  // backwards: no sprint
    Seconds(0.2f);
    EXPECT_FALSE(walker->sprintActive);
}

TEST_F(WalkerTest, CrouchingCannotStandUpUnderACeiling) {
    // Crouch is a toggle: the press changes the stance and the release leaves it, so each change
    // below is a press, five frames and a release.
    input->set_virtual_button("Crouch", true);
    Seconds(0.1f);
    input->set_virtual_button("Crouch", false);
    ASSERT_TRUE(walker->crouched);
    // The origin drops by 0.35, from 0.95 to 0.60, because the body shortens towards the feet and
    // not towards its middle.
    EXPECT_NEAR(player->transform().position().y, 0.95f - 0.35f, 0.05f) << "the feet stay on the floor";
    GameObject& ceiling = w.create("Ceiling");
    // The slab is 0.2 thick and centred at 1.5, so its underside hangs at 1.4: room to crouch but
    // not to stand.
    ceiling.transform().set_position({0, 1.5f, 0});
    ceiling.add<BoxCollider>().size = {4, 0.2f, 4};
    Seconds(0.1f);
    // This press asks to stand up; the ceiling refuses it and the player stays crouched.
    input->set_virtual_button("Crouch", true);
    Seconds(0.1f);
    input->set_virtual_button("Crouch", false);
    EXPECT_TRUE(walker->crouched) << "no room to stand";
    // The frames after the removal let the ceiling go from the physics world before the next press
    // asks for room again.
    w->destroy(ceiling);
    Seconds(0.1f);
    input->set_virtual_button("Crouch", true);
    Seconds(0.1f);
    EXPECT_FALSE(walker->crouched);
}

TEST_F(WalkerTest, AJumpLeavesTheGroundAndLands) {
    input->set_virtual_button("Jump", true);
    Seconds(0.1f);
    // Released early in the flight, so the button is no longer down when the player lands.
    input->set_virtual_button("Jump", false);
    EXPECT_TRUE(walker->jumping);
    EXPECT_FALSE(walker->grounded);
    // Standing height is 0.95, so more than 1.0 means the body has really risen.
    EXPECT_GT(player->transform().position().y, 1.0f);
    Seconds(1.5f);
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->jumping);
    EXPECT_FLOAT_EQ(walker->fallingDistance, 0.0f);
    EXPECT_NEAR(player->transform().position().y, 0.95f, 0.1f);
}

TEST_F(WalkerTest, AimingNarrowsTheViewExceptWhileReloadingOrSprinting) {
    input->set_virtual_button("Fire2", true);
    // The view narrows gradually, so it gets a second to come within half a degree of the rifle's
    // 30.
    Seconds(1.0f);
    EXPECT_TRUE(fps->zoomed);
    EXPECT_NEAR(cam->field_of_view, 30.0f, 0.5f);
    // Fire2 stays down through the whole test, so each loss of the zoom comes from the condition
    // changed just before it.
    sights->reloading = true;
    Seconds(0.1f);
    EXPECT_FALSE(fps->zoomed);
    sights->reloading = false;
    input->set_virtual_axis("Vertical", 1.0f);
    input->set_virtual_button("Sprint", true);
    Seconds(0.2f);
    EXPECT_FALSE(fps->zoomed) << "sprinting is winding down instead";
    // Reloading and sprinting are both over by the last check, which leaves canZoom as the one
    // thing that holds the aim back.
    weapon->canZoom = false;
    input->set_virtual_button("Sprint", false);
    input->set_virtual_axis("Vertical", 0.0f);
    Seconds(1.0f);
    EXPECT_FALSE(fps->zoomed);
    EXPECT_NEAR(cam->field_of_view, sights->defaultFov, 0.5f);
}

TEST_F(WalkerTest, ViewClimbIsWorkedOffIntoTheView) {
    // The recoil fields hold climb still to be applied. As it is worked off, the same amount moves
    // into the rotation: 4 up goes to rotationY and -2 sideways to rotationX, and both recoils end
    // at 0.
    look->recoilY = 4.0f;
    look->recoilX = -2.0f;
    Seconds(1.0f);
    EXPECT_NEAR(look->recoilY, 0.0f, 1e-3f);
    EXPECT_NEAR(look->rotationY, 4.0f, 1e-2f) << "the view stays where it climbed to";
    EXPECT_NEAR(look->rotationX, -2.0f, 1e-2f);
    // The yaw of -2 reads as 358, since the angle is given within a full turn.
    EXPECT_NEAR(player->transform().euler_angles().y, 358.0f, 1e-2f) << "the body turns with the view";
}

TEST_F(WalkerTest, TheLookTakesTheMouseOnAClickAndADeadPlayerGivesItBack) {
    auto& script = input->add_backend<ScriptedInput>();
    // Script entries are keyed by frame number, so they are set for coming frames before time
    // moves on: press in the next frame, release in the one after, and two frames are stepped.
    script.at(input->frame() + 1).move_mouse({640, 360}).press(MouseButton::Left);
    script.at(input->frame() + 2).release(MouseButton::Left);
    Seconds(2 * kFrame);
    EXPECT_TRUE(input->cursor_locked());
    fps->dead = true;
    Seconds(kFrame);
    EXPECT_FALSE(input->cursor_locked()) << "a dead player looks nowhere";
    fps->dead = false;
    script.at(input->frame() + 1).press(MouseButton::Left);
    Seconds(kFrame);
    // An assertion, because the last check would hold without meaning anything if the mouse had
    // not been taken again.
    ASSERT_TRUE(input->cursor_locked());
    look->set_enabled(false);
    EXPECT_FALSE(input->cursor_locked()) << "a view switch that turns the look off gives the mouse back";
}

}  // namespace
}  // namespace engine
