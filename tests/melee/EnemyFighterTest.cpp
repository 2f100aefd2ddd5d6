// The melee enemy: its blows and reactions, its death, its patrol, chase and return, and its
// companions (level filter, footsteps).
#include <set>
#include <string>
#include <vector>

#include "BrawlFixture.h"
#include "gamestate/HealthBarScript.h"
#include "melee/Brawl_FootStepScript.h"
#include "melee/SoldierScriptBrawl.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefStore.h"

namespace brawl_test {
namespace {

// Puts a melee enemy into a small simulated world and checks how it takes blows, dies, attacks,
// patrols and works with its companion scripts. A test builds the fighters, steps the world so
// that their scripts start, acts, and then reads animator parameters, public fields and the log.
// Blows come in two ways: a direct call of SetReaction, which tests the rules alone, or a striking
// volume moved into the torso, which tests the contact as well and needs a physics step before and
// after the move. The patrol tests add a walkable floor and a waypoint path, and steer the enemy
// only by where they put the heroine.
class EnemyTest : public BrawlWorld {
protected:
    /// One of the heroine's striking volumes, named as the enemies know it, put into `target`'s torso.
    engine::BoxCollider& strike(BrawlEnemyScripts& target, const char* name) {
        engine::BoxCollider& blow = volume(player->game_object(), name, {0, -5, 0}, "PlayerBody");
        // This step lets physics see the volume five units down, clear of the target, so that the
        // move to 1.2 above the target's origin counts as a new entry.
        tw.step(1, 0.02f);
        blow.transform().set_position(target.transform().position() + engine::Vector3{0, 1.2f, 0});
        tw.step(1, 0.02f);
        return blow;
    }
    int Param(BrawlEnemyScripts& e, const char* name) { return e.anim->get_int(name); }
};

// An enemy starts with 100 health and loses 10 a blow: nine blows leave 10, and the tenth brings
// it to exactly 0, which already kills.
TEST_F(EnemyTest, TheTenthBlowOfTenKillsAndTheNineBeforeItPlayReactions) {
    heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    tw.step();
    ASSERT_EQ(e.playerAttackDamage, 10) << "copied from the heroine";
    // The reaction numbers run 100, 101, 102 in turn; the ninth blow has i = 8, and 8 % 3 = 2,
    // hence the 102 read below.
    for (int i = 0; i < 9; ++i) e.SetReaction(100 + i % 3, "LeftHand", "PlayerBody");
    EXPECT_FALSE(e.isDead);
    EXPECT_EQ(Param(e, "HIT_ID"), 102);
    // The reaction number is 100 but the death is 201, so the death follows from the limb's name,
    // not from the reaction number passed in.
    e.SetReaction(100, "LeftHand", "PlayerBody");
    EXPECT_TRUE(e.isDead);
    EXPECT_EQ(Param(e, "Dead_ID"), 201);
    EXPECT_TRUE(e.anim->get_bool("Dead"));
    // The trigger may still be set by the earlier blows. Clearing it makes sure that the flag read
    // below comes from the blow after death.
    e.anim->reset_trigger("Reacting");
    e.SetReaction(101, "RighteHand", "PlayerBody");
    EXPECT_TRUE(e.anim->get_bool("Reacting")) << "a blow after death still shows";
    EXPECT_EQ(Param(e, "Dead_ID"), 201) << "it cannot die twice";
    EXPECT_EQ(tw.log().count("Brawler dies"), 1);
}

// One row for a striking volume: the name it is known by, and the reaction, death and sound that
// name must bring.
struct BlowCase {
    const char* collider;
    int hitId;
    int deadId;
    const char* sound;
};

// The parameter comes through WithParamInterface because BrawlWorld is a gtest fixture already;
// TestWithParam would bring in a second Test base.
class EnemyBlowTest : public EnemyTest, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(EnemyBlowTest, EachLimbAndWeaponHasItsReactionDeathAndSound) {
    const BlowCase& c = GetParam();
    heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    tw.step();
    // At 10 a blow the first leaves 10, so it shows the reaction, and the second reaches 0, so it
    // shows the death.
    e.enemyHealth = 20;
    engine::BoxCollider& blow = strike(e, c.collider);
    EXPECT_EQ(Param(e, "HIT_ID"), c.hitId);
    EXPECT_FALSE(blow.enabled()) << "one swing hits once";
    EXPECT_TRUE(tw.log().contains(std::string("Playing Sound: ") + c.sound));
    // The first hit switched the volume off. It has to be switched on again and taken out of the
    // body for a step, or the second blow would never enter.
    blow.set_enabled(true);
    blow.transform().set_position({0, -5, 0});
    tw.step(1, 0.02f);
    blow.transform().set_position(e.transform().position() + engine::Vector3{0, 1.2f, 0});
    tw.step(1, 0.02f);
    ASSERT_TRUE(e.isDead);
    EXPECT_EQ(Param(e, "Dead_ID"), c.deadId);
}

// The numbers do not follow from one another: LeftHand and BaseBallB share reaction 101 but lead
// to deaths 201 and 203, and ShovelA plays ShovelB. The collider's name also ends the test's name,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blows, EnemyBlowTest,
    ::testing::Values(BlowCase{"LeftHand", 101, 201, "Punch"}, BlowCase{"rightFoot_trigger", 102, 202, "Punch"},
                      BlowCase{"DaggerA", 100, 200, "DaggerA"}, BlowCase{"DaggerC", 102, 202, "DaggerC"},
                      BlowCase{"ShovelA", 100, 200, "ShovelB"}, BlowCase{"BaseBallA", 100, 200, "BaseballSwing"},
                      BlowCase{"BaseBallB", 101, 203, "Punch"}),
    [](const auto& info) { return std::string(info.param.collider); });

TEST_F(EnemyTest, OnlyTheHeroinesTaggedLimbsCount) {
    heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    BrawlEnemyScripts& other = enemy("Other", {3, 0, 5});
    tw.step();
    // Another enemy's fist, an untagged volume on the heroine, and a name in no row.
    engine::Collider& fist = *other.bodyParts[3];
    // Switched on directly, without an attack state, so that the fist could strike if its owner
    // did not matter.
    fist.set_enabled(true);
    // This name has a row of its own, so only the tag keeps the volume from counting. The elbow is
    // the reverse: the right tag, but a name without a row.
    engine::BoxCollider& untagged = volume(player->game_object(), "LeftHand", {0, -5, 0});
    engine::BoxCollider& elbow = volume(player->game_object(), "Elbow", {0, -5, 0}, "PlayerBody");
    tw.step(1, 0.02f);
    for (engine::Collider* c :
         {&fist, static_cast<engine::Collider*>(&untagged), static_cast<engine::Collider*>(&elbow)})
        c->transform().set_position(e.transform().position() + engine::Vector3{0, 1.2f, 0});
    tw.step(2, 0.02f);
    EXPECT_EQ(e.enemyHealth, 100);
}

// Only the third argument differs from a normal fatal left-hand blow. The damage still kills, but
// the death number 201 is not set and Dead_ID stays 0.
TEST_F(EnemyTest, ADeathByAnotherKindOfBodySetsNoDeathNumberForTheFirstRows) {
    heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    tw.step();
    e.enemyHealth = 10;
    e.SetReaction(101, "LeftHand", "Untagged");
    EXPECT_TRUE(e.isDead);
    EXPECT_EQ(Param(e, "Dead_ID"), 0);
}

TEST_F(EnemyTest, KilledInsideItsOwnAttackItStrikesNoMore) {
    BrawlPlayerScripts& h = heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 1.2f});
    // The enemy stands 1.2 out, so a range of 1.5 lets it attack from where it is, without having
    // to walk.
    e.attackRange = 1.5f;
    tw.step(40);
    ASSERT_TRUE(tw.log().contains("Brawler attacks"));
    // Into the first punch: its fist is out.
    tw.step(6);
    ASSERT_TRUE(e.anim->get_current_state_info(0).is_name("EnemyAttacks.PunchCombo1"));
    ASSERT_TRUE(e.bodyParts[3]->enabled());
    e.enemyHealth = 10;
    e.SetReaction(100, "RighteHand", "PlayerBody");
    ASSERT_TRUE(e.isDead);
    // The call that would let it attack again is still pending when it dies. It must be cancelled,
    // or the dead enemy could be made ready for another attack.
    EXPECT_FALSE(e.is_invoking("ResetCanAttack"));
    EXPECT_FALSE(e.enabled());
    // This also passes when the enemy has no agent at all; what must not remain is an agent that
    // is switched on.
    EXPECT_FALSE(e.game_object().get<engine::NavMeshAgent>() && e.game_object().get<engine::NavMeshAgent>()->enabled());
    const int healthBefore = h.health;
    // 180 steps are three seconds, longer than the two seconds between attacks, so an attack cycle
    // that had survived the death would show as a second log line.
    tw.step(180);
    // The punch was cut short with its fist out, so its normal end cannot be relied on to switch
    // the fist off. The death has to do it, for the whole body.
    for (engine::Collider* c : e.game_object().get_all_in_children<engine::Collider>(true))
        EXPECT_FALSE(c->enabled()) << c->name();
    EXPECT_EQ(h.health, healthBefore);
    EXPECT_EQ(tw.log().count("Brawler attacks"), 1);
}

