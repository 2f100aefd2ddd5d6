// Stealth guards: damage and death by each cause, the stored slot, sight, the shot's damage,
// patrol and chase.
#include <gtest/gtest.h>

#include "ai/AiTypes.h"
#include "ai/DoneEnemyAI.h"
#include "ai/DoneEnemyShooting.h"
#include "ai/DoneEnemySight.h"
#include "ai/DoneHashIDs.h"
#include "ai/DoneLastPlayerSighting.h"
#include "gamestate/GameConstants.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PrefStore.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

// What the heroine receives from a guard's shot.
class ShotReceiver : public engine::Behaviour {
public:
    // Starts at -1 so that a shot of 0 damage can be told from no shot.
    int32_t lastDamage = -1;
    int32_t shots = 0;
    void TakeDamage(const engine::Damage& d) {
        lastDamage = d.value;
        ++shots;
    }
    // The shooter knows nothing of this class; the shot finds it by the message name, so the
    // string must match exactly.
    static void reflect(engine::Registry<ShotReceiver>& r) { r.op("TakeDamage", &ShotReceiver::TakeDamage); }
};

// A world with physics and a game controller that carries the hash ids and the shared last
// sighting. The controller is made first, and each test then adds the guards and the heroine it
// needs. The raw pointers refer to components that live in tw's world, so they are good only as
// long as their objects are.
class GuardTest : public ::testing::Test {
protected:
    GuardTest() {
        register_ai_types();
        tw.prefs();
        engine::install_physics(tw.world());
        engine::GameObject& gc = tw.create("GameController");
        gc.set_tag("GameController");
        hash = &gc.add<DoneHashIDs>();
        sighting = &gc.add<DoneLastPlayerSighting>();
    }

    // Makes an enemy that sees 12 units far and whose death is stored under "enemy" plus its id,
    // so "enemy3" by default. What a test changes on the returned guard is set after its creation
    // but before its first step.
    DoneEnemyAI& guard(const char* name, const Vector3& at, int32_t id = 3) {
        // As a scene loads it: every field filled before the guard is created.
        engine::World::CreationBatch batch(tw.world());
        engine::GameObject& g = tw.create(name);
        g.set_tag("Enemy");
        g.transform().set_position(at);
        auto& sight = g.add<DoneEnemySight>();
        sight.DetectingDistance = 12.0f;
        auto& ai = g.add<DoneEnemyAI>();
        ai.ID = id;
        if (agent) {
            auto& nav = g.add<engine::NavMeshAgent>();
            nav.stopping_distance = 0.5f;
        }
        return ai;
    }

    // The capsule reaches from the given point up to 1.8, since its centre is at 0.9 and its
    // height is 1.8. The call also points receiver and the global currentPlayer at the new
    // heroine, so both follow the latest one.
    engine::GameObject& heroine(const Vector3& at) {
        engine::GameObject& p = tw.create("Heroine");
        p.set_tag("Player");
        p.transform().set_position(at);
        auto& cap = p.add<engine::CapsuleCollider>();
        cap.center = {0, 0.9f, 0};
        cap.height = 1.8f;
        cap.radius = 0.3f;
        receiver = &p.add<ShotReceiver>();
        GameConstants::currentPlayer = p;
        return p;
    }

    // Read by guard(), so it must be set before that call; walker() does this.
    bool agent = false;
    // A missing key reads as 0, the same as a stored 0.
    int stored(const std::string& key) { return tw.prefs().get_int(key, 0); }

    engine::testing::TestWorld tw;
    DoneHashIDs* hash = nullptr;
    DoneLastPlayerSighting* sighting = nullptr;
    ShotReceiver* receiver = nullptr;
};

