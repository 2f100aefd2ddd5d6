// The third-person camera following a plain transform: set-up, state blending, look input,
// wall clearance, low ceilings, the fixed modes and lock-on aiming.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gamestate/GameConstants.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "player/CameraRig.h"

using engine::Quaternion;
using engine::Vector3;
using player_test::CameraRig;

namespace {

// Compares each axis on its own, so a failure names the component that is off.
void expect_near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// Straight behind her: no shoulder offset, 3 m back.
void straight_behind(CameraRig& rig, float distance = 3.0f) {
    // Changes the record in the rig's list, so call it before the first step, when the camera
    // takes its starting state from there.
    TPCameraState& d = rig.states->tpCameraStates[0];
    d.right = 0.0f;
    d.defaultDistance = distance;
}

}  // namespace

// The false argument builds the rig without a target. The missing targetLookAt object shows that
// set-up stopped before creating the pivot.
TEST(TPCameraSetUp, WithoutTargetTheCameraNeverMoves) {
    CameraRig rig(false);
    rig.cameraObject->transform().set_position({1.0f, 2.0f, 3.0f});
    rig.step(10);
    EXPECT_EQ(rig.w->find("targetLookAt"), nullptr);
    expect_near(rig.cameraObject->transform().position(), {1.0f, 2.0f, 3.0f});
    // A target that turns up later changes nothing: set-up happens once.
    rig.cam->target = rig.heroine->transform();
    rig.step(10);
    EXPECT_EQ(rig.w->find("targetLookAt"), nullptr);
}