TEST_F(EnemyTest, ItAttacksAtMostEveryTwoSecondsAndNeverWhileSheAttacksOrIsDead) {
    BrawlPlayerScripts& h = heroine();
    h.health = 100000;  // she outlasts the test
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 1.2f});
    // The extra tenth of a second takes the run just past the third attack at 4 s.
    tw.step_seconds(4.1f);
    EXPECT_EQ(tw.log().count("Brawler attacks"), 3) << "at 0, 2 and 4 s";
    EXPECT_EQ(Param(e, "ATK_ID"), 401);
    h.anim->set_bool("Attacking", true);
    // Without presses her combo timer would soon run out and clear Attacking. Stretching it to 100
    // seconds holds the flag up for the whole wait.
    h.timerClock->setTimer(100.0f);
    h.timerClock->ResetTimer();
    // Three seconds is more than one attack interval, so an attack would fall due here if her own
    // attack did not hold it back.
    tw.step_seconds(3.0f);
    EXPECT_EQ(tw.log().count("Brawler attacks"), 3);
    h.anim->set_bool("Attacking", false);
    // Attacking is lowered first, so that her death is the only thing left to stop the enemy.
    h.isDead = true;
    tw.step_seconds(3.0f);
    EXPECT_EQ(tw.log().count("Brawler attacks"), 3);
}