// This file calls nothing that GameConstants.cpp defines; the shared state is reset all the same.
TEST(GameConstantsReset, EveryTestWorldPutsTheSharedStateBack) {
    // The values differ from the expected ones, and the world is made only afterwards; that is why
    // this test does without the fixture, whose world would come too early.
    GameConstants::HeadShoot = true;
    GameConstants::PlayerHealth = 3.0f;
    GameConstants::isFps = true;
    engine::testing::TestWorld tw;
    EXPECT_FALSE(GameConstants::HeadShoot);
    EXPECT_FLOAT_EQ(GameConstants::PlayerHealth, 100.0f);
    EXPECT_FALSE(GameConstants::isFps);
}

TEST_F(GuardTest, GunHitsWearHealthDownAndTheHitAfterZeroKillsOnce) {
    DoneEnemyAI& g = guard("Guard", {0, 0, 0});
    tw.step();
    // Ten hits of 10 bring the health from 100 to exactly 0, and the guard still stands: it dies
    // by the hit that finds nothing left.
    for (int i = 0; i < 10; ++i) g.TakeDamage(10);
    EXPECT_FLOAT_EQ(g.Health, 0.0f);
    EXPECT_EQ(g.isdead, 0);
    g.TakeDamage(10);
    g.TakeDamage(10);  // a dead guard takes nothing more
    EXPECT_EQ(g.isdead, 1);
    EXPECT_EQ(stored("EnemyCount"), 1);
    EXPECT_EQ(stored("HeadshootCount"), 0);
    EXPECT_EQ(stored("enemy3"), 1);
    EXPECT_EQ(tw.log().count("HeadShoottrue4"), 1);
    tw.step_seconds(5.1f);
    EXPECT_EQ(tw.world().find("Guard"), nullptr);  // removed 5 s after the kill
}

TEST_F(GuardTest, AHitItLivesThroughMakesItFlinchAndTheKillDoesNot) {
    DoneEnemyAI& g = guard("Guard", {0, 0, 0});
    // With 10 left, the first hit below is one it lives through and the second is the kill.
    g.Health = 10.0f;
    auto& anim = g.game_object().add<engine::Animator>();
    std::string error;
    // The only state has no transitions, so nothing consumes the trigger, and get_bool can show
    // whether a hit raised it.
    anim.set_controller(engine::parse_animator_controller(
        R"({"parameters": [{"name": "Hit", "type": "trigger"}], "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})",
        "flinch", &error));
    ASSERT_TRUE(error.empty()) << error;
    tw.step();
    g.TakeDamage(10);  // down to 0, still standing
    EXPECT_TRUE(anim.get_bool("Hit"));
    // Cleared by hand; otherwise the first hit's trigger would still be up and the last check
    // could not tell who raised it.
    anim.reset_trigger("Hit");
    g.TakeDamage(10);  // the kill falls, it does not flinch
    EXPECT_EQ(g.isdead, 1);
    EXPECT_FALSE(anim.get_bool("Hit"));

    // A controller without the trigger is left alone, with no complaint.
    DoneEnemyAI& plain = guard("Plain", {3, 0, 0}, 4);
    // The id 4 given above keeps this guard off slot "enemy3", where the first guard's death was
    // just stored; sharing it would make this one start dead.
    plain.game_object().add<engine::Animator>().set_controller(engine::parse_animator_controller(
        R"({"layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})", "plain", &error));
    tw.step();
    plain.TakeDamage(10);
    EXPECT_TRUE(tw.log().lines(engine::LogLevel::error).empty());
}

TEST_F(GuardTest, HeadShotKillsAtOnceAndCountsBoth) {
    DoneEnemyAI& g = guard("Guard", {0, 0, 0});
    tw.step();
    // The damage is only 1 and the health stays at 100, so the death can come only from this flag.
    GameConstants::HeadShoot = true;
    // The type is spelled out because the guard takes both a plain number and a Damage record
    // under this message name.
    g.game_object().send_message("TakeDamage", int32_t{1});
    EXPECT_EQ(g.isdead, 1);
    EXPECT_FLOAT_EQ(g.Health, 100.0f);
    EXPECT_EQ(stored("EnemyCount"), 1);
    EXPECT_EQ(stored("HeadshootCount"), 1);
    // The kill uses the flag up, so the next hit does not count as a head shot by mistake.
    EXPECT_FALSE(GameConstants::HeadShoot);
}

