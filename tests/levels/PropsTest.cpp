// Doors, the pendulum, the spinners, the dead-heroine camera, coins and the gun pick-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/SoundManager.h"
#include "levels/Cointrigger.h"
#include "levels/LevelsTypes.h"
#include "levels/Pendulum.h"
#include "levels/PickUpWeaponTrigger.h"
#include "levels/Rotate.h"
#include "levels/Rotate360.h"
#include "levels/RotateAroundDeadZodi.h"
#include "levels/SimpleDoor.h"
#include "levels/guiTextSet.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"

using levelflow_test::kFarAway;
using levelflow_test::LevelFlowWorld;
using levelflow_test::trigger_box;
using levelflow_test::walk_to;
using levelflow_test::walker;

namespace {

/// The door angle as -180..180.
float signed_angle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// --- the hinged door ---------------------------------------------------------------------------

/// A door at the origin facing +Z, its hinge a child, its volume 4 m a side.
class DoorTest : public ::testing::Test {
protected:
    void build(std::vector<std::string> tags = {"Player"}) {
        register_levels_types();
        engine::GameObject& frame = trigger_box(w, "Door", engine::Vector3::zero());
        hinge = &w.world().create_object("Hinge", &frame.transform()).transform();
        door = &frame.add<SimpleDoor>();
        door->pivot = hinge;
        door->tagsToOpen = std::move(tags);
        // The pivot and the tags are filled in before this first frame, in which the door checks
        // its set-up: a door with no pivot is switched off after it.
        w.step();
    }
    /// Where a body stands `degrees` from the door's forward direction, 1.5 m off.
    static engine::Vector3 at_angle(float degrees) {
        // Measured from +Z towards +X: 0 degrees gives (0, 0, 1.5) and 90 gives (1.5, 0, 0). At
        // 1.5 m a body is inside the door's volume, which reaches 2 m from the centre.
        const float r = degrees * engine::mathf::deg2rad;
        return {1.5f * std::sin(r), 0.0f, 1.5f * std::cos(r)};
    }
    // The hinge's angle reads 0 to 360, so a door opened to the other side would give 270. This
    // turns it into -90, which the cases can state directly.
    float angle() const { return signed_angle(hinge->local_euler_angles().y); }

    LevelFlowWorld w;
    SimpleDoor* door = nullptr;
    engine::Transform* hinge = nullptr;
};

// A positive door_angle is the side taken for a body in front, a negative one for a body behind,
// and 0 means the door must stay shut.
struct DoorCase {
    const char* name;
    std::vector<std::string> tags;
    const char* body_tag;
    float body_angle;
    float door_angle;  // after a second
};

void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

class DoorCases : public DoorTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorCases, OpensAwayFromAnAllowedBodyInFrontOrBehindAndNeverForOneAtItsSide) {
    const DoorCase& c = GetParam();
    build(c.tags);
    walk_to(w, walker(w, "Body", c.body_tag), at_angle(c.body_angle));
    // At 200 degrees a second the 90 degrees take 0.45 seconds, so after a full second the door
    // has either come to rest or was never going to move.
    w.step_seconds(1.0f);
    EXPECT_NEAR(angle(), c.door_angle, 1e-3f);
    // The expected flag follows from the expected angle, so a door that stays at 0 must not call
    // itself open either.
    EXPECT_EQ(door->isOpen, c.door_angle != 0.0f);
}