TEST_F(EnemyTest, MissingSceneDataIsSkippedWithOneLineNamingTheEnemy) {
    BrawlEnemyScripts& lonely = enemy("Lonely", {0, 0, 5});  // no heroine made, so no player given
    BrawlEnemyScripts& short_armed = enemy("ShortArmed", {3, 0, 5});
    // Two entries leave only indices 0 and 1, while the punch state below looks for index 3.
    short_armed.bodyParts.resize(2);  // its punches are missing
    tw.step(3);
    EXPECT_EQ(tw.log().count("object \"Lonely\", BrawlEnemyScripts.player: no heroine given"), 1);
    // The state is entered and left three times, yet the line may appear only once: a gap in the
    // scene data must not flood the log.
    for (int i = 0; i < 3; ++i) {
        short_armed.OnStateEnter(
            engine::AnimatorStateInfo{0, 0, 0, 0.9f, 1, false, "Base Layer.EnemyAttacks.PunchCombo1"});
        short_armed.OnStateExit(
            engine::AnimatorStateInfo{0, 0, 0, 0.9f, 1, false, "Base Layer.EnemyAttacks.PunchCombo1"});
    }
    EXPECT_EQ(tw.log().count("object \"ShortArmed\", BrawlEnemyScripts.bodyParts[3]: no striking volume there"), 1);
    EXPECT_FALSE(lonely.isDead);
}

TEST_F(EnemyTest, UpdateDamageReceivedByPlayerHandsItsDamageOver) {
    BrawlPlayerScripts& h = heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    e.enemyAttackDamage = 25;
    tw.step();
    e.UpdateDamageReceivedByPlayer();
    EXPECT_EQ(h.enemyAttackDamage, 25);
}

TEST_F(EnemyTest, ItsHealthBarShowsThePartLeft) {
    heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    engine::GameObject& bar = tw.create("HealthBar", &e.transform());
    HealthBarScript& b = bar.add<HealthBarScript>();
    b.fillBar = &tw.create("Fill", &bar.transform());
    tw.step();
    e.SetReaction(100, "LeftHand", "PlayerBody");
    e.SetReaction(100, "LeftHand", "PlayerBody");
    tw.step();
    EXPECT_EQ(b.PlacedOn, "Enemy");
    // Two blows of 10 leave 80 of 100, so the fill is scaled to 0.8 along x.
    EXPECT_FLOAT_EQ(b.fillBar->transform().local_scale().x, 0.8f);
}

// --- patrol, chase and return --------------------------------------------------------------------

