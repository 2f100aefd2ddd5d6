// The heroine's actions: action triggers (climb up, jump over), the neck snap, lock-on and its
// messages, melee item pick-ups, and the attack button.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "KitFixture.h"
#include "platform/kits/third_person/INeckSnapTarget.h"
#include "platform/kits/third_person/MeleeCombat.h"
#include "platform/kits/third_person/TriggerAction.h"

namespace engine {
namespace {

using kit_test::KitTest;
using kit_test::RecordingCamera;
using kit_test::RecordingHud;

/// A ledge 1 m high from z 3 on, with a climb trigger in front of it whose target is on top.
struct Ledge {
    GameObject* trigger = nullptr;
    // Where a climb is to put her; with a TriggerAction present it is also the action's target.
    Transform* top = nullptr;
};

class ActionsTest : public KitTest {
protected:
    // The block is 6 deep and centred at z 6, so its front face is at z 3. Without with_action the
    // trigger has its tag and volume but no TriggerAction, which is the case the missing component
    // test needs.
    Ledge ledge(const char* tag = "ClimbUp", bool with_action = true) {
        block("Ledge", {0, 0.5f, 6}, {4, 1, 6});
        GameObject& top = w.create("Ledge Top");
        // 0.6 behind the front edge and level with the top, so she ends with ground under her
        // feet.
        top.transform().set_position({0, 1.0f, 3.6f});
        GameObject& t = w.create("Climb Trigger");
        t.set_tag(tag);
        t.transform().set_position({0, 1.0f, 1.6f});
        auto& volume = t.add<BoxCollider>();
        // Centred at z 1.6 and 1.4 deep, the volume covers z 0.9 to 2.3, so a heroine placed at z
        // 1 starts inside it.
        volume.size = {2, 2, 1.4f};
        volume.is_trigger = true;
        if (with_action) {
            auto& a = t.add<TriggerAction>();
            a.message = "Climb";
            a.target = &top.transform();
        }
        return {&t, &top.transform()};
    }
};

TEST_F(ActionsTest, FacingAClimbTriggerShowsItsPromptAndTheButtonTakesHerOnTop) {
    floor();
    RecordingHud& screen = hud();
    Ledge l = ledge();
    ThirdPersonController& kit = heroine({0, 0, 1.0f});
    // A few steps let the physics report the trigger before the prompt is read.
    steps(5);
    EXPECT_EQ(screen.prompt, "Climb");
    press("A");
    EXPECT_TRUE(kit.action_in_progress());
    // The prompt is taken down as soon as the action starts, not when it ends.
    EXPECT_EQ(screen.prompt, "");
    // The climb lasts climb_time; the extra 0.1 s covers the step in which it finishes.
    seconds(kit.climb_time + 0.1f);
    EXPECT_FALSE(kit.action_in_progress());
    EXPECT_NEAR(Vector3::distance(kit.transform().position(), l.top->position()), 0.0f, 0.05f);
    EXPECT_EQ(w.log().count("Heroine: Climb started"), 1);
    EXPECT_EQ(w.log().count("Heroine: Climb finished"), 1);
    // On top she stands on the ledge.
    seconds(0.5f);
    // The climb sets her position itself, so this checks that ordinary grounding takes over again
    // on the ledge.
    EXPECT_TRUE(kit.is_grounded);
    EXPECT_NEAR(kit.transform().position().y, 1.0f, 0.05f);
}

TEST_F(ActionsTest, TurnedAwayFromTheTriggerThereIsNoPromptAndNoAction) {
    floor();
    RecordingHud& screen = hud();
    ledge();
    ThirdPersonController& kit = heroine({0, 0, 1.0f});
    // She is still inside the volume at z 1; only her facing has changed, so position alone must
    // not be enough.
    kit.transform().set_rotation(Quaternion::euler(0, 180, 0));
    steps(5);
    EXPECT_EQ(screen.prompt, "");
    press("A");
    EXPECT_FALSE(kit.action_in_progress());
}

TEST_F(ActionsTest, ATriggerWithoutTriggerActionIsReportedOnce) {
    floor();
    ledge("JumpOver", false);
    ThirdPersonController& kit = heroine({0, 0, 1.0f});
    steps(5);
    kit.transform().set_position({0, 0, -3.0f});  // out, and in again
    steps(3);
    kit.transform().set_position({0, 0, 1.0f});
    steps(3);
    // Entering the volume a second time must not log again. The text holds the object's name,
    // Climb Trigger, run together with the word Object.
    EXPECT_EQ(w.log().count("Missing TriggerAction Component on Climb TriggerObject"), 1);
    press("A");
    EXPECT_FALSE(kit.action_in_progress());
}

/// A guard with a "SnapNeck" volume on a child, counting the snaps it is given.
class Guard : public Behaviour, public INeckSnapTarget {
public:
    int snaps = 0;
    void TakeDamageNeck() override { ++snaps; }
    // No op is registered, so the snap has to arrive through the INeckSnapTarget interface and not
    // as a named message.
    static void reflect(Registry<Guard>&) {}
};

TEST_F(ActionsTest, TheNeckSnapCallsTheGuardInItsWindowWithoutGravity) {
    floor();
    GameObject& guard = w.create("Guard");
    guard.transform().set_position({0, 0, 1.2f});
    auto& g = guard.add<Guard>();
    GameObject& zone = w.create("Snap Zone", &guard.transform());
    zone.set_tag("SnapNeck");
    // The guard stands at z 1.2, so the zone is centred at z 0.4 behind his back and spans -0.35
    // to 1.15, with the heroine at 0 inside it.
    zone.transform().set_local_position({0, 1, -0.8f});
    auto& volume = zone.add<BoxCollider>();
    volume.size = {1.5f, 2, 1.5f};
    volume.is_trigger = true;
    ThirdPersonController& kit = heroine({0, 0, 0}, true);
    steps(5);
    press("A");
    ASSERT_TRUE(kit.action_in_progress());
    bool gravity_off = false;
    for (int i = 0; i < 100; ++i) {
        steps();
        // Gravity is off for only part of the action and back on before the loop ends, so the loop
        // remembers whether it was ever off.
        gravity_off = gravity_off || !kit.use_gravity;
    }
    EXPECT_GE(g.snaps, 1);  // every frame of the window calls it; the guard counts the first
    EXPECT_TRUE(gravity_off);
    EXPECT_TRUE(kit.use_gravity);  // back once the action is over
    EXPECT_FALSE(kit.action_in_progress());
    EXPECT_EQ(w.log().count("Heroine: SnapNeck finished"), 1);
}

TEST_F(ActionsTest, TheLockOnButtonAndTargetChangesAreSentToTheCamerasObject) {
    floor();
    RecordingCamera& cam = camera();
    ThirdPersonController& kit = heroine();
    GameObject& dummy = w.create("Dummy");
    dummy.transform().set_position({3, 0, 3});
    press("RightStickClick");
    // The camera hears one switch for one press, and the strafe begins at once, before any target
    // is known.
    ASSERT_EQ(cam.lock_switches, std::vector<bool>{true});
    EXPECT_TRUE(kit.is_strafing);
    // The camera found a target: she faces it.
    kit.FindTargetLockOn(&dummy.transform());
    // She turns towards the target over time, not in one step.
    seconds(1.0f);
    const Vector3 to_dummy = (dummy.transform().position() - kit.transform().position()).normalized();
    // The height is dropped from both sides of the comparison that matters, as she only turns
    // about the vertical; a dot above 0.99 means within about 8 degrees.
    EXPECT_GT(Vector3::dot(kit.transform().forward(), Vector3{to_dummy.x, 0, to_dummy.z}.normalized()), 0.99f);
    // The right stick all the way right asks for the next target, once until it comes back.
    input.set_virtual_axis("RightAnalogHorizontal", 1.0f);
    steps(5);
    // Halfway back asks for nothing, but it lets the stick count again when it goes to the other
    // end.
    input.set_virtual_axis("RightAnalogHorizontal", 0.5f);
    steps();
    input.set_virtual_axis("RightAnalogHorizontal", -1.0f);
    steps();
    // Five steps at full right gave a single 1, the half position gave nothing and full left gave
    // -1.
    EXPECT_EQ(cam.target_changes, (std::vector<int32_t>{1, -1}));
    // Pressed again, the lock-on goes off.
    press("RightStickClick");
    EXPECT_EQ(cam.lock_switches, (std::vector<bool>{true, false}));
    EXPECT_FALSE(kit.is_strafing);
    EXPECT_FALSE(kit.lock_target());
    EXPECT_TRUE(w.log().contains("Heroine: locked on Dummy"));
}

TEST_F(ActionsTest, LosingTheTargetEndsTheStrafe) {
    floor();
    camera();
    ThirdPersonController& kit = heroine();
    // Called directly in place of the camera: a target found starts the strafe even without the
    // lock-on button.
    kit.FindTargetLockOn(&w.create("Dummy").transform());
    EXPECT_TRUE(kit.is_strafing);
    kit.LostTargetLockOn();
    EXPECT_FALSE(kit.is_strafing);
    EXPECT_EQ(w.log().count("Heroine: lock-on lost"), 1);
}

// --- the attack button ----------------------------------------------------------------------------

/// Hears what the kit's melee side tells the game's fighter.
class FighterEar : public Behaviour {
public:
    int presses = 0;
    void AttackPressEvent() { ++presses; }
    // Registering the method under its name is what lets a message find it, so the counter moves
    // without the kit knowing this type.
    static void reflect(Registry<FighterEar>& r) { r.op("AttackPressEvent", &FighterEar::AttackPressEvent); }
};

struct AttackCase {
    const char* name;
    // Runs once she has settled and just before the attack button is pressed, to put her in the
    // state under test.
    std::function<void(KitTest&, ThirdPersonController&)> set_up;
    bool counts;    // the fighter hears the press
    bool crouched;  // she is crouching after it
};
// A case holds a std::function, which would otherwise be printed as bytes, so failures show the
// name.
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.name; }

class AttackPressTest : public KitTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackPressTest, APressReachesTheFighterOnlyWhenSheCanSwing) {
    const AttackCase& c = GetParam();
    floor();
    ThirdPersonController& kit = heroine();
    // She is switched off while the melee parts are added, so they start together with her when
    // she is switched on again.
    kit.game_object().set_active(false);
    kit.game_object().add<MeleeCombat>();
    FighterEar& ear = kit.game_object().add<FighterEar>();
    kit.game_object().set_active(true);
    steps(5);
    c.set_up(*this, kit);
    press("RB");
    EXPECT_EQ(ear.presses, c.counts ? 1 : 0);
    // Checked apart from the press count because the attack may change her stance: from a free
    // crouch she has to stand, under a roof she has to stay down.
    EXPECT_EQ(kit.is_crouching, c.crouched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackPressTest,
    ::testing::Values(AttackCase{"OnHerFeet", [](KitTest&, ThirdPersonController&) {}, true, false},
                      AttackCase{"CrouchedSheStandsForTheBlow",
                                 [](KitTest& t, ThirdPersonController& k) {
                                     t.press("Y");
                                     // A failed assertion returns from this lambda only; the test
                                     // body still goes on to press the button.
                                     ASSERT_TRUE(k.is_crouching);
                                 },
                                 true, false},
                      AttackCase{"CrouchedUnderACeiling",
                                 [](KitTest& t, ThirdPersonController& k) {
                                     t.press("Y");
                                     // The roof comes after the crouch, since its underside at 1.4
                                     // leaves no room for her standing.
                                     t.block("Roof", {0, 1.5f, 0}, {4, 0.2f, 4});
                                     ASSERT_TRUE(k.is_crouching);
                                 },
                                 false, true},
                      AttackCase{"InTheAir",
                                 [](KitTest& t, ThirdPersonController& k) {
                                     t.press("X");
                                     // The jump needs a few steps to lift her clear of the ground
                                     // before the button is pressed.
                                     t.steps(3);
                                     ASSERT_FALSE(k.is_grounded);
                                 },
                                 false, false},
                      AttackCase{"InARoll",
                                 [](KitTest& t, ThirdPersonController& k) {
                                     t.press("B");
                                     // The roll counts as an action in progress, the same state as
                                     // a climb or a neck snap, and the press is not passed on.
                                     ASSERT_TRUE(k.action_in_progress());
                                 },
                                 false, false},
                      AttackCase{"InAHitReaction",
                                 [](KitTest&, ThirdPersonController& k) {
                                     // A light blow puts her in a hit reaction, but unlike a roll
                                     // it does not keep her from swinging, so this case counts.
                                     k.TakeDamage(Damage(5, false, false, nullptr, Damage::low));
                                     ASSERT_TRUE(k.in_hit_reaction());
                                 },
                                 true, false},
                      AttackCase{"AttackRecordOff",
                                 [](KitTest&, ThirdPersonController& k) { k.actionsController.Attack.use = false; },
                                 false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