// The 20 and 59 degree bodies count as in front, 150 as behind and 90 as neither. The last two
// cases differ from the player's in the tag list alone, which shows that the list decides who may
// open it.
INSTANTIATE_TEST_SUITE_P(SidesAndTags, DoorCases,
                         ::testing::Values(DoorCase{"InFront", {"Player"}, "Player", 20.0f, 90.0f},
                                           DoorCase{"Behind", {"Player"}, "Player", 150.0f, -90.0f},
                                           DoorCase{"AtItsSide", {"Player"}, "Player", 90.0f, 0.0f},
                                           DoorCase{"JustOffItsSide", {"Player"}, "Player", 59.0f, 90.0f},
                                           DoorCase{"AGuardAtAPlayersDoor", {"Player"}, "Enemy", 20.0f, 0.0f},
                                           DoorCase{
                                               "AGuardAtTheGuardsDoor", {"Player", "Enemy"}, "Enemy", 150.0f, -90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorTest, SwingsAtItsOwnSpeedAndShutsAfterItsWait) {
    build();
    engine::GameObject& heroine = walker(w, "Heroine", "Player");
    walk_to(w, heroine, at_angle(20.0f));
    // 200 degrees a second, however many steps she stands there.
    w.step_seconds(0.2f);
    // 0.2 seconds at 200 degrees a second is 40 degrees, and the margin of 15 allows for a few
    // frames spent walking in. A door that added speed for each step she stands there would
    // overshoot.
    EXPECT_GT(angle(), 25.0f);
    EXPECT_LT(angle(), 55.0f);
    w.step_seconds(0.4f);
    EXPECT_TRUE(door->isOpen);
    walk_to(w, heroine, kFarAway);
    w.step_seconds(0.9f);
    EXPECT_FLOAT_EQ(angle(), 90.0f);  // still waiting
    // Together 1.6 seconds since she left: about a second of waiting and 0.45 of closing fit into
    // that, so the door must be exactly at 0 with both flags cleared.
    w.step_seconds(0.7f);
    EXPECT_FLOAT_EQ(angle(), 0.0f);
    EXPECT_FALSE(door->isOpen);
    EXPECT_FALSE(door->isInTransition);
    EXPECT_EQ(w.log().count("Door Door closed"), 1);
}

struct ReentryCase {
    const char* name;
    float closing_for;  // seconds the door has been shutting when she comes back, behind it
    float reopened;     // the side it opens to again
};

class DoorReentry : public DoorTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(DoorReentry, ComingBackWhileItShutsStopsItAndOpensItAgainOnTheSideItMayStillTake) {
    const ReentryCase& c = GetParam();
    build();
    engine::GameObject& heroine = walker(w, "Heroine", "Player");
    walk_to(w, heroine, at_angle(20.0f));
    w.step_seconds(0.6f);
    walk_to(w, heroine, kFarAway);
    // The one second is the door's wait before it starts to shut, so closing_for counts from the
    // moment it moves.
    w.step_seconds(1.0f + c.closing_for);
    // She left from the front and comes back from behind, where a shut door would open to -90.
    // That is what makes the kept side of the wide-open case visible.
    walk_to(w, heroine, at_angle(150.0f));
    w.step_seconds(1.0f);
    EXPECT_NEAR(angle(), c.reopened, 1e-3f);
    EXPECT_TRUE(door->isOpen);
}

INSTANTIATE_TEST_SUITE_P(Reentries, DoorReentry,
                         ::testing::Values(
                             // At about 50 degrees the door keeps its side.
                             ReentryCase{"OpenWide", 0.2f, 90.0f},
                             // Inside 30 degrees it turns to open away from her again.
                             ReentryCase{"NearlyShut", 0.38f, -90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorTest, WithoutAutoCloseItStaysOpen) {
    build();
    // Cleared after the door's first frame, so the setting has to be read when the door would
    // close and not just at start-up.
    door->autoClose = false;
    engine::GameObject& heroine = walker(w, "Heroine", "Player");
    walk_to(w, heroine, at_angle(20.0f));
    w.step_seconds(0.6f);
    walk_to(w, heroine, kFarAway);
    // Twice the time that waiting and shutting take with autoClose on, so a door that was merely
    // slow would be caught.
    w.step_seconds(3.0f);
    EXPECT_FLOAT_EQ(angle(), 90.0f);
}

TEST_F(DoorTest, WithoutAHingeItSaysSoAndStaysOff) {
    // This test does not call build, which would give the door its hinge, so it has to register
    // the types itself.
    register_levels_types();
    engine::GameObject& frame = trigger_box(w, "Broken Door", engine::Vector3::zero());
    auto& broken = frame.add<SimpleDoor>();
    w.step();
    EXPECT_FALSE(broken.enabled());
    // The message names the object and the field, so whoever set up the scene can find the door
    // that lacks its hinge.
    EXPECT_EQ(w.log().count("object \"Broken Door\", SimpleDoor.pivot: not set"), 1);
}

// --- traps and spinners ------------------------------------------------------------------------

TEST(PendulumTest, SwingsBetweenItsTwoEndsAboutItsOwnZAngle) {
    LevelFlowWorld w;
    register_levels_types();
    engine::GameObject& trap = w.world().create_object("Pendulum");
    trap.transform().set_euler_angles({0.0f, 0.0f, 120.0f});
    auto& pendulum = trap.add<Pendulum>();
    w.step();
    // The ends lie 90 degrees to either side of the starting angle: 120 + 90 = 210 and 120 - 90 =
    // 30. Angles read 0 to 360, hence 210 and not -150.
    EXPECT_NEAR(pendulum.qStart.euler_angles().z, 210.0f, 1e-2f);  // -150
    EXPECT_NEAR(pendulum.qEnd.euler_angles().z, 30.0f, 1e-2f);
    // It starts at the -angle end and reaches the other after half a swing (pi / speed seconds).
    EXPECT_NEAR(trap.transform().euler_angles().z, 30.0f, 1.0f);
    // Half a swing at a speed of 1.5 takes pi / 1.5, about 2.09 seconds. Close to an end the
    // pendulum hardly moves, so the small difference stays within one degree.
    w.step_seconds(2.1f);
    EXPECT_NEAR(trap.transform().euler_angles().z, 210.0f, 1.0f);
}

TEST(SpinnerTest, RotateTurnsAboutItsOwnZAndRotate360CirclesTheOrigin) {
    LevelFlowWorld w;
    register_levels_types();
    engine::GameObject& blade = w.world().create_object("Blade");
    auto& spin = w.world().create_object("Spinner").add<Rotate>();
    spin.Object = &blade.transform();
    spin.speed = 90;
    engine::GameObject& rider = w.world().create_object("Carousel seat");
    rider.transform().set_position({2.0f, 0.0f, 0.0f});
    rider.add<Rotate360>().time = 4.0f;  // a quarter turn a second
    w.step(60);
    // The blade turns in the negative direction: 90 degrees a second for one second gives -90,
    // which reads as 270.
    EXPECT_NEAR(blade.transform().local_euler_angles().z, 270.0f, 0.5f);
    const engine::Vector3 p = rider.transform().position();
    // A quarter turn about the vertical axis through the origin takes the seat from (2, 0, 0) to
    // (0, 0, -2), still 2 m from the centre.
    EXPECT_NEAR(p.x, 0.0f, 0.02f);
    EXPECT_NEAR(p.z, -2.0f, 0.02f);
}

TEST(RotateAroundDeadZodiTest, CirclesTheFallenHeroineAndStopsWhenSheIsBack) {
    LevelFlowWorld w;
    register_levels_types();
    engine::GameObject& heroine = w.world().create_object("Heroine");
    heroine.transform().set_position({5.0f, 0.0f, 5.0f});
    engine::GameObject& normal = w.world().create_object("TpsCamera");
    engine::GameObject& circling = w.world().create_object("DeathCamera");
    // Four metres behind the heroine along z and 2 m up. A quarter turn round her takes the offset
    // (0, 2, -4) to (-4, 2, 0), which is the point (1, 2, 5) checked below.
    circling.transform().set_position({5.0f, 2.0f, 1.0f});
    auto& dead = w.world().create_object("Death").add<RotateAroundDeadZodi>();
    dead.Camera = circling;
    dead.Zodi = heroine;
    dead.ZodiCam = normal;
    // With health left, the first frame must switch the circling camera off, although it was
    // created active.
    w.step();
    EXPECT_FALSE(circling.active_self());
    EXPECT_TRUE(normal.active_self());

    GameConstants::PlayerHealth = 0.0f;
    w.step(60);
    EXPECT_TRUE(circling.active_self());
    EXPECT_FALSE(normal.active_self());
    // A quarter turn round her in a second, looking at her.
    const engine::Vector3 p = circling.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.05f);
    EXPECT_NEAR(p.z, 5.0f, 0.05f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);

    GameConstants::PlayerHealth = 100.0f;
    w.step(30);
    // Compared exactly, since a camera that has stopped must not drift at all in these thirty
    // frames.
    EXPECT_EQ(circling.transform().position(), p);
    EXPECT_TRUE(circling.active_self());  // nothing is undone
}

// --- coins and the gun pick-up -------------------------------------------------------------------

TEST(CointriggerTest, SparklesWhileACoinIsInside) {
    LevelFlowWorld w;
    register_levels_types();
    engine::GameObject& sparkle = w.world().create_object("Sparkle");
    sparkle.set_active(false);
    trigger_box(w, "Coin Chute", engine::Vector3::zero()).add<Cointrigger>().Coin_Particle = sparkle;
    engine::GameObject& coin = walker(w, "Coin", "Coin");
    engine::GameObject& heroine = walker(w, "Heroine", "Player");
    // She carries the wrong tag and stays inside for the rest of the test, so the sparkle must
    // follow the coin alone and not whether the volume is empty.
    walk_to(w, heroine, engine::Vector3::zero());
    EXPECT_FALSE(sparkle.active_self());
    walk_to(w, coin, engine::Vector3::zero());
    EXPECT_TRUE(sparkle.active_self());
    walk_to(w, coin, kFarAway);
    EXPECT_FALSE(sparkle.active_self());
}

class PickUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_levels_types();
        rig = levelflow_test::build_level_rig(w);
        rig.sm->WeaponPickupClip = std::make_shared<engine::AudioClip>();
        // pickup_sounds finds the chime by this name, so the two must stay the same.
        rig.sm->WeaponPickupClip->name = "Pickup";
        rig.sm->WeaponPickupClip->length = 1.0f;
        heroine = &walker(w, "Walker", "Player");
        w.step();
    }
    engine::GameObject& pickup(const char* name, engine::Vector3 at) {
        engine::GameObject& o = trigger_box(w, name, at, 1.0f);
        auto& p = o.add<PickUpWeaponTrigger>();
        p.WB = rig.gun;
        p.SM = rig.sm;
        return o;
    }
    int pickup_sounds() {
        int n = 0;
        // Counts the voices held by the null audio backend that play the pick-up clip, so the
        // tests can check sound without a device.
        for (const auto& [id, voice] : w.world().system<engine::AudioSystem>()->null_backend()->voices())
            if (voice.clip == "Pickup") ++n;
        return n;
    }

    LevelFlowWorld w;
    levelflow_test::LevelRig rig;
    engine::GameObject* heroine = nullptr;
};

TEST_F(PickUpTest, TheFirstPickUpGivesTheGunAndLaterOnesAddRounds) {
    engine::GameObject& first = pickup("Gun Pick-up", {0, 0, 10});
    engine::GameObject& second = pickup("Ammo Pick-up", {0, 0, 20});
    // Read from the rig and not written as a number, so the checks hold whatever the gun starts
    // with.
    const int32_t rounds = rig.gun->ammo;
    walk_to(w, *heroine, {0, 0, 10});
    EXPECT_FALSE(first.active_self());
    EXPECT_TRUE(GameConstants::hasGun);
    EXPECT_TRUE(rig.gun->haveWeapon);
    EXPECT_EQ(rig.gun->ammo, rounds);
    EXPECT_EQ(pickup_sounds(), 1);

    // Longer than the one-second clip, so the first chime is over before the second pick-up is
    // reached.
    w.step_seconds(1.5f);
    rig.gun->haveWeapon = false;  // the second pick-up leaves this alone
    walk_to(w, *heroine, {0, 0, 20});
    EXPECT_FALSE(second.active_self());
    // With the gun already owned, a pick-up is worth 10 rounds. The first one left the count as it
    // was.
    EXPECT_EQ(rig.gun->ammo, rounds + 10);
    EXPECT_FALSE(rig.gun->haveWeapon);
    EXPECT_EQ(w.log().count("In Player tag"), 2);
}

TEST_F(PickUpTest, TwoPickUpsReachedAtOnceChimeOnce) {
    pickup("Gun Pick-up", {0, 0, 10});
    pickup("Ammo Pick-up", {0, 0, 10.2f});
    const int32_t rounds = rig.gun->ammo;
    // Halfway between two pick-ups 0.2 m apart, so she touches both together. Whichever is handled
    // first gives the gun and the other adds the 10 rounds, so the result does not depend on their
    // order.
    walk_to(w, *heroine, {0, 0, 10.1f});
    EXPECT_TRUE(rig.gun->haveWeapon);
    EXPECT_EQ(rig.gun->ammo, rounds + 10);
    EXPECT_EQ(pickup_sounds(), 1);
}

TEST_F(PickUpTest, HerSecondBodyFindsThePickUpGone) {
    pickup("Ammo Pick-up", {0, 0, 10});
    // With the gun already owned each handling adds rounds, so a pick-up taken twice would show as
    // 20 in place of 10.
    GameConstants::hasGun = true;
    const int32_t rounds = rig.gun->ammo;
    engine::GameObject& other = walker(w, "Other body", "Player");
    // The first body is placed without running a frame, so both bodies are on the pick-up when the
    // next frames run.
    heroine->transform().set_position({0, 0, 10});
    walk_to(w, other, {0, 0, 10});
    EXPECT_EQ(rig.gun->ammo, rounds + 10);
    EXPECT_EQ(w.log().count("In Player tag"), 1);
}

TEST(GuiTextSetTest, FillsItsTextWithTheKeyboardHelp) {
    LevelFlowWorld w;
    register_levels_types();
    engine::GameObject& help = w.world().create_object("Help");
    auto& text = help.add<engine::Text>();
    help.add<guiTextSet>();
    w.step();
    // guiTextSet is given no reference, so it has to write into the Text on its own object. The
    // match is exact, with the empty line at the top included.
    EXPECT_EQ(text.text, "\nArrow Keys: Move\nLeft Shift: Sneak\nZ: Use Switch\nX: Attract Attention");
}

}  // namespace