TEST_F(GuardTest, NeckSnapKillsUnlessHealthIsAboveIt) {
    struct Case {
        float health;
        int32_t isdead;
        int32_t count;
    };
    // An isdead of 2 marks a neck snap, where a gun kill gives 1. The cases show that 101 still
    // dies and 150 lives; where between them the limit lies is not pinned down here.
    for (const Case c : {Case{100, 2, 1}, Case{101, 2, 1}, Case{150, 0, 0}}) {
        SCOPED_TRACE(c.health);
        // The preferences outlive the guard destroyed at the end of each round, so the count is
        // put back by hand.
        tw.prefs().set_int("EnemyCount", 0);
        DoneEnemyAI& g = guard("Guard", {0, 0, 0});
        g.Health = c.health;
        tw.step();
        g.TakeDamageNeck();
        EXPECT_EQ(g.isdead, c.isdead);
        EXPECT_EQ(stored("EnemyCount"), c.count);
        tw.world().destroy(g.game_object());
        tw.step();
    }
}

TEST_F(GuardTest, KilledByTwoCausesInOneStepDiesOnceAndCountsOnce) {
    DoneEnemyAI& g = guard("Guard", {0, 0, 0});
    auto& snap = tw.create("SnapVolume", &g.transform()).add<engine::SphereCollider>();
    snap.is_trigger = true;
    // Wired up so that the last check can show the death switching the snap volume off.
    g.SnapNeckCollider = snap;
    tw.step();
    // The first cause settles the death: isdead becomes 2, and the gun, the blade and the second
    // snap that follow change neither it nor the counts.
    g.TakeDamageNeck();
    GameConstants::HeadShoot = true;
    g.TakeDamage(40);  // a head shot in the same step
    g.game_object().send_message("TakeDamage", engine::Damage(30, false, false, {}, 0));  // and a blade
    g.TakeDamageNeck();  // the snap window's next frame
    EXPECT_EQ(g.isdead, 2);
    EXPECT_EQ(stored("EnemyCount"), 1);
    EXPECT_EQ(stored("HeadshootCount"), 0);
    EXPECT_TRUE(GameConstants::HeadShoot);  // nobody took it: the next gun kill may
    EXPECT_FALSE(snap.enabled());
}

TEST_F(GuardTest, MeleeBlowsReachTheGuardThroughItsMessage) {
    DoneEnemyAI& g = guard("Guard", {0, 0, 0});
    tw.step();
    // The record's first argument is the damage: 100 - 35 leaves 65.
    g.game_object().send_message("TakeDamage", engine::Damage(35, false, false, {}, 1));
    EXPECT_FLOAT_EQ(g.Health, 65.0f);
}

TEST_F(GuardTest, AGuardSavedDeadStartsDeadAndNeverActs) {
    // The slot must be filled before the guard is made, because the guard reads it when it starts.
    // The stored 2 is expected to come back as an isdead of 1.
    tw.prefs().set_int("enemy7", 2);
    // She stands 3 units straight ahead, where a living guard would see her, so the sight check
    // below means something.
    heroine({0, 0, 3});
    DoneEnemyAI& g = guard("Guard", {0, 0, 0}, 7);
    tw.step(10);
    EXPECT_EQ(g.isdead, 1);
    EXPECT_FALSE(g.game_object().get<DoneEnemySight>()->playerInSight);
    g.TakeDamage(200);
    EXPECT_EQ(stored("EnemyCount"), 0);
    EXPECT_NE(tw.world().find("Guard"), nullptr);  // its body stays
}