class EnemyPatrolTest : public EnemyTest {
protected:
    EnemyPatrolTest() {
        nav = &engine::install_navigation(tw.world(), cache.path());
        engine::GameObject& floor = tw.create("Floor");
        // The slab is 0.2 thick, so a centre at -0.1 puts its top at y = 0, the height at which
        // the fighters and waypoints are placed.
        floor.transform().set_position({0, -0.1f, 0});
        floor.add<engine::BoxCollider>().size = {30, 0.2f, 30};
        floor.add<engine::NavMeshStatic>();
    }
    // Makes an enemy that walks to and fro between `at` and a point four units along x. The ranges
    // are nested: it notices her within 6 and attacks within 1. Path and ranges are set before the
    // caller steps the world.
    BrawlEnemyScripts& patroller(const engine::Vector3& at) {
        BrawlEnemyScripts& e = enemy("Patroller", at, true);
        path = &tw.create_with<engine::WaypointPath>("Patrol");
        path->points = {at, at + engine::Vector3{4, 0, 0}};
        e.wayPoints = path;
        e.canOverridePath = true;
        e.playerDetectionRange = 6.0f;
        e.attackRange = 1.0f;
        e.nearRange = 0.3f;
        e.navMoveComponent->loop_type = engine::PathLoop::ping_pong;
        // The mesh is built last, once the floor stands. EXPECT is used because gtest's ASSERT
        // macros cannot be used in a function that returns a value.
        EXPECT_TRUE(nav->rebuild());
        return e;
    }
    // Steps the world until `done` holds and returns the steps taken, 0 if it held at once. If
    // that never happens it returns `cap`, so callers must assert that the result is below the cap
    // they gave. The default of 1200 is twenty seconds.
    int FramesUntil(const std::function<bool()>& done, int cap = 1200) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return i;
            tw.step();
        }
        return cap;
    }

    // As a member it exists before the constructor's body runs, which hands its path to the
    // navigation.
    engine::testing::TempFolder cache;
    engine::NavigationSystem* nav = nullptr;
    engine::WaypointPath* path = nullptr;
};

TEST_F(EnemyPatrolTest, ItWalksItsPathUntilItNoticesHerAndThenRuns) {
    BrawlPlayerScripts& h = heroine();
    // Twelve units off the path is beyond the detection range of 6, so the enemy patrols
    // undisturbed.
    h.transform().set_position({0, 0, -12});
    BrawlEnemyScripts& e = patroller({-2, 0, 0});
    ASSERT_LT(FramesUntil([&] { return e.transform().position().x > 0.0f; }), 1200) << "patrolling";
    EXPECT_EQ(e.currentState, 1);
    // The enemy has just passed x = 0, so she is now about 4 away: inside the detection range but
    // outside the attack range, which makes it run (3) before it catches up (4).
    h.transform().set_position({0, 0, -4});
    ASSERT_LT(FramesUntil([&] { return e.currentState == 3; }), 60);
    EXPECT_TRUE(e.returningAfterDetection);
    ASSERT_LT(FramesUntil([&] { return e.currentState == 4; }), 600) << "it catches up with her";
    EXPECT_TRUE(e.lookAtPlayer);
}

TEST_F(EnemyPatrolTest, LostNearItsStartItTakesUpItsPatrolByWalkingBackOntoThePath) {
    BrawlPlayerScripts& h = heroine();
    // She stands 2.5 from its start, so it notices her, but chasing her cannot take it further
    // than that from the start.
    h.transform().set_position({-2, 0, 2.5f});
    BrawlEnemyScripts& e = patroller({-2, 0, 0});
    tw.step(30);
    ASSERT_TRUE(e.returningAfterDetection);
    h.transform().set_position({-2, 0, -40});
    tw.step();
    EXPECT_EQ(tw.log().count("Resetting Path"), 1);
    EXPECT_FALSE(tw.log().contains("Moving Back to Start"));
    EXPECT_TRUE(e.navMoveComponent->move_to_path);
    EXPECT_TRUE(e.navMoveComponent->is_moving());
    EXPECT_FALSE(e.returningAfterDetection);
}

TEST_F(EnemyPatrolTest, LostFarFromItsStartItWalksBackThereFirst) {
    BrawlPlayerScripts& h = heroine();
    // She is 5 from its start: near enough to be noticed, and far enough that the chase ends well
    // beyond the 2.5 that counts as near.
    h.transform().set_position({3, 0, 0});
    BrawlEnemyScripts& e = patroller({-2, 0, 0});
    ASSERT_LT(FramesUntil([&] { return e.currentState == 4; }), 600);
    ASSERT_GT(e.distanceFromWaypointStart, 2.5f);
    h.transform().set_position({-2, 0, -40});
    tw.step();
    EXPECT_EQ(tw.log().count("Moving Back to Start"), 1);
    EXPECT_NEAR(e.agent->destination().x, -2.0f, 1e-4f);
    EXPECT_NEAR(e.agent->destination().z, 0.0f, 1e-4f);
    // The walk back ends in the same path reset as a loss near the start, as soon as the enemy is
    // within 2.5 of it.
    ASSERT_LT(FramesUntil([&] { return tw.log().contains("Resetting Path"); }), 600);
    EXPECT_EQ(tw.log().count("Moving Back to Start"), 1) << "said once per walk back";
    EXPECT_LE(e.distanceFromWaypointStart, 2.5f);
}

