// NPC soldiers: how they spawn, stand watch, patrol, hear, see, shoot and take hits; the kit's
// registry, damage receiver and spawner beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ai/AI.h"
#include "ai/AiTypes.h"
#include "firearms/CameraKick.h"
#include "firearms/FirearmsTypes.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/FirstPersonKit.h"
#include "platform/kits/first_person/NPCAttack.h"
#include "platform/kits/first_person/NPCDamage.h"
#include "platform/kits/first_person/NPCRegistry.h"
#include "platform/kits/first_person/NPCSpawner.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/first_person/WaypointGroup.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

// Sight casts stop at this layer. The sight test puts the same wall on layer 0 and expects the
// soldier to see through it.
constexpr int kWallLayer = 10;
constexpr int kPlayerLayer = 11;
// The spawner test's prefab writes this same 13 in its JSON, so the two must change together.
constexpr int kSoldierLayer = 13;

// Soldiers here stay idle unless a test calls floor(), which lets hearing, sight and damage be
// checked by direct calls without the soldier's routines interfering.
class SoldierTest : public ::testing::Test {
protected:
    SoldierTest() {
        register_ai_types();
        register_firearms_types();
        engine::register_first_person_types();
        engine::register_physics_types();
        engine::register_nav_types();
        engine::install_physics(tw.world());
        engine::GameObject& mgr = tw.create("NPC Manager");
        // The registry must exist before player() runs, because that helper writes the player into
        // it.
        registry = &mgr.add<engine::NPCRegistry>();
    }

    // The navigation mesh: a 60 m floor. Without it soldiers idle after their spawn wait.
    void floor() {
        nav = &engine::install_navigation(tw.world(), cache.path());
        engine::GameObject& f = tw.create("Floor");
        // Half of the 0.2 m thickness lies below the centre, which puts the walkable top exactly
        // at y 0, where soldiers and waypoints are placed.
        f.transform().set_position({0, -0.1f, 0});
        f.add<engine::BoxCollider>().size = {60, 0.2f, 60};
        f.add<engine::NavMeshStatic>();
        // The rebuild comes after the floor has both its collider and its static mark. Soldiers
        // are created later, so their bodies are not there when the mesh is made.
        EXPECT_TRUE(nav->rebuild());
    }

    // The first-person player as the shooter kit has her: body, walker and hit points, the main
    // camera's CameraKick naming her and the weapon holder, and a weapon in hand.
    engine::GameObject& player(const Vector3& at) {
        engine::World::CreationBatch batch(tw.world());
        engine::GameObject& p = tw.create("FPS Player");
        p.set_tag("Player");
        p.set_layer(kPlayerLayer);
        // Her origin sits at half her height of 1.8, so the position passed in is the ground under
        // her feet. A soldier's origin is at its feet instead.
        p.transform().set_position(at + Vector3{0, 0.9f, 0});
        auto& mover = p.add<engine::CharacterMover>();
        mover.radius = 0.35f;
        mover.height = 1.8f;
        p.add<engine::FPSWalkerComponent>();
        fps = &p.add<engine::FPSPlayerComponent>();
        // The registry is handed the player directly, so the tests do not depend on how it would
        // find her.
        registry->player = *fps;
        engine::GameObject& cam = tw.create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add<engine::Camera>();
        engine::GameObject& holder = tw.create("Weapon Holder", &cam.transform());
        weapons = &holder.add<engine::PlayerWeaponsComponent>();
        engine::GameObject& gun = tw.create("Gun", &holder.transform());
        // The gun starts inactive and is not yet the current weapon; a test that needs a shot to
        // be heard has to call arm() first.
        gun.set_active(false);
        weapon = &gun.add<engine::FPSWeapon>();
        auto& kick = cam.add<CameraKick>();
        kick.playerObj = p;
        kick.weaponObj = holder;
        return p;
    }
    // After the first frame (the weapon list settles), the weapon she holds.
    void arm() { weapons->CurrentWeaponBehaviorComponent = *weapon; }
    // Only stamps the time of the last shot, with no bullet fired. That is enough for hearing,
    // which compares this time with the present.
    void shoot_now() { weapon->shootStartTime = tw->time().time(); }

