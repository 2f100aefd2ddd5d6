// Save points and respawn triggers, entered by a body walking in under the physics.
#include <gtest/gtest.h>

#include <algorithm>

#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/LevelManager.h"
#include "gamestate/RespawnTrigger.h"
#include "gamestate/SavePointTrigger.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

using levelflow_test::kFarAway;
using levelflow_test::LevelFlowWorld;
using levelflow_test::LevelRig;
using levelflow_test::trigger_box;
using levelflow_test::walk_to;
using levelflow_test::walker;

namespace {

// Walks bodies through trigger boxes in a stepped world and checks what entering and leaving them
// changes in the prefs, the logged events, the rig's objects and the GameConstants statics. The
// save-point tests call build() themselves rather than in SetUp, so a test can store prefs first:
// the save point compares its level with the stored one during the step inside build(). The
// respawn tests place their own triggers and share one static, Spawnpos, where zero means that no
// point is remembered. A step must come between creating a trigger and walking into it.
int count_of(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

class SavePointTest : public ::testing::Test {
protected:
    /// The rig, plus a save point for `level` 20 m ahead of the level-1 start and its saving image.
    void build(int level) {
        rig = levelflow_test::build_level_rig(w);
        // Guard IDs run from 0 to MaxEnemies - 1, so a save here reaches enemy0 to enemy3 and
        // leaves enemy4 alone.
        rig.constants->MaxEnemies = 4;
        savingImg = &w.world().create_object("SavingImage");
        // Hidden from the start, so that finding it active later proves that a save took place.
        savingImg->set_active(false);
        engine::GameObject& box = trigger_box(w, "SavePoint", kSavePoint);
        savePoint = &box.add<SavePointTrigger>();
        savePoint->LM = rig.lm;
        savePoint->savingImg = savingImg;
        savePoint->levelNo = level;
        // The fields above must be set before this step, in which the save point starts and, if
        // its level has been passed, switches itself off.
        w.step();
        // Drops whatever the start of the level logged, so the counts in the tests begin at zero.
        w.clear_events();
    }

    const engine::Vector3 kSavePoint{0.0f, 0.0f, 20.0f};
    LevelFlowWorld w;
    LevelRig rig;
    // The world owns both objects; these pointers are null until build() has run.
    SavePointTrigger* savePoint = nullptr;
    engine::GameObject* savingImg = nullptr;
};

// The stored level, the freeze, the image and the event come with the entry itself. The image and
// the box go about 1.5 s later, and the panel only after a second wait run by the level
// controller.
TEST_F(SavePointTest, TheHeroineEnteringStoresTheLevelFreezesHerAndCompletesTheLevel) {
    build(2);
    walk_to(w, *rig.heroine, kSavePoint);

    EXPECT_EQ(w.prefs().get_int("levelNo"), 2);
    EXPECT_FALSE(rig.kit->input_enabled);
    EXPECT_TRUE(rig.kit->lock_movement);
    EXPECT_TRUE(savingImg->active_self());
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelComplete"), 1);

    // 1.45 s stops just short of the save point's 1.5 s wait, and the next 0.1 s carries the time
    // to 1.55 s, just past it.
    w.step_seconds(1.45f);
    EXPECT_TRUE(savePoint->game_object().active_self());
    w.step_seconds(0.1f);
    EXPECT_FALSE(savingImg->active_self());
    EXPECT_FALSE(savePoint->game_object().active_self());
    // The level controller's own 1.5 s follow, then its panel.
    w.step_seconds(1.6f);
    EXPECT_TRUE(rig.completeText->active_self());
    EXPECT_TRUE(rig.gameOverPanel->active_self());
    // Still one: neither the end of the wait nor the panel logs the completion again.
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelComplete"), 1);
}

TEST_F(SavePointTest, AFrozenHeroineStopsWalking) {
    build(2);
    // The input stays fully forward for the whole test, so only the freeze can hold her in place
    // during the 30 steps.
    rig.kit->move_input = {0.0f, 0.0f, 1.0f};
    walk_to(w, *rig.heroine, kSavePoint);
    const engine::Vector3 frozen = rig.heroine->transform().position();
    w.step(30);
    EXPECT_EQ(rig.heroine->transform().position(), frozen);
}

// One guard's pref before and after a save. A 1 is a kill not yet saved and becomes 2; 0 and 2
// stay as they are.
struct GuardCase {
    int stored;
    int saved;
};

TEST_F(SavePointTest, CommitsTheGuardsKilledSinceTheLastSave) {
    build(2);
    // The last slot repeats {1, 2} so that index 3, the highest below MaxEnemies, is seen to be
    // swept too.
    const GuardCase slots[] = {{0, 0}, {1, 2}, {2, 2}, {1, 2}};
    for (int i = 0; i < 4; ++i) w.prefs().set_int("enemy" + std::to_string(i), slots[i].stored);
    w.prefs().set_int("enemy4", 1);  // a guard ID beyond MaxEnemies: no save reaches it
    walk_to(w, *rig.heroine, kSavePoint);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.prefs().get_int("enemy" + std::to_string(i)), slots[i].saved) << i;
    EXPECT_EQ(w.prefs().get_int("enemy4"), 1);
}

// The Gun pref around a save, where -1 stands for an absent key in both columns.
struct GunCase {
    const char* name;
    bool picked_up;
    int stored_before;  // -1: absent
    int stored_after;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the struct's raw bytes.
void PrintTo(const GunCase& c, std::ostream* os) { *os << c.name; }

class SavePointGunTest : public SavePointTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(SavePointGunTest, StoresTheGunOnlyWhenItWasPickedUp) {
    const GunCase& c = GetParam();
    build(2);
    if (c.stored_before >= 0) w.prefs().set_int("Gun", c.stored_before);
    GameConstants::hasGun = c.picked_up;
    walk_to(w, *rig.heroine, kSavePoint);
    // The default of -1 tells an absent key from a stored 0.
    EXPECT_EQ(w.prefs().get_int("Gun", -1), c.stored_after);
}

// The generated names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gun, SavePointGunTest,
                         ::testing::Values(GunCase{"PickedUp", true, -1, 1},
                                           GunCase{"NotPickedUpKeepsAnEarlierSave", false, 1, 1},
                                           GunCase{"NotPickedUpStoresNothing", false, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level already stored and the level of the save point that the heroine then walks into.
struct PassedCase {
    int stored;
    int save_point;
};

void PrintTo(const PassedCase& c, std::ostream* os) { *os << "stored " << c.stored << ", save point " << c.save_point; }

class PassedSavePointTest : public SavePointTest, public ::testing::WithParamInterface<PassedCase> {};

TEST_P(PassedSavePointTest, ASavePointAlreadyPassedSwitchesItselfOffAndNeverFires) {
    // Has to come before build(), whose step is where the save point makes its comparison.
    w.prefs().set_int("levelNo", GetParam().stored);
    build(GetParam().save_point);
    EXPECT_FALSE(savePoint->game_object().active_self());
    walk_to(w, *rig.heroine, kSavePoint);
    EXPECT_EQ(w.prefs().get_int("levelNo"), GetParam().stored);
    EXPECT_TRUE(rig.kit->input_enabled);
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelComplete"), 0);
}

// A stored level equal to the save point's counts as passed, as in {3, 3} and {1, 1}, and so does
// a higher one, as in {4, 3}.
INSTANTIATE_TEST_SUITE_P(Stored, PassedSavePointTest,
                         ::testing::Values(PassedCase{3, 3}, PassedCase{4, 3}, PassedCase{1, 1}));

// No test code writes levelNo here, so the absent key shows that nothing was saved, not merely
// that the same value was saved again.
TEST_F(SavePointTest, OnlyABodyTaggedPlayerCounts) {
    build(2);
    engine::GameObject& guard = walker(w, "Guard", "Enemy");
    walk_to(w, guard, kSavePoint);
    EXPECT_FALSE(w.prefs().has_key("levelNo"));
    EXPECT_FALSE(savingImg->active_self());
    EXPECT_TRUE(rig.kit->input_enabled);
}

TEST_F(SavePointTest, ASecondEntryDoesNotSaveAgain) {
    build(3);
    walk_to(w, *rig.heroine, kSavePoint);
    walk_to(w, *rig.heroine, kFarAway);
    // Works as a tripwire: a second save would turn this 1 into a 2.
    w.prefs().set_int("enemy0", 1);
    walk_to(w, *rig.heroine, kSavePoint);
    EXPECT_EQ(w.prefs().get_int("enemy0"), 1);
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelComplete"), 1);
}

class RespawnTest : public ::testing::Test {
protected:
    /// A respawn trigger at `position` whose spawn point is its first child, 3 m behind it.
    RespawnTrigger& respawn(const char* name, engine::Vector3 position) {
        engine::GameObject& box = trigger_box(w, name, position);
        engine::GameObject& point = w.world().create_object("Spawn Point", &box.transform());
        // The offset is relative to the box, so a trigger at z 40 has its spawn point at z 37.
        point.transform().set_local_position({0.0f, 0.0f, -3.0f});
        // Returned with spawnPos still empty. The first step fills it with the child, unless the
        // test has assigned another transform by then.
        return box.add<RespawnTrigger>();
    }

    LevelFlowWorld w;
};

TEST_F(RespawnTest, InsideATriggerTheSpawnPointIsRememberedAndLeavingForgetsIt) {
    RespawnTrigger& trigger = respawn("Respawn", {10.0f, 0.0f, 0.0f});
    engine::GameObject& heroine = walker(w, "Heroine", "Player");
    w.step();
    ASSERT_TRUE(trigger.spawnPos);
    EXPECT_EQ(trigger.spawnPos->position(), (engine::Vector3{10.0f, 0.0f, -3.0f}));

    walk_to(w, heroine, {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(GameConstants::Spawnpos, (engine::Vector3{10.0f, 0.0f, -3.0f}));
    walk_to(w, heroine, kFarAway);
    EXPECT_EQ(GameConstants::Spawnpos, engine::Vector3::zero());
}

// The triggers share one remembered point and keep no stack. B's entry replaces (0, 0, -3) with
// (3, 0, -3), and A's exit then zeroes it, although the value came from B.
TEST_F(RespawnTest, LeavingAnyTriggerForgetsTheSpawnPointEvenInsideAnother) {
    respawn("A", {0.0f, 0.0f, 0.0f});
    respawn("B", {3.0f, 0.0f, 0.0f});
    engine::GameObject& heroine = walker(w, "Heroine", "Player");
    w.step();
    walk_to(w, heroine, {-1.0f, 0.0f, 0.0f});  // in A only
    EXPECT_EQ(GameConstants::Spawnpos, (engine::Vector3{0.0f, 0.0f, -3.0f}));
    walk_to(w, heroine, {1.5f, 0.0f, 0.0f});  // in both: the later entry wins
    EXPECT_EQ(GameConstants::Spawnpos, (engine::Vector3{3.0f, 0.0f, -3.0f}));
    walk_to(w, heroine, {4.5f, 0.0f, 0.0f});  // out of A, still in B
    EXPECT_EQ(GameConstants::Spawnpos, engine::Vector3::zero());
}

TEST_F(RespawnTest, ASceneSpawnPointIsUsedAndOtherBodiesAreIgnored) {
    RespawnTrigger& trigger = respawn("Respawn", {0.0f, 0.0f, 0.0f});
    engine::GameObject& marker = w.world().create_object("Chosen Point");
    marker.transform().set_position({7.0f, 7.0f, 7.0f});
    // Assigned before the first step, so the trigger keeps this marker instead of taking its
    // child.
    trigger.spawnPos = &marker.transform();
    engine::GameObject& guard = walker(w, "Guard", "Enemy");
    engine::GameObject& heroine = walker(w, "Heroine", "Player");
    w.step();
    // The guard goes first, while Spawnpos is still zero; after the heroine's entry his having no
    // effect could not be seen.
    walk_to(w, guard, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(GameConstants::Spawnpos, engine::Vector3::zero());
    walk_to(w, heroine, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(GameConstants::Spawnpos, (engine::Vector3{7.0f, 7.0f, 7.0f}));
}

TEST_F(RespawnTest, ARevivePutsTheHeroineBackAtTheSpawnPointOfTheTriggerSheFellIn) {
    LevelRig rig = levelflow_test::build_level_rig(w);
    respawn("Respawn", {0.0f, 0.0f, 40.0f});
    w.step();

    // She falls inside the trigger: the revive brings her to its spawn point.
    walk_to(w, *rig.heroine, {1.0f, 0.0f, 41.0f});
    GameConstants::PlayerHealth = 0.0f;
    // Two seconds let the game over be declared and its 1.5 s panel delay run out before the
    // revive.
    w.step_seconds(2.0f);
    rig.lm->bringOutOfDeath();
    EXPECT_EQ(rig.heroine->transform().position(), (engine::Vector3{0.0f, 0.0f, 37.0f}));

    // Out of the trigger she is revived where she fell.
    walk_to(w, *rig.heroine, {30.0f, 0.0f, 0.0f});
    GameConstants::PlayerHealth = 0.0f;
    w.step_seconds(2.0f);
    // Read just before the revive instead of reusing the walk's target, so the exact comparison
    // covers the revive alone.
    const engine::Vector3 fell = rig.heroine->transform().position();
    rig.lm->bringOutOfDeath();
    EXPECT_EQ(GameConstants::Spawnpos, engine::Vector3::zero());
    EXPECT_EQ(rig.heroine->transform().position(), fell);
}

}  // namespace