TEST(TPCameraSetUp, WithoutCameraStatesItSaysSoOnceAndStaysStill) {
    CameraRig rig;
    rig.cam->CameraStateList = std::make_shared<TPCameraListData>();
    // Cleared explicitly, so the list is empty whatever records a new one starts with.
    rig.cam->CameraStateList->tpCameraStates.clear();
    rig.cameraObject->transform().set_position({1.0f, 2.0f, 3.0f});
    rig.step(5);
    // With no state to work from, each of these calls has to return without moving the camera or
    // repeating the message. The count of one at the end covers them and all ten steps.
    rig.cam->ChangeState("Crouch", true);
    rig.cam->ChangeState("Gallery", "Door", true);
    rig.cam->RotateCamera(1.0f, 1.0f);
    rig.step(5);
    expect_near(rig.cameraObject->transform().position(), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(rig.w.log().count("object \"Camera\", TPCamera.CameraStateList: no camera states"), 1);
}

TEST(TPCameraSetUp, FollowsBehindHerShoulderLookingAhead) {
    CameraRig rig;
    // Moved before the first step, so the very first pose already has to be worked out from her
    // position.
    rig.heroine->transform().set_position({2.0f, 0.0f, 0.0f});
    rig.step();
    ASSERT_NE(rig.w->find("targetLookAt"), nullptr);
    EXPECT_EQ(rig.cam->currentState.Name, "Default");
    EXPECT_EQ(rig.cam->currentStateName, "Default");
    EXPECT_FLOAT_EQ(rig.cam->distance, 1.5f);
    // 1.5 m along (0.35, 0, -1) from the pivot 1.5 m above her, looking along her forward axis.
    const Vector3 dir = Vector3{0.35f, 0.0f, -1.0f}.normalized();
    // The direction normalises to about (0.330, 0, -0.944), which puts the camera near (2.50, 1.5,
    // -1.42).
    expect_near(rig.cameraObject->transform().position(), Vector3{2.0f, 1.5f, 0.0f} + dir * 1.5f);
    expect_near(rig.cameraObject->transform().forward(), Vector3::forward());
}

// Two things happen at different speeds. The target record and the zoom change inside the call,
// while the working values move a twentieth of the remaining way per step: height from 1.5 to
// 1.45, distance from 1.5 to 1.55.
TEST(TPCameraStates, SmoothChangeSwitchesAtOnceButBlendsFivePercentPerStep) {
    CameraRig rig;
    rig.step();
    rig.cam->ChangeState("Crouch", true);
    const TPCameraState& crouch = rig.states->tpCameraStates[1];
    EXPECT_EQ(rig.cam->lerpState(), &crouch);  // the list's own record
    EXPECT_FLOAT_EQ(rig.cam->currentZoom, 2.5f);
    EXPECT_FLOAT_EQ(rig.cam->currentState.height, 1.5f);
    rig.step();
    EXPECT_FLOAT_EQ(rig.cam->currentState.height, 1.5f + (0.5f - 1.5f) * 0.05f);
    EXPECT_FLOAT_EQ(rig.cam->currentState.defaultDistance, 1.5f + (2.5f - 1.5f) * 0.05f);
    EXPECT_EQ(rig.cam->currentState.Name, "Crouch");
}

// Without smoothing the working record is overwritten inside the call, so the values are right
// before any step. The camera's actual distance follows on the next step.
TEST(TPCameraStates, ChangeWithoutSmoothingTakesTheStateAtOnce) {
    CameraRig rig;
    rig.step();
    rig.cam->ChangeState("Crouch", false);
    EXPECT_FLOAT_EQ(rig.cam->currentState.height, 0.5f);
    EXPECT_FLOAT_EQ(rig.cam->currentState.right, 0.0f);
    EXPECT_EQ(rig.cam->currentState.Name, "Crouch");
    rig.step();
    EXPECT_FLOAT_EQ(rig.cam->distance, 2.5f);
}

TEST(TPCameraStates, RequestingTheCurrentStateChangesNothing) {
    CameraRig rig;
    rig.step();
    // A marker value: switching states would overwrite the zoom, so 7 surviving proves that the
    // request was dropped.
    rig.cam->currentZoom = 7.0f;
    rig.cam->ChangeState("Default", true);
    EXPECT_FLOAT_EQ(rig.cam->currentZoom, 7.0f);
    EXPECT_TRUE(rig.cam->useSmooth);

    // The three-argument form still takes the smooth flag and searches the look points again.
    rig.cam->ChangeState("Default", "Door", false);
    EXPECT_FALSE(rig.cam->useSmooth);
    EXPECT_FLOAT_EQ(rig.cam->currentZoom, 7.0f);
    // Gallery lists Door at index 0 and Balcony at 1. Asking for Door next stays in the same
    // state, yet the index has to change, and an unknown name ends at 0.
    rig.cam->ChangeState("Gallery", "Balcony", false);
    EXPECT_EQ(rig.cam->indexLookPoint, 1);
    rig.cam->ChangeState("Gallery", "Door", false);
    EXPECT_EQ(rig.cam->indexLookPoint, 0);
    rig.cam->ChangeState("Gallery", "Nowhere", false);
    EXPECT_EQ(rig.cam->indexLookPoint, 0);
}

// Starts from Crouch so that the fall back to the first record is a visible change and not simply
// the state it was in.
TEST(TPCameraStates, UnknownStateTakesTheFirstAndIsReportedOnce) {
    CameraRig rig;
    rig.step();
    rig.cam->ChangeState("Crouch", false);
    rig.cam->ChangeState("Swimming", true);
    EXPECT_EQ(rig.cam->lerpState(), &rig.states->tpCameraStates[0]);
    EXPECT_EQ(rig.cam->currentStateName, "Default");
    rig.step();
    EXPECT_EQ(rig.cam->currentState.Name, "Default");

    // Every later request for the missing name repeats the switch, but says so only once.
    rig.cam->currentZoom = 9.0f;
    rig.cam->ChangeState("Swimming", true);
    EXPECT_FLOAT_EQ(rig.cam->currentZoom, 1.5f);
    EXPECT_EQ(rig.w.log().count("has no state \"Swimming\""), 1);
    EXPECT_TRUE(rig.w.log().contains("object \"Camera\""));
}

// The working record already bears the name Default before set-up. A check by name alone would
// take the first request as done and keep the height of 9 instead of the list's 1.2.
TEST(TPCameraStates, AWorkingRecordNamedLikeTheFirstRequestStillGetsItsState) {
    CameraRig rig;
    rig.cam->currentState = TPCameraState("Default");
    rig.cam->currentState.height = 9.0f;
    rig.states->tpCameraStates[0].height = 1.2f;
    rig.step();
    EXPECT_FLOAT_EQ(rig.cam->currentState.height, 1.2f);
}

// Angles before the call, the input given to it, and the angles expected after it, all in degrees
// except the input.
struct LookCase {
    const char* name;
    float mouseX, mouseY;
    float x, y;
    float wantX, wantY;
};

class TPCameraLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(TPCameraLook, TurnsWrapsAndClamps) {
    const LookCase& c = GetParam();
    CameraRig rig;
    // Set-up has to run first; the angles are written afterwards so that it cannot overwrite them.
    rig.step();
    rig.cam->mouseX = c.mouseX;
    rig.cam->mouseY = c.mouseY;
    rig.cam->RotateCamera(c.x, c.y);
    EXPECT_FLOAT_EQ(rig.cam->mouseX, c.wantX);
    EXPECT_FLOAT_EQ(rig.cam->mouseY, c.wantY);
}

// Added to an angle just once, NaN would stay there for good, because every later sum with it is
// NaN as well.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Yaw grows by three degrees per unit: 300 + 300 = 600 wraps to 240, and -350 - 30 = -380 wraps to
// -20. The huge input gives 3e7, which leaves 120 after whole turns. Pitch runs against the
// input's sign and stops at 80 and -40 instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Cases, TPCameraLook,
                         ::testing::Values(LookCase{"YawWrapsPast360", 300, 0, 100, 0, 240, 0},
                                           LookCase{"YawWrapsPastMinus360", -350, 0, -10, 0, -20, 0},
                                           LookCase{"PitchStopsAtTheTopLimit", 0, 0, 0, -30, 0, 80},
                                           LookCase{"PitchStopsAtTheBottomLimit", 0, 0, 0, 20, 0, -40},
                                           LookCase{"ABrokenAxisIsNoInput", 10, 5, kNaN, INFINITY, 10, 5},
                                           LookCase{"AHugeInputStillWraps", 0, 0, 1.0e7f, 0, 120, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// While locked, her heading of 45 replaces the yaw and the input of 10 adds nothing.
TEST(TPCameraLookLock, LockedCameraCopiesHerOrientation) {
    CameraRig rig;
    rig.heroine->transform().set_euler_angles({0.0f, 45.0f, 0.0f});
    rig.step();
    rig.cam->CameraLock();
    EXPECT_TRUE(GameConstants::isCamLocked);
    rig.cam->RotateCamera(10.0f, 0.0f);
    EXPECT_NEAR(rig.cam->mouseX, 45.0f, 1e-3f);
    // CameraLock toggles a global flag, so this second call also keeps the lock from leaking into
    // later tests.
    rig.cam->CameraLock();
    EXPECT_FALSE(GameConstants::isCamLocked);
}

TEST(TPCameraModes, FixedAngleIgnoresInputAndSwingsToTheStateAngle) {
    CameraRig rig;
    rig.step();
    rig.cam->mouseX = 10.0f;
    rig.cam->ChangeState("Overview", true);
    rig.cam->RotateCamera(5.0f, 5.0f);
    // Input of 5 would have moved the yaw; instead it stays at the 10 held when the state changed,
    // which is where the swing begins.
    EXPECT_FLOAT_EQ(rig.cam->mouseX, 10.0f);  // the captured present view
    // Long enough for the blend to settle. The second call again passes input, which must not
    // disturb the state's angles of 90 and 30.
    rig.step(300);
    rig.cam->RotateCamera(5.0f, 5.0f);
    EXPECT_NEAR(rig.cam->mouseX, 90.0f, 0.01f);
    EXPECT_NEAR(rig.cam->mouseY, 30.0f, 0.01f);
}

// With no look point to sit at, the camera keeps its exact pose, compared without tolerance for
// the rotation. Only the pivot goes along with her, to 1.5 m above the new position.
TEST(TPCameraModes, FixedPointWithoutPointsStaysPutWhileThePivotFollows) {
    CameraRig rig;
    rig.step();
    rig.cam->ChangeState("Bare", "Anything", true);
    const Vector3 where = rig.cameraObject->transform().position();
    const Quaternion facing = rig.cameraObject->transform().rotation();
    rig.heroine->transform().set_position({5.0f, 0.0f, 0.0f});
    rig.step(40);
    expect_near(rig.cameraObject->transform().position(), where);
    EXPECT_TRUE(rig.cameraObject->transform().rotation() == facing);
    expect_near(rig.cam->targetLookAt->position(), {5.0f, 1.5f, 0.0f});
}

// The two points differ in how they aim: Balcony brings its own rotation, while at Door the camera
// turns to look at the pivot 1.5 m above her.
TEST(TPCameraModes, FixedPointSitsAtTheNamedPoint) {
    CameraRig rig;
    rig.step();
    rig.cam->ChangeState("Gallery", "Balcony", false);
    rig.step();
    expect_near(rig.cameraObject->transform().position(), {4.0f, 5.0f, 4.0f});
    EXPECT_TRUE(rig.cameraObject->transform().rotation() == Quaternion::euler(30.0f, 200.0f, 0.0f));

    // Changes the point within the current state, with no new state request.
    rig.cam->ChangePoint("Door");
    rig.step();
    const Vector3 eye{0.0f, 3.0f, -6.0f};
    expect_near(rig.cameraObject->transform().position(), eye);
    expect_near(rig.cameraObject->transform().forward(), (Vector3{0.0f, 1.5f, 0.0f} - eye).normalized());
    // Input does not move a fixed point.
    rig.cam->RotateCamera(50.0f, 50.0f);
    rig.step();
    expect_near(rig.cameraObject->transform().position(), eye);
}

TEST(TPCameraWalls, AWallBehindHerBringsTheCameraInFrontOfItAtOnce) {
    CameraRig rig;
    straight_behind(rig);
    // Lets the distance settle at its full 3 m first, so that any shortening afterwards is the
    // wall's doing.
    rig.step(300);
    ASSERT_FLOAT_EQ(rig.cam->distance, 3.0f);

    // Its face 1 m behind the pivot; the nearest corner ray meets it a little beyond 1 m.
    engine::GameObject& wall = rig.box("Wall", {0.0f, 1.5f, -1.05f}, {6.0f, 6.0f, 0.1f});
    // A single step has to be enough. Easing inwards would leave the camera inside or behind the
    // wall for several frames.
    rig.step();
    EXPECT_GT(rig.cam->distance, 1.0f);
    EXPECT_LT(rig.cam->distance, 1.02f);
    EXPECT_GT(rig.cameraObject->transform().position().z, -1.02f);

    rig.w->destroy(wall);
    rig.step();  // the wall goes at the end of this frame
    // Read after the step in which the wall was still there, so it is the distance from which the
    // way back begins.
    float before = rig.cam->distance;
    rig.step();
    // Moving out is eased, unlike moving in: each step covers 2 * kStep of what is left to 3 m.
    EXPECT_NEAR(rig.cam->distance, before + (3.0f - before) * 2.0f * player_test::kStep, 1e-4f);
    rig.step(400);
    EXPECT_NEAR(rig.cam->distance, 3.0f, 1e-3f);
}

struct CeilingCase {
    const char* name;
    // When the cleared distance falls below this, the pivot goes down the whole way.
    float cullingMinDist;
    bool allTheWayDown;
};

class TPCameraCeiling : public ::testing::TestWithParam<CeilingCase> {};

// The ceiling's underside is at y 1.65, only 0.15 above the pivot, so rays to the upper corners of
// the view hit it although the line straight back is clear.
TEST_P(TPCameraCeiling, ALowCeilingLowersThePivotAtOnce) {
    CameraRig rig;
    straight_behind(rig);
    rig.states->tpCameraStates[0].cullingMinDist = GetParam().cullingMinDist;
    rig.step(300);
    ASSERT_FLOAT_EQ(rig.cam->targetHeight, 1.5f);

    // Just above the pivot, over her and the camera: the upper corner rays meet it.
    rig.box("Ceiling", {0.0f, 1.75f, -1.5f}, {4.0f, 0.2f, 6.0f});
    rig.step();
    const float d = rig.cam->distance;
    EXPECT_LT(d, 3.0f);
    // The pivot slides between 1.0 and 1.5, and the share depends on the distance left. For
    // example, d = 1 would give 0.7 / 0.9, about 0.78, and a height near 1.39.
    const float t = GetParam().allTheWayDown ? 0.0f : engine::mathf::clamp01((d - 0.3f) / (d - 0.1f));
    EXPECT_NEAR(rig.cam->targetHeight, 1.0f + 0.5f * t, 1e-4f);
    EXPECT_NEAR(rig.cam->cPos.y, rig.cam->targetHeight, 1e-4f);
    EXPECT_LT(rig.cameraObject->transform().position().y, 1.65f);  // under the ceiling
}

// The same scene with two minimum distances. At 0.1 there is room left behind her, so the pivot
// drops part of the way; at 2.9 the shortened distance is under the minimum and it drops to 1.0.
INSTANTIATE_TEST_SUITE_P(Cases, TPCameraCeiling,
                         ::testing::Values(CeilingCase{"PartWayWithRoomBehind", 0.1f, false},
                                           CeilingCase{"AllTheWayDownWhenCloserThanTheMinimum", 2.9f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TPCameraLockOn, AimsAtTheTargetsColliderAndTellsHer) {
    CameraRig rig;
    rig.step();
    engine::GameObject& dummy = rig.w.create("Dummy");
    dummy.transform().set_position({3.0f, 0.0f, 10.0f});
    // Lifts the collider's centre 1 m above the object's origin, so aiming at the origin would
    // give a different pitch.
    dummy.add<engine::BoxCollider>().center = {0.0f, 1.0f, 0.0f};

    rig.cam->SetTargetLockOn(dummy.transform());
    EXPECT_EQ(rig.heard->heard, std::vector<std::string>{"FindTargetLockOn Dummy"});
    rig.cam->RotateCamera(20.0f, 20.0f);
    const Vector3 eye = rig.cameraObject->transform().position();
    // The wanted angles are those of a look from the camera's present position to the collider's
    // centre (3, 1, 10). The input of 20 passed above must leave no trace in them.
    const Vector3 want = Quaternion::look_rotation(Vector3{3.0f, 1.0f, 10.0f} - eye).euler_angles();
    EXPECT_NEAR(rig.cam->mouseX, want.y, 1e-3f);
    // Euler angles run from 0 to 360, while the pitch is signed: 350 has to read as -10.
    EXPECT_NEAR(rig.cam->mouseY, want.x > 180.0f ? want.x - 360.0f : want.x, 1e-3f);

    // No lock-on control on the camera's object: clearing still tells her.
    rig.cam->ClearTargetLockOn();
    EXPECT_FALSE(rig.cam->lockTarget);
    EXPECT_EQ(rig.heard->heard.back(), "LostTargetLockOn");
}

// Without a collider there is nothing to aim at, but the lock still holds, so the input of 20 is
// ignored as well and both angles stay as set.
TEST(TPCameraLockOn, ATargetWithoutColliderLeavesTheAnglesAlone) {
    CameraRig rig;
    rig.step();
    engine::GameObject& post = rig.w.create("Post");
    post.transform().set_position({3.0f, 0.0f, 10.0f});
    rig.cam->mouseX = 12.0f;
    rig.cam->mouseY = 4.0f;
    rig.cam->SetTargetLockOn(post.transform());
    rig.cam->RotateCamera(20.0f, 20.0f);
    EXPECT_FLOAT_EQ(rig.cam->mouseX, 12.0f);
    EXPECT_FLOAT_EQ(rig.cam->mouseY, 4.0f);
}

TEST(TPCameraTargets, FollowsTheHipWhileSheIsARagdollAndHerRootAfter) {
    CameraRig rig;
    engine::GameObject& hip = rig.w.create("Hip", &rig.heroine->transform());
    // The hip is put 4 m away from her root, far more than a real body would allow, so the two
    // targets cannot be confused.
    hip.transform().set_local_position({0.0f, 0.0f, 4.0f});
    rig.step();
    rig.cam->SetTarget(&hip.transform());
    // Turns the smoothing off, so one step is enough to bring the pivot to the new target.
    rig.cam->useSmooth = false;
    rig.step();
    expect_near(rig.cam->cPos, {0.0f, 1.5f, 4.0f});
    // A null target means going back to her root, not having no target at all.
    rig.cam->SetTarget(nullptr);
    rig.step();
    expect_near(rig.cam->cPos, {0.0f, 1.5f, 0.0f});
}

TEST(TPCameraMouse, AClickIntoTheViewHoldsTheMouseUntilPauseOrTheBackButton) {
    CameraRig rig;
    engine::Input& input = engine::install_input(rig.w.world());
    auto& script = input.add_backend<engine::ScriptedInput>();
    rig.step(2);
    EXPECT_FALSE(input.cursor_locked());  // the pointer is free until she is looked round with
    // Script entries are keyed by absolute frame number, so they are counted from the present
    // frame. The two steps that follow play the press and then the release, and the lock has to
    // outlast the release.
    const int64_t now = input.frame();
    script.at(now + 1).move_mouse({640.0f, 360.0f}).press(engine::MouseButton::Left);
    script.at(now + 2).release(engine::MouseButton::Left);
    rig.step(2);
    EXPECT_TRUE(input.cursor_locked());

    // A global flag shared with other tests; it is set back a few lines below.
    GameConstants::isGamePaused = true;
    rig.step();
    EXPECT_FALSE(input.cursor_locked());
    GameConstants::isGamePaused = false;
    rig.step();
    EXPECT_FALSE(input.cursor_locked());  // back in play, it waits for the next click

    // Schedules a new click, then releases it in the same frame as Start goes down. By the end of
    // the two steps the pointer has to be free.
    script.at(input.frame() + 1).press(engine::MouseButton::Left);
    script.at(input.frame() + 2).release(engine::MouseButton::Left).press_button("Start");
    rig.step(2);
    EXPECT_FALSE(input.cursor_locked());
}

// The same click at the same spot as in the test before; the one difference is a button under the
// pointer.
TEST(TPCameraMouse, AClickOnTheHudLeavesThePointerFree) {
    CameraRig rig;
    engine::Input& input = engine::install_input(rig.w.world());
    engine::install_ui(rig.w.world());
    auto& script = input.add_backend<engine::ScriptedInput>();
    engine::GameObject& hud = rig.w.create("HUD");
    hud.add<engine::RectTransform>();
    hud.add<engine::Canvas>();
    engine::GameObject& button = rig.w.create("Button", &hud.transform());
    // Stretched over the whole canvas, so the click at (640, 360) is bound to land on it, and the
    // image gives the pointer something to hit.
    button.add<engine::RectTransform>().stretch();
    button.add<engine::Image>();
    // Gives the interface two frames to start and lay itself out before the click arrives.
    rig.step(2);
    script.at(input.frame() + 1).move_mouse({640.0f, 360.0f}).press(engine::MouseButton::Left);
    script.at(input.frame() + 2).release(engine::MouseButton::Left);
    rig.step(2);
    EXPECT_FALSE(input.cursor_locked());
}