    // Builds a full soldier inside one batch. The setup callback runs last, so it can override the
    // values set here, and it still runs before the batch closes. Fields that decide the spawn
    // therefore belong in setup, not after the call.
    AI& soldier(const char* name, const Vector3& at, int32_t faction, std::function<void(AI&)> setup = {},
                float yaw = 0.0f) {
        engine::World::CreationBatch batch(tw.world());
        engine::GameObject& s = tw.create(name);
        s.set_layer(kSoldierLayer);
        s.transform().set_position(at);
        s.transform().set_euler_angles({0, yaw, 0});
        auto& cap = s.add<engine::CapsuleCollider>();
        cap.radius = 0.3f;
        cap.height = 1.8f;
        // The centre at half the height puts the capsule's bottom at the soldier's position, so y
        // 0 means standing on the floor.
        cap.center = {0, 0.9f, 0};
        s.add<engine::NavMeshAgent>();
        s.add<engine::NPCDamage>();
        s.add<engine::NPCAttack>().fireRate = 10.0f;
        AI& ai = s.add<AI>();
        ai.factionNum = faction;
        ai.eyeHeight = 1.5f;
        ai.runSpeed = 4.0f;
        ai.walkSpeed = 1.5f;
        if (setup) setup(ai);
        return ai;
    }

    // The position is the wall's centre. At (0, 1, 5) with size (6, 3, 0.4) it spans y -0.5 to 2.5
    // and x -3 to 3, which covers the line between a soldier and a player on the z axis.
    engine::GameObject& wall(const Vector3& at, const Vector3& size, int layer = kWallLayer) {
        engine::GameObject& w = tw.create("Wall");
        w.set_layer(layer);
        w.transform().set_position(at);
        w.add<engine::BoxCollider>().size = size;
        return w;
    }

    // The list keeps the order given. An AI's firstWaypoint counts from one, so the value 2 means
    // points[1].
    engine::WaypointGroup& group(std::vector<Vector3> points) {
        engine::GameObject& g = tw.create("Waypoints");
        auto& wg = g.add<engine::WaypointGroup>();
        for (const Vector3& p : points) {
            engine::GameObject& wp = tw.create("Waypoint", &g.transform());
            wp.transform().set_position(p);
            wg.wayPoints.emplace_back(wp.transform());
        }
        return wg;
    }

    // Everything but the registry and the floor, and a fresh log.
    void clear() {
        for (engine::GameObject* o : tw.world().objects())
            if (o->name() != "NPC Manager" && o->name() != "Floor") tw.world().destroy(*o);
        tw.step();
        registry->Npcs.clear();
        tw.log().clear();
    }

    // Gives a zero-based index, while the log lines and firstWaypoint count from one. The result
    // is -1 when the soldier has no waypoint from its group. The group itself must be set, since
    // it is read without a check.
    static int index_of(const AI& ai) {
        const auto& points = ai.waypointGroup->wayPoints;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i] == ai.curWayPoint) return static_cast<int>(i);
        return -1;
    }

    engine::testing::TestWorld tw;
    engine::testing::TempFolder cache;
    engine::NavigationSystem* nav = nullptr;
    engine::NPCRegistry* registry = nullptr;
    engine::FPSPlayerComponent* fps = nullptr;
    engine::PlayerWeaponsComponent* weapons = nullptr;
    engine::FPSWeapon* weapon = nullptr;
};

// --- spawn --------------------------------------------------------------------------------------

TEST_F(SoldierTest, OffTheNavigationMeshASoldierLogsOnceAndStaysIdle) {
    player({0, 0, 10});
    AI& s = soldier("S", {0, 0, 0}, 2);
    tw.step_seconds(0.9f);
    EXPECT_FALSE(tw.log().contains("NPC can't find Navmesh"));  // the spawn waits one second
    tw.step_seconds(3.0f);
    EXPECT_EQ(tw.log().count("<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
                             "reposition NPC closer to navmesh."),
              1);
    EXPECT_EQ(s.running_routines(), 0);  // no footsteps, no watch
}