TEST_F(GuardTest, SightNeedsRangeConeAndAClearLine) {
    struct Case {
        const char* what;
        Vector3 player;
        bool wall;
        bool seen;
    };
    // Each unseen case breaks one condition only. The guard looks along +z and sees 12 far: 6
    // ahead is within reach and 13 is too far. The point beside it is only about 6 away but some
    // 85 degrees off its forward direction.
    for (const Case c : {Case{"ahead", {0, 0, 6}, false, true}, Case{"behind", {0, 0, -6}, false, false},
                         Case{"beside, outside the cone", {6, 0, 0.5f}, false, false},
                         Case{"too far", {0, 0, 13}, false, false}, Case{"behind a wall", {0, 0, 6}, true, false}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& p = heroine(c.player);
        engine::GameObject* wall = nullptr;
        if (c.wall) {
            wall = &tw.create("Wall");
            // Halfway between the two, the wall covers heights from -0.5 to 2.5, so no line passes
            // over it to the heroine's head at 1.8.
            wall->transform().set_position({0, 1, 3});
            wall->add<engine::BoxCollider>().size = {4, 3, 0.3f};
        }
        DoneEnemyAI& g = guard("Guard", {0, 0, 0});
        tw.step(2);
        EXPECT_EQ(g.game_object().get<DoneEnemySight>()->playerInSight, c.seen);
        if (c.seen) EXPECT_EQ(g.game_object().get<DoneEnemySight>()->personalLastSighting, c.player);
        tw.world().destroy(g.game_object());
        tw.world().destroy(p);
        if (wall) tw.world().destroy(*wall);
        tw.step();
    }
}

TEST_F(GuardTest, ShotDamageFallsFromMaximumToMinimumAcrossTheCollider) {
    struct Case {
        float distance;
        int32_t damage;
    };
    // The damage falls evenly over the collider's radius of 10, from 120 at the centre to 45 at
    // the edge. At 5 it is halfway, 82.5, which is cut to 82.
    for (const Case c : {Case{0, 120}, Case{5, 82}, Case{10, 45}}) {
        SCOPED_TRACE(c.distance);
        engine::GameObject& p = heroine({0, 0, c.distance});
        engine::GameObject& g = tw.create("Shooter");
        auto& col = g.add<engine::SphereCollider>();
        col.radius = 10.0f;
        col.is_trigger = true;
        auto& anim = g.add<engine::Animator>();
        std::string error;
        anim.set_controller(engine::parse_animator_controller(
            R"({"parameters": [{"name": "Shot", "type": "float"}], "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})",
            "shot", &error));
        auto& shooting = g.add<DoneEnemyShooting>();
        tw.step();
        anim.set_float("Shot", 1.0f);
        tw.step(3);  // one shot per rise of "Shot"
        // heroine() puts a new receiver in place each round, so the count starts from 0 and the
        // three steps must add just one.
        EXPECT_EQ(receiver->shots, 1);
        EXPECT_EQ(receiver->lastDamage, c.damage);
        anim.set_float("Shot", 0.0f);
        tw.step();
        EXPECT_FALSE(shooting.shooting);
        tw.world().destroy(g);
        tw.world().destroy(p);
        tw.step();
    }
}

// --- on the navigation mesh ------------------------------------------------------------------------

class GuardPatrolTest : public GuardTest {
protected:
    // The floor's top lies at height 0: its centre is at -0.1 and it is 0.2 thick. At 40 by 40 it
    // reaches 20 to each side, which holds all the positions used below.
    GuardPatrolTest() {
        nav = &engine::install_navigation(tw.world(), cache.path());
        engine::GameObject& floor = tw.create("Floor");
        floor.transform().set_position({0, -0.1f, 0});
        floor.add<engine::BoxCollider>().size = {40, 0.2f, 40};
        floor.add<engine::NavMeshStatic>();
    }
    // Gives the guard a navigation agent and its waypoints, then rebuilds the mesh, so a test can
    // step right after the call. The points are added once the guard exists but before its first
    // step. A single point at its own position makes it stay where it is.
    DoneEnemyAI& walker(const char* name, const Vector3& at, std::vector<Vector3> points) {
        agent = true;
        DoneEnemyAI& g = guard(name, at);
        for (size_t i = 0; i < points.size(); ++i) {
            engine::GameObject& wp = tw.create("Waypoint");
            wp.transform().set_position(points[i]);
            g.patrolWayPoints.push_back(wp.transform());
        }
        g.patrolWaitTime = 0.5f;
        EXPECT_TRUE(nav->rebuild());
        return g;
    }
    engine::testing::TempFolder cache;
    engine::NavigationSystem* nav = nullptr;
};

