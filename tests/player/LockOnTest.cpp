// Lock-on from the camera's object: the candidate search, the switch, changing targets, dead
// targets, the aim marker, and the camera's part in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kits/third_person/ICharacter.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraRig.h"
#include "player/LockOnTargetControl.h"

using engine::Vector3;
using player_test::LockOnListener;

namespace {

/// A lock-on dummy with health.
class Dummy : public engine::Behaviour, public engine::ICharacter {
public:
    // Starts at full health. Setting it to 0 is how the tests kill a dummy.
    float health = 100.0f;
    bool limp = false;
    float startingHealth() const override { return 100.0f; }
    float currentHealth() const override { return health; }
    void set_currentHealth(float h) override { health = h; }
    bool ragdolled() const override { return limp; }
    void set_ragdolled(bool r) override { limp = r; }
    void EnableRagdoll() override {}
    void RagdollGettingUp() override {}
    void ResetRagdoll() override {}
    static void reflect(engine::Registry<Dummy>&) {}
};

/// A camera at the origin looking along +Z with the lock-on control, and a listener for what
/// the control tells the camera.
struct LockOnRig {
    engine::testing::TestWorld w;
    engine::GameObject* eye = nullptr;
    LockOnTargetControl* lockOn = nullptr;
    // This is the listener that records messages, not the engine::Camera on the same object.
    LockOnListener* camera = nullptr;

    LockOnRig() {
        register_player_types();
        engine::component_type<LockOnListener>();
        // The search needs physics to notice a wall between the camera and a target.
        engine::install_physics(w.world());
        eye = &w.create("Camera");
        eye->add<engine::Camera>();
        lockOn = &eye->add<LockOnTargetControl>();
        camera = &eye->add<LockOnListener>();
        lockOn->changeTargetDelay = 0.25f;
        // One frame lets the components start before the first message reaches them.
        step();
    }

    // The tag defaults to the one the search accepts, so a test names another tag just to be
    // refused. The collider is centred on the given position, so a dummy at y = 0 is level with
    // the camera.
    Dummy& dummy(const char* name, Vector3 at, const char* tag = "Enemy") {
        engine::GameObject& o = w.create(name);
        o.set_tag(tag);
        o.transform().set_position(at);
        o.add<engine::BoxCollider>().size = {0.6f, 1.8f, 0.6f};
        return o.add<Dummy>();
    }

    // The control is driven by messages to its object, not by direct calls. Required::no means a
    // message without a receiver is not an error.
    void press(bool on) { eye->send_message("UpdateLockOn", on, engine::Required::no); }
    void change(int32_t by) { eye->send_message("ChangeTarget", by, engine::Required::no); }
    // Gives a name or "none", so a failed check prints which target was held.
    std::string locked() const {
        return lockOn->currentTarget() ? lockOn->currentTarget()->game_object().name() : std::string("none");
    }
    void step(int frames = 1) { w.step(frames, player_test::kStep); }
};

}  // namespace

// Middle is 0.5 m off the view axis and the others 3 m, so it wins although Left was created
// first. The listener must hear one message for the lock and one for the release.
TEST(LockOnSwitch, PressingTwiceLocksTheMiddleTargetAndLetsGo) {
    LockOnRig rig;
    rig.dummy("Left", {-3.0f, 0.0f, 8.0f});
    rig.dummy("Middle", {0.5f, 0.0f, 8.0f});
    rig.dummy("Right", {3.0f, 0.0f, 8.0f});
    rig.press(true);
    EXPECT_EQ(rig.locked(), "Middle");
    EXPECT_TRUE(rig.lockOn->inTarget);
    rig.press(false);
    EXPECT_EQ(rig.locked(), "none");
    EXPECT_FALSE(rig.lockOn->inTarget);
    EXPECT_EQ(rig.camera->heard, (std::vector<std::string>{"SetTargetLockOn Middle", "ClearTargetLockOn"}));
}

struct SearchCase {
    const char* name;
    Vector3 at;
    const char* tag;
    // Each flag breaks one condition for an otherwise good target: its health, the line of sight
    // to it, or its being active.
    bool dead, hidden, inactive;
    bool found;
};

class LockOnSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(LockOnSearch, TakesOnlyLivingTaggedTargetsInRangeOnScreenInSight) {
    const SearchCase& c = GetParam();
    LockOnRig rig;
    Dummy& d = rig.dummy("Target", c.at, c.tag);
    if (c.dead) d.health = 0.0f;
    if (c.inactive) d.game_object().set_active(false);
    if (c.hidden) {
        engine::GameObject& wall = rig.w.create("Wall");
        // The wall stands halfway to the target. For a target at (1, 0, 8) it is centred at x = 1,
        // z = 4 and covers x from -0.5 to 2.5, and the line of sight crosses that plane at x =
        // 0.5, so it is blocked.
        wall.transform().set_position({c.at.x, 0.0f, c.at.z * 0.5f});
        wall.add<engine::BoxCollider>().size = {3.0f, 4.0f, 0.2f};
    }
    rig.press(true);
    EXPECT_EQ(rig.locked(), c.found ? "Target" : "none");
    EXPECT_EQ(rig.lockOn->inTarget, c.found);
    // Finding nothing leaves the lock off without a word to the camera.
    EXPECT_EQ(rig.camera->heard.size(), c.found ? 1u : 0u);
}

// InView is the good case, and each other row departs from it in one respect: the position, the
// tag or a single flag. A failing row therefore points to the one condition that was not applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockOnSearch,
    ::testing::Values(SearchCase{"InView", {1, 0, 8}, "Enemy", false, false, false, true},
                      SearchCase{"TooFar", {0, 0, 30}, "Enemy", false, false, false, false},
                      SearchCase{"BehindTheCamera", {0, 0, -8}, "Enemy", false, false, false, false},
                      SearchCase{"InTheScreenMargin", {7.8f, 0, 8}, "Enemy", false, false, false, false},
                      SearchCase{"NotAnEnemy", {1, 0, 8}, "Untagged", false, false, false, false},
                      SearchCase{"Dead", {1, 0, 8}, "Enemy", true, false, false, false},
                      SearchCase{"BehindAWall", {1, 0, 8}, "Enemy", false, true, false, false},
                      SearchCase{"Inactive", {1, 0, 8}, "Enemy", false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock goes from Middle to Right, then wraps to Left, then wraps back to Right. The first
// change comes straight after the press and is accepted, so locking on does not start the delay.
// The second comes at once and is dropped, and the four messages heard confirm that it told the
// camera nothing. The 15 frames have to outlast the 0.25 s delay set by the rig.
TEST(LockOnChange, StepsAlongTheRowWithWrapAroundAfterTheDelay) {
    LockOnRig rig;
    rig.dummy("Left", {-3.0f, 0.0f, 8.0f});
    rig.dummy("Middle", {0.5f, 0.0f, 8.0f});
    rig.dummy("Right", {3.0f, 0.0f, 8.0f});
    rig.press(true);
    rig.change(+1);
    EXPECT_EQ(rig.locked(), "Right");
    rig.change(+1);  // too soon
    EXPECT_EQ(rig.locked(), "Right");
    rig.step(15);
    rig.change(+1);
    EXPECT_EQ(rig.locked(), "Left");
    rig.step(15);
    rig.change(-1);
    EXPECT_EQ(rig.locked(), "Right");
    EXPECT_EQ(rig.camera->heard, (std::vector<std::string>{"SetTargetLockOn Middle", "SetTargetLockOn Right",
                                                           "SetTargetLockOn Left", "SetTargetLockOn Right"}));
}

TEST(LockOnChange, WithOneCandidateThereIsNothingToChangeTo) {
    LockOnRig rig;
    rig.dummy("Only", {0.0f, 0.0f, 8.0f});
    rig.press(true);
    rig.change(+1);
    // Waiting past the delay shows that the second attempt fails for want of another candidate,
    // not because it came too soon. The one message heard also shows that the same target is not
    // announced again.
    rig.step(20);
    rig.change(-1);
    EXPECT_EQ(rig.locked(), "Only");
    EXPECT_EQ(rig.camera->heard, std::vector<std::string>{"SetTargetLockOn Only"});
}

TEST(LockOnDeadTarget, TheLockMovesToALivingTargetInTheSameFrameOrEnds) {
    LockOnRig rig;
    Dummy& middle = rig.dummy("Middle", {0.5f, 0.0f, 8.0f});
    Dummy& right = rig.dummy("Right", {3.0f, 0.0f, 8.0f});
    rig.press(true);
    ASSERT_EQ(rig.locked(), "Middle");

    // The listener must hear the new target straight after the old one, with no clearing in
    // between, so the camera does not let go for a moment.
    middle.health = 0.0f;
    rig.step();
    EXPECT_EQ(rig.locked(), "Right");
    EXPECT_TRUE(rig.lockOn->inTarget);

    // With Middle dead and Right destroyed there is no candidate left, so this time the lock must
    // end and the camera must be told. The reference right is not valid after this.
    rig.w->destroy(right.game_object());
    rig.step(2);
    EXPECT_EQ(rig.locked(), "none");
    EXPECT_FALSE(rig.lockOn->inTarget);
    EXPECT_EQ(rig.camera->heard,
              (std::vector<std::string>{"SetTargetLockOn Middle", "SetTargetLockOn Right", "ClearTargetLockOn"}));
}

TEST(LockOnAimMarker, SitsOverTheTargetAndHidesWithoutOne) {
    LockOnRig rig;
    engine::GameObject& canvasObject = rig.w.create("HUD");
    auto& canvas = canvasObject.add<engine::Canvas>();
    canvas.scale_mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.reference_resolution = {640.0f, 360.0f};
    engine::GameObject& marker = rig.w.create("Aim", &canvasObject.transform());
    auto& rect = marker.add<engine::RectTransform>();
    // Both anchors are at the canvas corner, so anchored_position counts from there and the centre
    // of the 640 by 360 canvas reads as (320, 180).
    rect.anchor_min = rect.anchor_max = {0.0f, 0.0f};
    rig.lockOn->aimCanvas = canvas;
    rig.lockOn->aimImage = rect;
    rig.dummy("Target", {0.0f, 0.0f, 8.0f});
    // The target is in view but not locked, and the marker must be hidden after this frame all the
    // same.
    rig.step();
    EXPECT_FALSE(marker.active_self());

    rig.press(true);
    rig.step();
    EXPECT_TRUE(marker.active_self());
    // The target's centre, 0.25 m higher, straight ahead: the middle of the 640 x 360 canvas, a little up.
    EXPECT_NEAR(rect.anchored_position.x, 320.0f, 0.5f);
    // A lift of 0.25 m seen from 8 m is a slope of about 0.03, so the marker sits just a little
    // above the centre height of 180.
    EXPECT_GT(rect.anchored_position.y, 180.0f);
    EXPECT_LT(rect.anchored_position.y, 200.0f);

    // Letting go hides the marker and also puts its position back to zero, so no old place is left
    // over for the next lock.
    rig.press(false);
    rig.step();
    EXPECT_FALSE(marker.active_self());
    EXPECT_FLOAT_EQ(rect.anchored_position.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.anchored_position.y, 0.0f);
}

// Uses the full camera rig in place of the listener, so messages pass from the control to the
// camera and on to the heroine, whose side is recorded in heard.
TEST(LockOnWithCamera, TheCameraTellsHerAndItsClearingEndsTheLock) {
    player_test::CameraRig rig;
    auto& lockOn = rig.cameraObject->add<LockOnTargetControl>();
    // The control was added to an object that already existed, so it gets a frame of its own
    // before it is used.
    rig.step();
    engine::GameObject& dummy = rig.w.create("Dummy");
    dummy.set_tag("Enemy");
    dummy.transform().set_position({0.0f, 0.0f, 6.0f});
    dummy.add<engine::BoxCollider>();

    rig.cameraObject->send_message("UpdateLockOn", true, engine::Required::no);
    // The camera must hold the very transform the control found, and she must have heard of it by
    // name through the camera.
    EXPECT_TRUE(rig.cam->lockTarget == &dummy.transform());
    EXPECT_EQ(rig.heard->heard, std::vector<std::string>{"FindTargetLockOn Dummy"});

    // She dies: the kit clears the lock through the camera.
    rig.cam->ClearTargetLockOn();
    // The clearing began at the camera, so it has to travel back to the control. Otherwise the
    // control would go on holding a target that the camera had already dropped.
    EXPECT_FALSE(lockOn.inTarget);
    EXPECT_EQ(lockOn.currentTarget(), nullptr);
    EXPECT_EQ(rig.heard->heard.back(), "LostTargetLockOn");
}