// Hunting wins over a valid patrol. A patrol needs a group and a first waypoint within it: with
// two points, 1 and 2 are in range, while 0 and 3 fall back to a watch.
TEST_F(SoldierTest, SpawnChoosesHuntPatrolOrWatch) {
    struct Case {
        const char* what;
        bool hunt;
        bool group;
        int32_t first;
        const char* line;
        const char* routine;
    };
    floor();
    for (const Case c : {Case{"no group", false, false, 1, "soldier S stands watch", "StandWatch"},
                         Case{"first waypoint 0", false, true, 0, "soldier S stands watch", "StandWatch"},
                         Case{"first waypoint past the end", false, true, 3, "soldier S stands watch", "StandWatch"},
                         Case{"a valid first waypoint", false, true, 2, "soldier S patrols from waypoint 2", "Patrol"},
                         Case{"hunting", true, true, 1, "soldier S hunts the player", "AttackTarget"}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& p = player({0, 0, 25});
        engine::WaypointGroup& g = group({{4, 0, 0}, {4, 0, 4}});
        AI& s = soldier("S", {0, 0, 0}, 1, [&](AI& ai) {
            ai.huntPlayer = c.hunt;
            if (c.group) ai.waypointGroup = g;
            ai.firstWaypoint = c.first;
        });
        // Long enough to pass the one-second spawn wait, after which one main routine and the
        // footsteps should be running.
        tw.step_seconds(1.2f);
        EXPECT_EQ(tw.log().count(c.line), 1);
        EXPECT_EQ(s.running_routines(c.routine), 1);
        EXPECT_EQ(s.running_routines("PlayFootSteps"), 1);
        if (c.hunt) {
            // A hunter created in faction 1 is moved to faction 2, because faction 1 ignores a
            // player who has not hurt it. Its attack range becomes large enough to cover the whole
            // 60 m floor.
            EXPECT_EQ(s.factionNum, 2);
            EXPECT_EQ(s.target.get(), &p.transform());
            EXPECT_FLOAT_EQ(s.attackRange, 2048.0f);
        }
        clear();
    }
}

TEST_F(SoldierTest, RandomSpawnChanceKeepsOrRemovesTheSoldier) {
    // Only the two certain chances are tried, so the result does not depend on a random draw. The
    // decision falls within two frames, long before the spawn wait is over.
    for (const float chance : {1.0f, 0.0f}) {
        SCOPED_TRACE(chance);
        soldier("S", {0, 0, 0}, 1, [&](AI& ai) { ai.randomSpawnChance = chance; });
        tw.step(2);
        const bool stays = tw.world().find("S") != nullptr;
        EXPECT_EQ(stays, chance == 1.0f);
        if (stays) EXPECT_EQ(registry->Npcs.size(), 1u);
        clear();
    }
}

// --- patrol -------------------------------------------------------------------------------------

TEST_F(SoldierTest, ASpawnedSoldierRunsToItsFirstWaypointThenWalksBackAndForth) {
    floor();
    player({0, 0, -28});
    engine::WaypointGroup& g = group({{6, 0, 0}, {6, 0, 6}});
    AI& s = soldier("S", {0, 0, 0}, 1, [&](AI& ai) {
        ai.spawned = true;
        ai.walkOnPatrol = false;
        ai.waypointGroup = g;
        ai.firstWaypoint = 2;
    });
    tw.step();
    // The soldier is marked as spawned, and the test sends the spawn message itself after one
    // frame, once the soldier is set up.
    s.game_object().send_message("SpawnNPC");
    tw.step_seconds(1.5f);
    EXPECT_EQ(index_of(s), 1);
    EXPECT_FLOAT_EQ(s.agent->speed, 4.0f);  // runSpeed to the first waypoint
    std::vector<int> visited{index_of(s)};
    // The run of about 8.5 m at 4 m/s and the 6 m legs at 1.5 m/s need roughly 10 s in sum, so the
    // cap is reached only if the patrol stalls.
    for (int i = 0; i < 60 * 40 && visited.size() < 4; ++i) {
        tw.step();
        if (index_of(s) != visited.back()) visited.push_back(index_of(s));
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_TRUE(s.walkOnPatrol);
    EXPECT_FLOAT_EQ(s.agent->speed, 1.5f);  // walkSpeed between them
}

// With patrolOnce the soldier stops at the end of the list instead of starting over. The loop ends
// at the log line, and the 3 s after it show that no patrol starts again.
TEST_F(SoldierTest, PatrolOnceStandsWatchAtTheLastWaypoint) {
    floor();
    player({0, 0, -28});
    engine::WaypointGroup& g = group({{4, 0, 0}, {4, 0, 5}, {-2, 0, 8}});
    AI& s = soldier("S", {0, 0, 0}, 1, [&](AI& ai) {
        ai.waypointGroup = g;
        ai.patrolOnce = true;
        ai.walkOnPatrol = false;
    });
    std::vector<int> visited;
    for (int i = 0; i < 60 * 30 && !tw.log().contains("stands watch at waypoint"); ++i) {
        tw.step();
        if (s.curWayPoint && (visited.empty() || index_of(s) != visited.back())) visited.push_back(index_of(s));
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    // The log counts from one: its waypoint 3 is index 2 in the visited list.
    EXPECT_TRUE(tw.log().contains("soldier S stands watch at waypoint 3"));
    tw.step_seconds(3.0f);
    EXPECT_EQ(s.running_routines("Patrol"), 0);
    EXPECT_EQ(s.running_routines("StandWatch"), 1);
    // The soldier need not stand exactly on the point, so anything within 2.5 m counts as arrived.
    EXPECT_LT(Vector3::distance(s.transform().position(), {-2, 0, 8}), 2.5f);
}

TEST_F(SoldierTest, ARemovedWaypointTurnsThePatrolIntoAWatch) {
    floor();
    player({0, 0, -28});
    engine::WaypointGroup& g = group({{8, 0, 0}, {8, 0, 8}});
    AI& s = soldier("S", {0, 0, 0}, 1, [&](AI& ai) { ai.waypointGroup = g; });
    tw.step_seconds(1.5f);
    // The first waypoint is 8 m away and the soldier has had only about half a second since its
    // spawn wait, so the point vanishes while it is still the current goal.
    tw.world().destroy(g.wayPoints[0]->game_object());
    tw.step_seconds(1.5f);
    EXPECT_EQ(s.running_routines("Patrol"), 0);
    EXPECT_EQ(s.running_routines("StandWatch"), 1);
    EXPECT_EQ(tw.log().count("soldier S lost its waypoint: it stands watch"), 1);
}

// --- hearing and sight (no navigation mesh: the soldiers' own routines stay idle) ----------------

TEST_F(SoldierTest, HearingNeedsAHostileEarARecentLoudShotAndRange) {
    struct Case {
        const char* what;
        int32_t faction;
        bool attacked;
        float ago;
        bool silent;
        float distance;
        bool wall;
        bool heard;
    };
    for (const Case c : {Case{"hostile, 1 s after a shot", 2, false, 1.0f, false, 10, false, true},
                         Case{"hostile, 3 s after it", 2, false, 3.0f, false, 10, false, false},
                         Case{"a silent weapon", 2, false, 0.5f, true, 10, false, false},
                         Case{"beyond listenRange", 3, false, 0.5f, false, 35, false, false},
                         Case{"through a wall", 2, false, 0.5f, false, 10, true, true},
                         Case{"faction 1 ignores her", 1, false, 0.5f, false, 10, false, false},
                         Case{"faction 1 once she hurt it", 1, true, 0.5f, false, 10, false, true}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& p = player({0, 0, c.distance});
        if (c.wall) wall({0, 1, c.distance / 2}, {6, 3, 0.4f});
        AI& s = soldier("S", {0, 0, 0}, c.faction, [&](AI& ai) { ai.playerAttacked = c.attacked; });
        // Three frames are enough for the weapon list to settle, so arm() can follow. They also
        // stay well inside the one-second spawn wait.
        tw.step(3);
        arm();
        weapon->silentShots = c.silent;
        // For the 3 s row this gives a time before the world began. That is fine, because only the
        // difference from now matters.
        weapon->shootStartTime = tw->time().time() - c.ago;
        s.target = p.transform();
        // The return value is about sight and is dropped here. Hearing is worked out in the same
        // call and leaves its result in heardPlayer and timeout.
        s.CanSeeTarget();
        EXPECT_EQ(s.heardPlayer, c.heard);
        if (c.heard) EXPECT_NEAR(s.timeout, tw->time().time() + 6.0f, 1e-3f);
        clear();
    }
}

// Hearing depends on having a target. The player stands at 20 m: with playerDistance at 5 the
// registry withholds her and constant shooting goes unnoticed, and at 30 it hands her over and the
// next shot is heard.
TEST_F(SoldierTest, AWatchWithoutATargetHearsNothingUntilTheRegistryGivesOne) {
    floor();
    player({0, 0, 20});
    registry->playerDistance = 5.0f;  // too short to hand her to the soldier
    AI& s = soldier("S", {0, 0, 0}, 2);
    tw.step();
    arm();
    for (int i = 0; i < 60 * 4; ++i) {
        // Stamping a shot on each frame keeps it recent, so silence in the first loop cannot be
        // blamed on an old shot.
        shoot_now();
        tw.step();
    }
    EXPECT_FALSE(s.heardPlayer);
    EXPECT_FALSE(s.target);
    registry->playerDistance = 30.0f;
    for (int i = 0; i < 60 * 3 && !s.heardPlayer; ++i) {
        shoot_now();
        tw.step();
    }
    EXPECT_TRUE(s.heardPlayer);
    EXPECT_TRUE(tw.log().contains("soldier S hears the player's shot"));
}

TEST_F(SoldierTest, SightNeedsAClearCastOnTheSearchLayers) {
    struct Case {
        const char* what;
        float distance;
        int wall_layer;  // -1: no wall
        bool seen;
    };
    for (const Case c :
         {Case{"in the clear", 10, -1, true}, Case{"a wall between", 10, kWallLayer, false},
          Case{"a wall on a layer sight ignores", 10, 0, true}, Case{"beyond the notice distance", 32, -1, false}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& p = player({0, 0, c.distance});
        if (c.wall_layer >= 0) wall({0, 1, 5}, {6, 3, 0.4f}, c.wall_layer);
        AI& s = soldier("S", {0, 0, 0}, 2);
        tw.step(3);
        s.target = p.transform();
        // The target was assigned by hand, so its eye height has to be as well. The value is the
        // one a soldier uses when it turns on the player.
        s.targetEyeHeight = 0.45f;
        EXPECT_EQ(s.CanSeeTarget(), c.seen);
        // The blocked flag is the exact opposite of the result, also at 32 m, where nothing stands
        // in the way and only the distance fails.
        EXPECT_EQ(s.sightBlocked, !c.seen);
        clear();
    }
}

// What the debug view would draw.
struct GizmoLog : engine::GizmoPainter {
    struct Line {
        Vector3 from, to;
        engine::Color color;
    };
    std::vector<Line> lines;
    int spheres = 0;
    void line(const Vector3& a, const Vector3& b, const engine::Color& c) override { lines.push_back({a, b, c}); }
    void sphere(const Vector3&, float, const engine::Color&) override { ++spheres; }
};

TEST_F(SoldierTest, ItsSightLinesAreDrawnOnlyWhenAskedRedWhileBlocked) {
    for (const bool walled : {false, true}) {
        SCOPED_TRACE(walled ? "a wall between" : "in the clear");
        engine::GameObject& p = player({0, 0, 10});
        if (walled) wall({0, 1, 5}, {6, 3, 0.4f});
        AI& s = soldier("S", {0, 0, 0}, 2);
        tw.step(3);
        s.target = p.transform();
        s.targetEyeHeight = 0.45f;
        // Set by hand so that the first line has a known end in the walled row too, where the
        // soldier has never seen her.
        s.lastVisibleTargetPosition = s.target_aim_point();
        s.CanSeeTarget();
        GizmoLog quiet;
        // With the debug switch at its default, not even the spheres may be drawn.
        s.draw_gizmos(quiet);
        EXPECT_TRUE(quiet.lines.empty());
        EXPECT_EQ(quiet.spheres, 0);

        s.drawDebugGizmos = true;
        GizmoLog g;
        s.draw_gizmos(g);
        EXPECT_EQ(g.spheres, 2);  // the soldier and its eye
        // An assertion rather than an expectation, because the lines below index into the list.
        ASSERT_EQ(g.lines.size(), 2u);
        EXPECT_EQ(g.lines[0].from, s.eye_position());
        EXPECT_EQ(g.lines[0].to, s.lastVisibleTargetPosition);
        EXPECT_EQ(g.lines[0].color, walled ? engine::Color::red() : engine::Color::green());
        EXPECT_EQ(g.lines[1].to, s.target_aim_point());
        clear();
    }
}

// Positions and layers stay the same between the two calls. The playerAttacked flag alone turns a
// blocked view at 6 m into a clear one.
TEST_F(SoldierTest, AFactionOneSoldierCannotSeeAPlayerWhoDidItNoHarm) {
    engine::GameObject& p = player({0, 0, 6});
    AI& s = soldier("S", {0, 0, 0}, 1);
    tw.step(3);
    s.target = p.transform();
    s.targetEyeHeight = 0.45f;
    EXPECT_FALSE(s.CanSeeTarget());  // her own body blocks its sight
    s.playerAttacked = true;
    EXPECT_TRUE(s.CanSeeTarget());
}

// --- registry -----------------------------------------------------------------------------------

TEST_F(SoldierTest, TheRegistryPicksTheNearestHostileOrThePlayer) {
    struct Case {
        const char* what;
        int32_t faction;
        float player_at;  // distance; 0: no player
        const char* expected;
        bool keeps;  // nobody hostile in reach keeps the target (the player within playerDistance is)
    };
    for (const Case c : {Case{"faction 1: the nearest of 2 and 3, never the player", 1, 2, "Three", true},
                         Case{"faction 2: the player when nearer than any NPC", 2, 2.5f, "FPS Player", false},
                         Case{"faction 2: an NPC nearer than the player", 2, 9, "Three", false},
                         Case{"faction 3: the player beyond playerDistance is not picked", 3, 40, "One", true}}) {
        SCOPED_TRACE(c.what);
        if (c.player_at > 0) player({c.player_at, 0, 0});
        std::vector<AI*> npcs{&soldier("One", {-4, 0, 0}, 1), &soldier("Two", {0, 0, 5}, 2),
                              &soldier("Three", {0, 0, -3}, 3), &soldier("Off", {1, 0, 0}, 2)};
        AI& s = soldier("S", {0, 0, 0}, c.faction);
        tw.step(2);
        // Switched off only after two frames, when it has had time to register. At 1 m it would be
        // the nearest hostile for factions 1 and 3 if activity were not checked.
        npcs[3]->game_object().set_active(false);  // an inactive NPC is never picked
        registry->FindClosestTarget(s.game_object(), 30.0f, s.factionNum);
        ASSERT_TRUE(s.target);
        EXPECT_EQ(s.target->game_object().name(), c.expected);
        if (c.keeps) {
            // Within 0.5 m there is no hostile NPC, and an empty search must leave the earlier
            // target in place instead of clearing it.
            registry->FindClosestTarget(s.game_object(), 0.5f, s.factionNum);
            EXPECT_EQ(s.target->game_object().name(), c.expected);
        }
        clear();
    }
}

// --- shooting -----------------------------------------------------------------------------------

TEST_F(SoldierTest, ASoldierTurnsToFaceThePlayerBeforeItShootsAndPausesBetweenShots) {
    floor();
    engine::GameObject& p = player({0, 0, 8});
    AI& s = soldier(
        "S", {0, 0, 0}, 2, [](AI& ai) { ai.shotDuration = 0.2f; }, 150.0f);
    std::vector<float> shots;
    float angle_at_first_shot = -1.0f;
    for (int i = 0; i < 60 * 12; ++i) {
        tw.step();
        // The counter is compared once per frame, so each recorded time is that of the frame in
        // which the shot was fired.
        if (s.NPCAttackComponent->shotsFired > static_cast<int32_t>(shots.size())) {
            shots.push_back(tw->time().time());
            if (shots.size() == 1) {
                Vector3 to = p.transform().position() - s.transform().position();
                // Height is dropped because her origin is 0.9 m up while the soldier's is at its
                // feet; that difference would add to the angle.
                to.y = 0;
                angle_at_first_shot = Vector3::angle(s.transform().forward(), to);
            }
        }
    }
    ASSERT_GE(shots.size(), 3u);
    EXPECT_GT(shots[0], 1.0f + 0.35f);  // after the spawn wait and a turn of 150 degrees
    EXPECT_LT(angle_at_first_shot, 3.0f);
    // The pause is at least 2 * 0.35 + 0.2 = 0.9 s. The 0.02 taken off allows for shots being
    // timed in whole frames.
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 2 * 0.35f + 0.2f - 0.02f);
    EXPECT_LT(fps->hitPoints, 100.0f);
    EXPECT_TRUE(tw.log().contains("soldier S fires at FPS Player: hits FPS Player"));
    EXPECT_EQ(s.target.get(), &p.transform());
}

// --- the damage receiver --------------------------------------------------------------------------

TEST_F(SoldierTest, HitsWidenTheNoticeDistanceForSixSecondsAndABadOneTurnsItOnThePlayer) {
    floor();
    player({0, 0, -25});
    AI& s = soldier("S", {0, 0, 0}, 1, [](AI& ai) { ai.attackRange = 10.0f; });
    auto& receiver = *s.game_object().get<engine::NPCDamage>();
    tw.step_seconds(1.5f);
    // The attacker's transform is null and the last argument is true, which is how a hit by the
    // player is passed here. The friendly-fire test passes the shooter's transform and false
    // instead.
    receiver.ApplyDamage(20, {0, 0, 1}, {0, 1, -25}, nullptr, true);
    EXPECT_FLOAT_EQ(s.attackedTime, tw->time().time());
    EXPECT_FALSE(s.playerAttacked);  // 80 of 100 left: still above 0.65 of them
    // The wider range is not set inside ApplyDamage. It appears when the soldier's own routine
    // next runs, so the test waits before reading it.
    tw.step_seconds(1.1f);
    EXPECT_FLOAT_EQ(s.attackRangeAmt, 30.0f);
    // Now 7.1 s after the hit, which is past the six seconds, so the range must be back at its own
    // value.
    tw.step_seconds(6.0f);
    EXPECT_FLOAT_EQ(s.attackRangeAmt, 10.0f);
    // This leaves 60 hit points, below the limit of 65, so unlike the first hit it makes the
    // player an enemy at once.
    receiver.ApplyDamage(20, {0, 0, 1}, {0, 1, -25}, nullptr, true);
    EXPECT_TRUE(s.playerAttacked);
    EXPECT_TRUE(s.damaged);
    EXPECT_EQ(s.target.get(), &tw.world().find("FPS Player")->transform());
    EXPECT_NEAR(s.targetEyeHeight, 0.45f, 1e-4f);
    EXPECT_EQ(tw.log().count("soldier S turns on the player"), 1);
    receiver.ApplyDamage(20, {0, 0, 1}, {0, 1, -25}, nullptr, true);
    EXPECT_EQ(tw.log().count("soldier S turns on the player"), 1);  // once in its life
}

// Damage is dropped only when the flag is set and both soldiers share a faction. A comrade's shot
// that does count makes the comrade the target.
TEST_F(SoldierTest, FriendlyFireIsIgnoredOnlyFromTheSameFaction) {
    struct Case {
        const char* what;
        bool ignore;
        int32_t shooter_faction;
        float hit_points;
    };
    for (const Case c : {Case{"same faction, ignored", true, 1, 100}, Case{"same faction, felt", false, 1, 50},
                         Case{"another faction", true, 2, 50}}) {
        SCOPED_TRACE(c.what);
        AI& shooter = soldier("Shooter", {0, 0, 4}, c.shooter_faction);
        AI& s = soldier("S", {0, 0, 0}, 1, [&](AI& ai) { ai.ignoreFriendlyFire = c.ignore; });
        tw.step(2);
        s.game_object().get<engine::NPCDamage>()->ApplyDamage(50, {0, 0, -1}, {0, 1, 4}, &shooter.transform(), false);
        EXPECT_FLOAT_EQ(s.game_object().get<engine::NPCDamage>()->hitPoints, c.hit_points);
        // A hit of 50 leaves 50, below the limit of 65 at which a soldier turns on its attacker.
        // The ignored row stays at 100 and is skipped.
        if (c.hit_points < 65) EXPECT_EQ(s.target.get(), &shooter.transform());  // it turns on the shooter
        clear();
    }
}

TEST_F(SoldierTest, ADeadSoldierStopsAndItsRoutinesEnd) {
    floor();
    player({0, 0, -25});
    engine::WaypointGroup& g = group({{8, 0, 0}, {8, 0, 8}});
    AI& s = soldier("S", {0, 0, 0}, 1, [&](AI& ai) { ai.waypointGroup = g; });
    tw.step_seconds(2.0f);
    auto& receiver = *s.game_object().get<engine::NPCDamage>();
    // With this negative delay the body is still in the world two seconds later, so the soldier
    // and its receiver can be read after its death.
    receiver.removeBodyDelay = -1.0f;
    receiver.ApplyDamage(150, {0, 0, 1}, {0, 1, -25}, nullptr, true);
    EXPECT_TRUE(receiver.dead);
    EXPECT_TRUE(tw.log().contains("soldier S dies"));
    tw.step_seconds(2.0f);
    EXPECT_EQ(s.running_routines(), 0);
    EXPECT_TRUE(s.agent->is_stopped());
    EXPECT_FALSE(s.capsule->enabled());  // the body no longer takes shots or blocks sight
}

// --- a target destroyed mid-routine ---------------------------------------------------------------

TEST_F(SoldierTest, ASoldierWhoseTargetIsDestroyedMidAttackGoesBackToItsWatch) {
    floor();
    player({0, 0, -28});
    registry->playerDistance = 1.0f;  // she stays out of it
    AI& victim = soldier("Victim", {0, 0, 8}, 1, [](AI& ai) { ai.randomSpawnChance = 1.0f; });
    AI& s = soldier("S", {0, 0, 0}, 2);
    // Enough hit points to outlive the attack, so the victim disappears only when the test
    // destroys it and not through its own death.
    victim.game_object().get<engine::NPCDamage>()->hitPoints = 100000.0f;
    for (int i = 0; i < 60 * 8 && s.NPCAttackComponent->shotsFired == 0; ++i) tw.step();
    ASSERT_GT(s.NPCAttackComponent->shotsFired, 0);
    ASSERT_EQ(s.target.get(), &victim.transform());
    // Gone in the middle of a shot's pause.
    tw.world().destroy(victim.game_object());
    // Taken right after the removal; one more shot in the next four seconds would be a shot at
    // nothing.
    const int32_t shots = s.NPCAttackComponent->shotsFired;
    tw.step_seconds(4.0f);
    EXPECT_FALSE(s.target);
    // An attack cut off halfway must still be marked as finished and must not leave the soldier
    // turning, or it would return to its watch in a half-done state.
    EXPECT_TRUE(s.attackFinished);
    EXPECT_EQ(s.NPCAttackComponent->shotsFired, shots);
    EXPECT_EQ(s.running_routines("StandWatch"), 1);
    EXPECT_FALSE(s.turning);
}

// Unlike a soldier on watch, a hunter stays in AttackTarget when its target is gone. It holds its
// fire there, with an empty target, instead of going over to StandWatch.
TEST_F(SoldierTest, AHunterWhosePlayerIsDestroyedWaitsWithoutFailing) {
    floor();
    engine::GameObject& p = player({0, 0, 12});
    AI& s = soldier("S", {0, 0, 0}, 1, [](AI& ai) { ai.huntPlayer = true; });
    tw.step_seconds(1.5f);
    ASSERT_TRUE(s.target);
    tw.world().destroy(p);
    const int32_t shots = s.NPCAttackComponent->shotsFired;
    tw.step_seconds(3.0f);
    EXPECT_FALSE(s.target);
    EXPECT_EQ(s.running_routines("AttackTarget"), 1);  // a hunter never gives up
    EXPECT_EQ(s.NPCAttackComponent->shotsFired, shots);
}

// --- the spawner --------------------------------------------------------------------------------

TEST_F(SoldierTest, TheSpawnerPlacesMarkedSoldiersThatHunt) {
    floor();
    player({0, 0, 12});
    // The same set of components as soldier() builds, but as prefab data, so that the spawner can
    // make copies of it.
    tw.add_prefab("Soldier", R"({"objects": [{"id": "s", "name": "Recruit", "layer": 13, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "NavMeshAgent"}, {"type": "NPCDamage"}, {"type": "NPCAttack"},
        {"type": "AI", "fields": {"runSpeed": 4, "eyeHeight": 1.5}}]}]})");
    std::string error;
    engine::GameObject& sp = tw.create("Spawner");
    // About 33 m from the player, which leaves a long run in which the approach can be measured.
    sp.transform().set_position({-20, 0, -14});
    auto& spawner = sp.add<engine::NPCSpawner>();
    spawner.NPCPrefab = tw.assets().prefab("Soldier", error);
    ASSERT_TRUE(spawner.NPCPrefab) << error;
    spawner.NPCCount = 2;
    spawner.spawnInterval = 1.0f;
    spawner.huntPlayer = true;
    tw.step_seconds(0.5f);
    // The first soldier comes without waiting for the interval. An assertion guards the access to
    // spawnedNPCs[0] below.
    ASSERT_EQ(spawner.NPCsSpawned, 1);
    AI* first = spawner.spawnedNPCs[0]->get<AI>();
    EXPECT_TRUE(first->spawned);
    EXPECT_TRUE(first->huntPlayer);
    tw.step_seconds(2.0f);
    // At 2.5 s an interval of 1 s would have allowed a third soldier; NPCCount stops it at two.
    EXPECT_EQ(spawner.NPCsSpawned, 2);
    EXPECT_EQ(tw.log().count("soldier Recruit hunts the player"), 2);
    EXPECT_EQ(first->factionNum, 2);
    const float start = Vector3::distance(first->transform().position(), {0, 0, 12});
    tw.step_seconds(2.0f);
    // Two seconds at a run speed of 4 could cover 8 m. Asking for half of that leaves room for
    // speeding up and for the path.
    EXPECT_LT(Vector3::distance(first->transform().position(), {0, 0, 12}), start - 4.0f);  // running to her
}

// --- missing references ---------------------------------------------------------------------------

TEST_F(SoldierTest, AMissingRegistryOrPlayerIsSkippedWithOneLineNamingTheSoldier) {
    floor();
    // The registry pointer is stale from here on, so neither player() nor clear(), which both use
    // it, may be called in this test.
    tw.world().destroy(registry->game_object());
    tw.step();
    AI& s = soldier("Lonely", {0, 0, 0}, 2);
    // Five seconds give the watch time to look for a target repeatedly, yet each missing reference
    // may be reported only once and the soldier must keep its watch.
    tw.step_seconds(5.0f);
    EXPECT_EQ(tw.log().count("soldier Lonely: no NPC registry"), 1);
    EXPECT_EQ(tw.log().count("soldier Lonely: no first-person player"), 1);
    EXPECT_EQ(s.running_routines("StandWatch"), 1);
    EXPECT_FALSE(s.target);
}

}  // namespace
