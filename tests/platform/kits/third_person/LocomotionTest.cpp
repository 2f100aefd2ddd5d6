// The heroine on her feet: moving relative to the camera, speeds and stamina, jumping, rolling,
// crouching under a ceiling, and input that is out of range.
#include <cmath>

#include "KitFixture.h"

namespace engine {
namespace {

using kit_test::KitTest;
using kit_test::RecordingCamera;
using kit_test::RecordingHud;

// Drops the vertical part so that a speed check measures motion along the ground, free of falling
// or jumping.
Vector3 flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

TEST_F(KitTest, SheRunsTheWayTheCameraLooksAndTurnsToIt) {
    floor();
    camera(90.0f);  // looking along +X
    ThirdPersonController& kit = heroine();
    stick(0.0f, 1.0f);
    seconds(1.0f);
    const Vector3 v = kit.velocity();
    EXPECT_NEAR(v.x, kit.run_speed, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    // Both vectors have length one, so a dot product above 0.99 means she faces within about 8
    // degrees of +X.
    EXPECT_GT(Vector3::dot(kit.transform().forward(), Vector3::right()), 0.99f);
    // Half way on the stick she walks.
    stick(0.0f, 0.5f);
    seconds(1.0f);
    EXPECT_NEAR(flat(kit.velocity()).magnitude(), kit.walk_speed, 0.05f);
}

TEST_F(KitTest, ACameraTriggerThatKeepsDirectionKeepsHerGoingUntilTheStickIsLetGo) {
    floor();
    RecordingCamera& cam = camera(0.0f);
    ThirdPersonController& kit = heroine();
    stick(0.0f, 1.0f);
    seconds(0.5f);
    // A trigger swings the view a quarter turn while she runs.
    kit.SetCameraStateRequest(CameraStateRequest{"Side", "", true, true, true});
    // The stick stays fully forward while the view turns to +X. A stick read against the new view
    // would send her along X, so the checks below want her speed still on Z.
    cam.transform().set_rotation(Quaternion::euler(0, 90, 0));
    seconds(0.5f);
    EXPECT_NEAR(kit.velocity().z, kit.run_speed, 0.1f);
    EXPECT_NEAR(kit.velocity().x, 0.0f, 0.1f);
    // Let go and push again: now the stick follows the new view.
    stick(0.0f, 0.0f);
    // These two frames let the kit see a centred stick. Without them the stick would go from full
    // to full and nothing would end the kept direction.
    steps(2);
    stick(0.0f, 1.0f);
    seconds(1.0f);
    EXPECT_NEAR(kit.velocity().x, kit.run_speed, 0.1f);
}

TEST_F(KitTest, MoveInputOutOfRangeIsHeldToAFullStickOrIgnored) {
    floor();
    ThirdPersonController& kit = heroine();
    // The pair (5, 5) has a length of about 7.07, so an unbounded reading would run her at seven
    // times her speed.
    stick(5.0f, 5.0f);
    seconds(1.0f);
    EXPECT_NEAR(flat(kit.velocity()).magnitude(), kit.run_speed, 0.05f);
    for (float wild : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // She is still running from the part above, so the speed check allows anything up to run
        // speed rather than asking for a stop.
        stick(wild, -wild);
        seconds(0.5f);
        EXPECT_TRUE(std::isfinite(kit.transform().position().x)) << wild;
        // A NaN speed fails here as well, because a comparison with NaN is false.
        EXPECT_LE(flat(kit.velocity()).magnitude(), kit.run_speed + 1e-3f) << wild;
    }
}

TEST_F(KitTest, LookAxesReachTheCameraHeldAndInfinitiesRefused) {
    floor();
    RecordingCamera& cam = camera();
    heroine();
    input.set_virtual_axis("Mouse X", 0.4f);
    steps();
    EXPECT_FLOAT_EQ(cam.look.x, 0.4f);
    input.set_virtual_axis("Mouse X", std::numeric_limits<float>::infinity());
    steps();
    EXPECT_TRUE(std::isfinite(cam.look.x));
    // Passes both when the kit sends a bounded value and when it leaves the last one in place, as
    // each is finite and within 20.
    EXPECT_LE(std::fabs(cam.look.x), 20.0f);
}

TEST_F(KitTest, SprintSpendsStaminaUntilNoneIsLeftThenSheRunsAndItRecovers) {
    floor();
    ThirdPersonController& kit = heroine();
    stick(0.0f, 1.0f);
    seconds(1.0f);
    kit.current_stamina = 10.0f;  // 20 physics steps of sprint at 0.5 each
    hold("LeftStickClick");
    // 0.3 s is 15 steps of 0.02 s, which cost 7.5 of the 10 stamina, so she must still be
    // sprinting.
    seconds(0.3f);
    EXPECT_TRUE(kit.is_sprinting);
    EXPECT_GT(flat(kit.velocity()).magnitude(), kit.run_speed);
    // Now 30 steps have passed, but the stamina lasted for 20, so the sprint must have ended by
    // itself with the button still down.
    seconds(0.3f);
    EXPECT_EQ(kit.current_stamina, 0.0f);
    EXPECT_FALSE(kit.is_sprinting);
    EXPECT_NEAR(flat(kit.velocity()).magnitude(), kit.run_speed, 0.2f);
    // The button stays held for about ten steps after stamina ran out, so a count of one also
    // shows that the message is not repeated each frame.
    EXPECT_EQ(w.log().count("Heroine: stamina spent"), 1);
    EXPECT_EQ(w.log().count("Heroine: Sprint finished"), 1);
    // It ran out about 0.2 s ago, within the sprint's 0.25 s recovery delay; then it fills up.
    hold("LeftStickClick", false);
    seconds(6.0f);
    // Exact equality shows that recovery stops at the maximum and does not run past it.
    EXPECT_EQ(kit.current_stamina, kit.max_stamina);
    EXPECT_TRUE(w.log().contains("Heroine: stamina recovered"));
}

struct StaminaCase {
    const char* name;
    const char* button;
    float stamina;
    bool acts;
    bool enabled = true;  // the action record's `use`
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const StaminaCase& c, std::ostream* os) { *os << c.name; }

// KitTest is a plain fixture, so the parameter interface is mixed in here to give TEST_P its
// GetParam.
class StaminaTest : public KitTest, public ::testing::WithParamInterface<StaminaCase> {};

TEST_P(StaminaTest, AJumpOrARollNeedsItsRecordSwitchedOnAndItsWholeCost) {
    const StaminaCase& c = GetParam();
    floor();
    ThirdPersonController& kit = heroine();
    kit.actionsController.Jump.use = kit.actionsController.Roll.use = c.enabled;
    steps(5);
    // Set after the settling steps, since stamina recovers over time and could otherwise climb
    // above the case's value before the press.
    kit.current_stamina = c.stamina;
    press(c.button);
    steps(5);
    // A jump shows as leaving the ground and a roll as an action in progress, so one test body
    // serves both buttons. Six frames after the press, 0.12 s, either one is still under way.
    const bool acted = !kit.is_grounded || kit.action_in_progress();
    EXPECT_EQ(acted, c.acts);
    // Works in both directions: an action that happens must cost stamina, and a refused one must
    // cost nothing. Recovery can only raise the value, so it cannot look like a cost.
    EXPECT_EQ(kit.current_stamina < c.stamina, c.acts);
}

// The switched-off cases have the same 50 stamina as the cases that succeed, so the record's
// switch is the one thing that can stop them.
INSTANTIATE_TEST_SUITE_P(Actions, StaminaTest,
                         ::testing::Values(StaminaCase{"JumpWithStamina", "X", 50.0f, true},
                                           StaminaCase{"JumpWithout", "X", 0.0f, false},
                                           StaminaCase{"JumpShortOfItsCost", "X", 29.0f, false},
                                           StaminaCase{"RollWithStamina", "B", 50.0f, true},
                                           StaminaCase{"RollWithout", "B", 0.0f, false},
                                           StaminaCase{"JumpSwitchedOff", "X", 50.0f, false, false},
                                           StaminaCase{"RollSwitchedOff", "B", 50.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, AJumpRisesByItsForceCarriesHerForwardAndLands) {
    floor();
    ThirdPersonController& kit = heroine();
    stick(0.0f, 1.0f);
    seconds(1.0f);
    const float z0 = kit.transform().position().z;
    const float speed = flat(kit.velocity()).magnitude();
    press("X");
    float top = 0.0f;
    // She may still count as grounded in the first frames, so the landing test waits until five
    // have run. The limit of 100 frames is 2 s, well over the flight of about 2 * 4 / 9.81 = 0.82
    // s.
    for (int i = 0; i < 100 && (i < 5 || !kit.is_grounded); ++i) {
        steps();
        top = std::max(top, kit.transform().position().y);
    }
    EXPECT_TRUE(kit.is_grounded);
    // jumpForce 4 m/s: about 0.8 m up; jumpForward adds 4 m/s to her run while she flies.
    EXPECT_NEAR(top, 4.0f * 4.0f / (2.0f * 9.81f), 0.1f);
    // A flight of about 0.82 s at her run speed plus 4 m/s gives the distance; the factor 0.7
    // leaves room for slower frames at take-off and landing.
    EXPECT_GT(kit.transform().position().z - z0, (speed + 4.0f) * 0.7f);
    EXPECT_EQ(w.log().count("Heroine: Jump started"), 1);
    EXPECT_EQ(w.log().count("Heroine: Jump finished"), 1);
}

struct RecoveryCase {
    const char* name;
    const char* button;
    float delay;  // the action record's recoveryDelay
};

class RecoveryTest : public KitTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveryTest, StaminaComesBackOnlyAfterTheActionsRecoveryDelay) {
    const RecoveryCase& c = GetParam();
    floor();
    ThirdPersonController& kit = heroine();
    // Both records get the delay, so the case's button decides which action is tested without a
    // branch here.
    kit.actionsController.Jump.recoveryDelay = kit.actionsController.Roll.recoveryDelay = c.delay;
    steps(5);
    press(c.button);
    const float left = kit.current_stamina;
    ASSERT_LT(left, kit.max_stamina);
    // Samples on each side of the delay: for a delay of 1 s, the first reading comes 0.9 s after
    // the press and the second at 1.3 s. The first must match exactly, so even one step of early
    // recovery fails.
    seconds(c.delay - 0.1f);
    EXPECT_EQ(kit.current_stamina, left) << "still within the delay";
    seconds(0.4f);
    EXPECT_GT(kit.current_stamina, left) << "recovering after it";
}

INSTANTIATE_TEST_SUITE_P(Actions, RecoveryTest,
                         ::testing::Values(RecoveryCase{"Jump", "X", 1.0f}, RecoveryCase{"Roll", "B", 2.0f},
                                           RecoveryCase{"LongRoll", "B", 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

class AirControlTest : public KitTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AirControlTest, TheStickSteersAJumpOnlyWithAirControl) {
    floor();
    ThirdPersonController& kit = heroine();
    kit.actionsController.Jump.jumpAirControl = GetParam();
    // Without the forward push, any sideways travel can come from the stick alone.
    kit.actionsController.Jump.jumpForward = 0.0f;
    steps(5);
    press("X");  // straight up from a stand
    steps(2);
    ASSERT_FALSE(kit.is_grounded);
    // Pushed only once she is off the ground, so that no walking speed is carried into the jump.
    stick(1.0f, 0.0f);
    // Stops on the landing frame, before walking on the floor could add to her x position.
    for (int i = 0; i < 100 && !kit.is_grounded; ++i) steps();
    stick(0.0f, 0.0f);
    EXPECT_TRUE(kit.is_grounded);
    if (GetParam())
        EXPECT_GT(kit.transform().position().x, 0.3f) << "steered to the side in the air";
    else
        EXPECT_NEAR(kit.transform().position().x, 0.0f, 0.01f) << "landed where she took off";
}

INSTANTIATE_TEST_SUITE_P(Modes, AirControlTest, ::testing::Bool());

TEST_F(KitTest, ARollCarriesHerAheadLowEnoughForACrouchAndEnds) {
    floor();
    ThirdPersonController& kit = heroine();
    auto* mover = kit.game_object().get<CharacterMover>();
    press("B");
    EXPECT_TRUE(kit.action_in_progress());
    // Checked straight after the press, so the capsule must already have shrunk within the frame
    // that starts the roll.
    EXPECT_NEAR(mover->height, kit.crouch_height, 1e-4f);
    seconds(kit.roll_time + 0.1f);
    EXPECT_FALSE(kit.action_in_progress());
    EXPECT_GT(kit.transform().position().z, 3.0f);
    // 1.75 is the standing height the fixture gives her capsule, so the roll has to put it back.
    EXPECT_NEAR(mover->height, 1.75f, 1e-4f);
    EXPECT_EQ(w.log().count("Heroine: Roll started"), 1);
    EXPECT_EQ(w.log().count("Heroine: Roll finished"), 1);
}

class CrouchTest : public KitTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CrouchTest, SheCannotStandUpUnderACeilingAndStandsOnceOutOfIt) {
    const bool press_to_crouch = GetParam();
    floor();
    // A low roof from z 1 to 5, 1.4 m above the floor.
    block("Roof", {0, 1.4f + 0.1f, 3}, {4, 0.2f, 4});
    ThirdPersonController& kit = heroine();
    kit.actionsController.Crouch.pressToCrouch = press_to_crouch;
    auto* mover = kit.game_object().get<CharacterMover>();
    if (press_to_crouch)
        press("Y");
    else
        hold("Y");
    // press() runs a frame of its own but hold() does not, so this step is what lets the held
    // button be read.
    steps();
    ASSERT_TRUE(kit.is_crouching);
    EXPECT_NEAR(mover->height, kit.crouch_height, 1e-4f);
    stick(0.0f, 1.0f);
    seconds(1.5f);  // under the roof now
    // The roof spans z 1 to 5. Staying half a metre inside each edge keeps her whole capsule,
    // radius 0.3, beneath it.
    ASSERT_GT(kit.transform().position().z, 1.5f);
    ASSERT_LT(kit.transform().position().z, 4.5f);
    stick(0.0f, 0.0f);
    steps(5);
    // Asks her to stand: a second press in one mode, letting go in the other. Her 1.75 m do not
    // fit under 1.4 m, so the request has to wait.
    if (press_to_crouch)
        press("Y");
    else
        hold("Y", false);
    steps(5);
    EXPECT_TRUE(kit.is_crouching);
    // Several frames pass under the roof after the request, yet the refusal is logged once.
    EXPECT_EQ(w.log().count("Heroine: cannot stand up here"), 1);
    // Out the other side she stands by herself.
    stick(0.0f, 1.0f);
    seconds(3.0f);
    // Past the roof's edge at z 5 by more than her radius. No button is touched on the way, so she
    // must stand up from the earlier request.
    EXPECT_GT(kit.transform().position().z, 5.5f);
    EXPECT_FALSE(kit.is_crouching);
    EXPECT_NEAR(mover->height, 1.75f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, CrouchTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "PressToCrouch" : "Hold"); });

TEST_F(KitTest, SheWalksOffALedgeFallsAndLandsBelow) {
    block("Ledge", {0, 1.0f, 0}, {4, 2, 4});  // top at 2 m, edge at z 2
    floor();
    ThirdPersonController& kit = heroine({0, 2.0f, 0});
    stick(0.0f, 1.0f);
    bool fell = false;
    for (int i = 0; i < 100; ++i) {
        steps();
        // She is grounded at both the start and the end, so the fall has to be caught frame by
        // frame.
        fell = fell || !kit.is_grounded;
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(kit.is_grounded);
    EXPECT_NEAR(kit.transform().position().y, 0.0f, 0.1f);
}

TEST_F(KitTest, TheCameraGetsTheStateSheNeeds) {
    floor();
    RecordingCamera& cam = camera();
    ThirdPersonController& kit = heroine();
    steps();
    EXPECT_EQ(cam.state, "Default");
    EXPECT_EQ(cam.target.get(), &kit.transform());
    press("Y");
    steps();
    EXPECT_EQ(cam.state, "Crouch");
    // Brings her out of the crouch, so that the next state checked comes from the request.
    press("Y");
    steps();
    // This request names a look point, so the kit must use the camera call that takes one; the
    // recorder joins the two names with a slash.
    kit.SetCameraStateRequest(CameraStateRequest{"Tunnel", "Exit", true, true, false});
    steps();
    EXPECT_EQ(cam.state, "Tunnel/Exit");
    kit.FindTargetLockOn(&w.create("Dummy").transform());  // strafing wins over the request
    steps();
    EXPECT_EQ(cam.state, "Strafing");
    EXPECT_TRUE(w.log().contains("Heroine: camera Tunnel"));
}

}  // namespace
}  // namespace engine