// --- companions ----------------------------------------------------------------------------------

struct LevelCase {
    const char* name;
    std::vector<int32_t> levels;
    bool kept;
};

class LevelFilterTest : public EnemyTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelFilterTest, AnEnemyStaysOnlyOnItsLevels) {
    tw.prefs();
    heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    // The enemy may be destroyed during the steps, so `e` must not be used after them. The Ref can
    // still be tested and is false once the object is gone.
    engine::Ref<engine::GameObject> object = &e.game_object();
    e.game_object().add<SoldierScriptBrawl>().enableOnLevels = GetParam().levels;
    tw.step(2);
    EXPECT_EQ(static_cast<bool>(object), GetParam().kept);
}

// An empty list means no filter at all. The test body stores no level, so the other two rows rest
// on the level found being 0 or 3, and not 1 or 2.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFilterTest,
                         ::testing::Values(LevelCase{"EmptyListKeepsIt", {}, true},
                                           LevelCase{"ListWithTheStoredLevel", {0, 3}, true},
                                           LevelCase{"ListWithoutIt", {1, 2}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, ADeathIsSoundedOnceAndSharedWithEveryEnemy) {
    engine::install_audio(tw.world());
    heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 5});
    auto& source = e.game_object().add<engine::AudioSource>();
    auto& soldier = e.game_object().add<SoldierScriptBrawl>();
    soldier.deadSound = std::make_shared<engine::AudioClip>();
    soldier.deadSound->length = 1.0f;
    tw.step();
    // The flag is static, shared by all soldiers, and outlives a single test, so it is checked to
    // be down before the death.
    EXPECT_FALSE(SoldierScriptBrawl::pressed);
    e.enemyHealth = 10;
    e.SetReaction(100, "LeftHand", "PlayerBody");
    // Three steps are a twentieth of a second, well within the one-second clip, so the source must
    // still be playing.
    tw.step(3);
    EXPECT_TRUE(SoldierScriptBrawl::pressed);
    EXPECT_FALSE(soldier.calculateScore);
    EXPECT_TRUE(source.is_playing());
}

TEST_F(EnemyTest, FootstepsPickTheirGroundsClipsAndWaitTheirDelay) {
    engine::GameObject& foot = tw.create("Foot");
    foot.add<engine::PhysicsBody>().is_kinematic = true;
    foot.add<engine::SphereCollider>().radius = 0.1f;
    auto& steps = foot.add<Brawl_FootStepScript>();
    steps.delay = 0.3f;
    engine::GameObject& ground = tw.create("Ground");
    ground.set_tag("Terrain");
    auto& area = ground.add<engine::BoxCollider>();
    area.is_trigger = true;
    std::set<int> played;
    // Each round lifts the foot clear and sets it down again for a new contact. If the five clips
    // are drawn evenly, sixty rounds miss one of them less than once in a hundred thousand runs.
    for (int i = 0; i < 60; ++i) {
        foot.transform().set_position({0, 5, 0});
        tw.step(1, 0.02f);
        foot.transform().set_position({0, 0, 0});
        tw.step(1, 0.02f);
        EXPECT_FALSE(steps.canPlay);
        played.insert(steps.clipNo);
        // Slightly more than the 0.3 delay, so that the next round's step may sound again.
        tw.step_seconds(0.32f, 0.02f);
    }
    EXPECT_EQ(played, (std::set<int>{0, 1, 2, 3, 4}));
    // A second step within the delay stays silent.
    foot.transform().set_position({0, 5, 0});
    tw.step(1, 0.02f);
    foot.transform().set_position({0, 0, 0});
    tw.step(1, 0.02f);
    const int first = steps.clipNo;
    foot.transform().set_position({0, 5, 0});
    tw.step(1, 0.02f);
    // The ground changes while the foot is off it. The next contact comes 0.04 s after the last,
    // so a changed clip number would mean that the delay was ignored.
    ground.set_tag("Metal");
    foot.transform().set_position({0, 0, 0});
    tw.step(1, 0.02f);
    EXPECT_EQ(steps.clipNo, first) << "no metal clip within the delay";
}

}  // namespace
}  // namespace brawl_test