TEST_F(GuardPatrolTest, PatrolVisitsEveryWaypointAndWrapsToTheFirst) {
    // More than 15 units from even the nearest waypoint, beyond the sight range of 12, so she
    // never interrupts the patrol.
    heroine({15, 0, 15});
    DoneEnemyAI& g = walker("Guard", {0, 0, 0}, {{4, 0, 0}, {4, 0, 4}});
    std::vector<int32_t> seen{g.wayPointIndex};
    // Only changes of the index are recorded, so 0, 1, 0, 1 shows the wrap and the start of a
    // second round. The cap of 900 steps, 15 seconds at 60 a second, ends the loop if the guard
    // gets stuck.
    for (int i = 0; i < 900 && seen.size() < 4; ++i) {
        tw.step();
        if (g.wayPointIndex != seen.back()) seen.push_back(g.wayPointIndex);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST_F(GuardPatrolTest, GlobalSightingSendsOnlyListeningGuardsAndTheChaseEndsForAll) {
    // Over 25 units from both guards and from the place they are sent to, so only the global
    // sighting can start a chase.
    heroine({18, 0, -18});
    DoneEnemyAI& listener = walker("Listener", {0, 0, 0}, {{0, 0, 0}});
    DoneEnemyAI& deaf = walker("Deaf", {-6, 0, 0}, {{-6, 0, 0}});
    // This flag makes a guard listen to the global sighting; the other guard keeps the default and
    // must not react.
    listener.game_object().get<DoneEnemySight>()->changeWaypoint = true;
    tw.step(5);
    sighting->position = {6, 0, 6};
    tw.step();
    EXPECT_EQ(listener.game_object().get<DoneEnemySight>()->personalLastSighting, (Vector3{6, 0, 6}));
    EXPECT_EQ(deaf.game_object().get<DoneEnemySight>()->personalLastSighting, sighting->resetPosition);
    EXPECT_TRUE(tw.log().contains("guard Listener chases the last sighting"));
    // It runs there, waits chaseWaitTime (5 s) and gives up: the global sighting is cleared.
    int frames = 0;
    // A position equal to resetPosition means that there is no sighting, so the loop ends when the
    // listener gives up.
    while (!(sighting->position == sighting->resetPosition) && frames < 1200) {
        tw.step();
        ++frames;
    }
    EXPECT_LT(frames, 1200);
    // More than 300 frames at 60 a second shows that the 5 seconds were really waited out; the cap
    // of 1200 allows 20 seconds in all.
    EXPECT_GT(frames, 5 * 60);
    EXPECT_LT(Vector3::distance(listener.transform().position(), {6, 0, 6}), 1.5f);
    EXPECT_TRUE(tw.log().contains("guard Listener patrols"));
}

TEST_F(GuardPatrolTest, AMissingWaypointIsSkippedWithOneLine) {
    heroine({15, 0, 15});
    DoneEnemyAI& g = walker("Guard", {0, 0, 0}, {{4, 0, 0}});
    // An empty entry is made the current waypoint, so the patrol meets it at once. In 30 steps it
    // must be reported a single time, and the guard must go on patrolling.
    g.patrolWayPoints.push_back({});
    g.wayPointIndex = 1;
    tw.step(30);
    EXPECT_EQ(tw.log().count("DoneEnemyAI.patrolWayPoints[1] is missing"), 1);
    EXPECT_TRUE(tw.log().contains("guard Guard patrols"));
}

}  // namespace
