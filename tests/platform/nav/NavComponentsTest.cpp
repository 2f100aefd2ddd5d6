/*
 * Runs the navigation components in a small world and checks what a scene sees of them: agents
 * walking, obstacles that cut the mesh or are steered round, agents off the mesh, settings, scene
 * data and the mesh cache. Most tests create objects on a fixture that has installed a navigation
 * system, build the mesh with rebuild() or the scene-loaded notification, give an agent a
 * destination and step frames until it arrives. Walkable geometry has to exist before the build,
 * while an obstacle may also join later. Results are read from the components and from the
 * system's own mesh and crowd, so a mismatch between the two shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavSceneGeometry.h"
#include "platform/nav/NavScenes.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

float horizontal_speed(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Passes the difference of the points through horizontal_speed(), so height is ignored here too:
// {0, 9, 0} and {3, 0, 4} are 5 m apart.
float horizontal_distance(const Vector3& a, const Vector3& b) { return horizontal_speed(a - b); }

// Does not go into subfolders; a subfolder would count as one entry. A folder that doesn't exist
// makes the iterator throw, which fails the test.
int count_files(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

// A level in code: a 20 x 20 m floor whose top is at y = 0, walls and agents on it, and the
// navigation system caching into a scratch folder.
class NavScene : public ::testing::Test {
protected:
    // The system goes in before a test creates its first object, because an agent that joins a
    // world without one only logs that it is missing. cache and w are members, so they are already
    // constructed when this body runs.
    NavScene() { nav = &install_navigation(w.world(), cache.path()); }

    // size is the full extent, centred on the object, so the top lies at at.y + size.y / 2. With
    // marked false the object has a collider but is not offered as navigation geometry.
    GameObject& box(const char* name, const Vector3& at, const Vector3& size, bool marked = true) {
        GameObject& o = w.create(name);
        o.transform().set_position(at);
        o.add<BoxCollider>().size = size;
        if (marked) o.add<NavMeshStatic>();
        return o;
    }
    // Its centre is at -0.1 and half its thickness is 0.1, so the top comes out at y = 0.
    GameObject& floor() { return box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20}); }
    /// 2 m high, 0.5 m thick, along z from -4 to 4 at x = 0.
    GameObject& wall() { return box("Wall", {0, 1, 0}, {0.5f, 2, 8}); }

    // The object is placed before the component is added, so the agent doesn't first meet it at
    // its default position. The reference belongs to the object and is dead once that is
    // destroyed.
    NavMeshAgent& agent(const Vector3& at, const char* name = "Guard") {
        GameObject& o = w.create(name);
        o.transform().set_position(at);
        return o.add<NavMeshAgent>();
    }

    /// Steps frames until done() or the cap; answers the frames stepped.
    int step_until(const std::function<bool()>& done, int max_frames = 1500) {
        // done() is asked before each step, so a condition that already holds returns 0 without
        // running a frame. It is not asked again after the last step, so a result equal to the cap
        // means it was not seen to hold; callers therefore test for less than 1500. Some tests
        // also use done() as a hook for checks on each frame.
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return i;
            w.step();
        }
        return max_frames;
    }

    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the navigation system in the world uses this folder.
    testing::TempFolder cache;
    testing::TestWorld w;
    // Only borrowed: the constructor takes the address of the reference install_navigation()
    // returns, and nothing here deletes it.
    NavigationSystem* nav = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Walking

TEST_F(NavScene, AgentWalksRoundACarvedObstacleToItsDestination) {
    floor();
    GameObject& door = w.create("Door");
    door.transform().set_position({0, 1, 0});
    NavMeshObstacle& obstacle = door.add<NavMeshObstacle>();
    // Full extents again: standing at {0, 1, 0}, the door covers x from -0.5 to 0.5 and z from -2
    // to 2, which are the limits checked on each frame below.
    obstacle.size = {1, 2, 4};
    obstacle.carving = true;
    NavMeshAgent& guard = agent({-6, 0, 0});
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(obstacle.is_carving());
    ASSERT_TRUE(guard.is_on_nav_mesh());
    EXPECT_NEAR(guard.transform().position().y, 0, 0.25f);

    ASSERT_TRUE(guard.set_destination({6, 0, 0}));
    EXPECT_TRUE(guard.has_path());
    EXPECT_FALSE(guard.path_pending());
    EXPECT_EQ(guard.destination(), (Vector3{6, 0, 0}));
    const float first = guard.remaining_distance();
    // Even a point without a radius needs 5.85 m to the corner at z = 2, 1 m along the end and
    // 5.85 m on, 12.7 m together, so 12.5 lies between the detour and the straight way.
    EXPECT_GT(first, 12.5f);  // round the door's end, not the 12 m straight through it

    // worst_facing starts at 1, the dot product of two equal unit vectors, and can only go down
    // from there.
    float last = first, widest = 0, worst_facing = 1;
    const int frames = step_until([&] {
        const Vector3 p = guard.transform().position();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and this lambda
        // has to return a bool.
        EXPECT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 2.0f) << "inside the door at " << to_string(p);
        widest = std::max(widest, std::fabs(p.z));
        // The distance left may only shrink. As last is updated on each frame, the 2 cm of slack
        // applies from one frame to the next and not to the whole walk.
        EXPECT_LE(guard.remaining_distance(), last + 0.02f);
        last = guard.remaining_distance();
        // Once under way it faces where it walks (it starts facing +z, a quarter turn off).
        const Vector3 v = guard.velocity();
        // The first 60 frames are skipped to give it time to turn, and slow frames because a small
        // velocity says little about direction. The limit of 0.9 used at the end allows about 26
        // degrees between facing and walking.
        if (horizontal_speed(v) > 1.0f && w->time().frame_count() > 60)
            worst_facing = std::min(worst_facing, Vector3::dot(guard.transform().forward(), v.normalized()));
        return guard.has_arrived();
    });
    ASSERT_LT(frames, 1500);
    EXPECT_GT(widest, 2.0f);
    EXPECT_LT(guard.remaining_distance(), 0.1f);
    EXPECT_LT(horizontal_distance(guard.transform().position(), {6, 0, 0}), 0.2f);
    // Exact equality is meant: with update_position left on, the object stands where the
    // simulation has the agent, not just near it.
    EXPECT_EQ(guard.transform().position(), guard.next_position());
    EXPECT_GT(worst_facing, 0.9f);
}

// Takes one obstacle through cutting, moving, disabling and enabling. The obstacle count has to
// stay at 1 after the move, which shows that the old hole was replaced and not joined by a second
// one.
TEST_F(NavScene, MovedCarvedObstacleCutsAgainWhereItStandsAndLiftsWhenDisabled) {
    floor();
    NavMeshAgent& guard = agent({-6, 0, 0});
    ASSERT_TRUE(nav->rebuild());
    GameObject& crate = w.create("Crate");
    crate.transform().set_position({0, 1, 0});
    NavMeshObstacle& obstacle = crate.add<NavMeshObstacle>();
    obstacle.size = {1, 2, 4};
    obstacle.carving = true;  // set after it joined: the next update cuts
    w.step();
    EXPECT_TRUE(obstacle.is_carving());
    EXPECT_EQ(nav->mesh()->obstacle_count(), 1);
    EXPECT_GT(nav->mesh()->find_path({-6, 0, 0}, {6, 0, 0}).length(), 12.5f);

    // The crate now covers z from 5 to 9, so the way along z = 0 is the straight 12 m again while
    // the one along z = 7 has to bend round its end.
    crate.transform().set_position({0, 1, 7});  // pushed out of the way
    w.step();
    EXPECT_EQ(nav->mesh()->obstacle_count(), 1);
    EXPECT_NEAR(nav->mesh()->find_path({-6, 0, 0}, {6, 0, 0}).length(), 12.0f, 0.05f);
    EXPECT_GT(nav->mesh()->find_path({-6, 0, 7}, {6, 0, 7}).length(), 12.5f);

    // No frame is stepped from here on: disabling has to lift the hole at once and enabling has to
    // cut it at once, whereas the changes above were given a frame to take effect.
    obstacle.set_enabled(false);
    EXPECT_EQ(nav->mesh()->obstacle_count(), 0);
    EXPECT_FALSE(obstacle.is_carving());
    obstacle.set_enabled(true);
    EXPECT_EQ(nav->mesh()->obstacle_count(), 1);
    EXPECT_TRUE(guard.is_on_nav_mesh());
}

TEST_F(NavScene, AgentsStepAsideRoundAnObstacleThatDoesNotCarve) {
    floor();
    GameObject& post = w.create("Post");
    post.transform().set_position({0, 1, 0});
    // carving is left at its default, which the checks below expect to be off. The path therefore
    // runs straight through the post, and it is the crowd's avoidance that has to take the agent
    // round it.
    NavMeshObstacle& obstacle = post.add<NavMeshObstacle>();
    obstacle.shape = NavMeshObstacleShape::Capsule;
    obstacle.radius = 0.5f;
    // Starts 5 cm off the centre line, so that passing the post on one side is not exactly as good
    // as on the other.
    NavMeshAgent& guard = agent({-7, 0, 0.05f});
    ASSERT_TRUE(nav->rebuild());
    EXPECT_EQ(nav->mesh()->obstacle_count(), 0);  // the mesh is left whole
    EXPECT_FALSE(obstacle.is_carving());

    ASSERT_TRUE(guard.set_destination({7, 0, 0}));
    // Starts at the largest float so that the first frame's distance replaces it.
    float closest = std::numeric_limits<float>::max();
    const int frames = step_until([&] {
        closest = std::min(closest, horizontal_distance(guard.transform().position(), {0, 0, 0}));
        return guard.has_arrived();
    });
    EXPECT_LT(frames, 1500);
    EXPECT_GT(closest, 0.8f);  // the two radii, less a little give
}

TEST_F(NavScene, ObstaclePushedOntoAStandingAgentDoesNotGiveWay) {
    floor();
    NavMeshAgent& guard = agent({0, 0, 0});
    GameObject& crate = w.create("Crate");
    crate.transform().set_position({3, 0.5f, 0});
    // The radius is half the diagonal of the 1 x 1 m footprint: the root of 0.5 squared plus 0.5
    // squared is 0.71.
    crate.add<NavMeshObstacle>().size = {1, 1, 1};  // a circle of 0.71 m round it
    ASSERT_TRUE(nav->rebuild());
    w.step();

    // The centres are now 0.3 m apart, well inside that circle, so the two overlap when the next
    // frame starts. The guard has no destination; what moves it is the overlap.
    crate.transform().set_position({0.3f, 0.5f, 0});
    w.step(60);
    // The guard was shoved clear of the crate's circle; the crate stayed where it was pushed.
    EXPECT_GT(horizontal_distance(guard.transform().position(), crate.transform().position()), 1.1f);
    EXPECT_TRUE(guard.is_on_nav_mesh());
}

// ---------------------------------------------------------------------------------------------
// Off the mesh

struct OffMeshTarget {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    Vector3 target;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const OffMeshTarget& c, std::ostream* os) { *os << c.name; }

// NavScene is a plain test fixture, so the parameter interface is added as a second base to
// provide GetParam().
class NavSceneOffMeshDestination : public NavScene, public ::testing::WithParamInterface<OffMeshTarget> {};

TEST_P(NavSceneOffMeshDestination, IsRefusedAndTheAgentBrakesWhereItIs) {
    floor();
    NavMeshAgent& guard = agent({-5, 0, 6});
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(guard.set_destination({5, 0, 6}));
    // Gets the agent up to walking speed; the check that follows makes sure there is some speed
    // left to brake.
    w.step(40);
    ASSERT_GT(horizontal_speed(guard.velocity()), 1.0f);

    // A refusal also drops the path the agent had. has_arrived() has to stay false although the
    // distance left reads 0, or a caller would take the refusal for an arrival.
    EXPECT_FALSE(guard.set_destination(GetParam().target));
    EXPECT_FALSE(guard.has_path());
    EXPECT_FALSE(guard.has_arrived());
    EXPECT_EQ(guard.remaining_distance(), 0.0f);
    // Without a path, destination() gives the agent's own simulated position.
    EXPECT_EQ(guard.destination(), guard.next_position());
    w.step(120);
    EXPECT_LT(horizontal_speed(guard.velocity()), 0.01f);
    EXPECT_LT(guard.transform().position().x, 2.0f);  // well short of the old goal
    EXPECT_TRUE(guard.is_on_nav_mesh());
}

// One target misses the floor sideways. The other is right over its middle and misses by height
// alone, which a test of x and z would let through.
INSTANTIATE_TEST_SUITE_P(Targets, NavSceneOffMeshDestination,
                         ::testing::Values(OffMeshTarget{"beyond_the_floor", {50, 0, 50}},
                                           OffMeshTarget{"high_above_it", {0, 30, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavScene, AgentPlacedOffTheMeshSaysSoAndDoesNothingUntilWarpedOn) {
    floor();
    NavMeshAgent& guard = agent({40, 0, 0}, "Lost Guard");
    // An agent off the mesh does not make the build fail; it is reported by a log line that
    // carries the object's name.
    ASSERT_TRUE(nav->rebuild());
    EXPECT_TRUE(w.log().contains("\"Lost Guard\": NavMeshAgent at"));
    EXPECT_FALSE(guard.is_on_nav_mesh());
    EXPECT_FALSE(guard.set_destination({5, 0, 0}));
    // A velocity set from outside must not move the agent while it is off the mesh, or it would
    // drift away from {40, 0, 0} in the frames below.
    guard.set_velocity({1, 0, 0});
    w.step(30);
    EXPECT_EQ(guard.transform().position(), (Vector3{40, 0, 0}));
    EXPECT_EQ(guard.velocity(), Vector3::zero());
    EXPECT_EQ(guard.remaining_distance(), 0.0f);

    // The floor ends at z = 10, so this warp has nowhere to land and fails. The next one is half a
    // metre above the floor, which is near enough to be put on it.
    EXPECT_FALSE(guard.warp({0, 0, 40}));
    EXPECT_TRUE(guard.warp({-5, 0.5f, 0}));
    EXPECT_TRUE(guard.is_on_nav_mesh());
    EXPECT_LT(horizontal_distance(guard.transform().position(), {-5, 0, 0}), 0.01f);
    ASSERT_TRUE(guard.set_destination({-5, 0, 4}));
    EXPECT_LT(step_until([&] { return guard.has_arrived(); }), 1500);
    EXPECT_NEAR(guard.transform().position().z, 4, 0.2f);
}

struct BuildProblem {
    const char* name;
    bool floor_walkable;
    bool floor_marked;
    int errors;  // a scene without navigation geometry (a menu) is no error
};

void PrintTo(const BuildProblem& c, std::ostream* os) { *os << c.name; }

class NavSceneWithoutMesh : public NavScene, public ::testing::WithParamInterface<BuildProblem> {};

TEST_P(NavSceneWithoutMesh, LeavesItsAgentsOffTheMesh) {
    GameObject& ground = box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20}, GetParam().floor_marked);
    // With floor_marked false the object has no marker, so get() gives null and there is nothing
    // to set.
    if (NavMeshStatic* marker = ground.get<NavMeshStatic>()) marker->walkable = GetParam().floor_walkable;
    NavMeshAgent& guard = agent({0, 0, 0});
    // The notification starts the build but gives no result to test, so success or failure is read
    // from mesh(), build_error() and the log.
    w->notify_scene_loaded();
    EXPECT_EQ(nav->mesh(), nullptr);
    EXPECT_FALSE(nav->build_error().empty());
    // Compared exactly, so a missing error line fails the test just as an extra one does.
    EXPECT_EQ(static_cast<int>(w.log().lines(LogLevel::error).size()), GetParam().errors);
    EXPECT_TRUE(w.log().contains("its agents stay off the mesh"));
    EXPECT_FALSE(guard.is_on_nav_mesh());
    EXPECT_FALSE(guard.set_destination({5, 0, 0}));
    EXPECT_FALSE(guard.warp({1, 0, 0}));
    w.step(10);
    EXPECT_EQ(guard.transform().position(), Vector3::zero());
}

INSTANTIATE_TEST_SUITE_P(Cases, NavSceneWithoutMesh,
                         ::testing::Values(BuildProblem{"no_marked_geometry", true, false, 0},
                                           // NavMesh's own line and the scene's
                                           BuildProblem{"floor_not_walkable", false, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Enabling, disabling, no system

struct TakeAway {
    const char* name;
    // Called with false to take the agent away and with true to bring it back, so one test body
    // serves both ways.
    std::function<void(NavMeshAgent&, bool)> set;
};

void PrintTo(const TakeAway& c, std::ostream* os) { *os << c.name; }

class NavSceneTakeAway : public NavScene, public ::testing::WithParamInterface<TakeAway> {};

TEST_P(NavSceneTakeAway, AgentLeavesTheCrowdAndRejoinsWhereItsObjectStands) {
    floor();
    NavMeshAgent& guard = agent({-5, 0, 0});
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(guard.set_destination({5, 0, 0}));
    w.step(30);

    // The checks follow without a step in between: the agent has to be gone from the system and
    // from its crowd as soon as this returns.
    GetParam().set(guard, false);
    EXPECT_EQ(nav->agent_count(), 0);
    EXPECT_EQ(nav->crowd()->agent_count(), 0);
    EXPECT_FALSE(guard.is_on_nav_mesh());
    // This point is on the floor, so the refusal comes from the agent being out of the crowd and
    // not from the target.
    EXPECT_FALSE(guard.set_destination({5, 0, 3}));
    EXPECT_EQ(guard.velocity(), Vector3::zero());
    const Vector3 left_at = guard.transform().position();
    w.step(30);
    EXPECT_EQ(guard.transform().position(), left_at);

    // Moved while the agent is away, so that rejoining has to read the object's present position
    // and can't go by where the agent left.
    guard.transform().set_position({0, 0, 6});
    GetParam().set(guard, true);
    EXPECT_EQ(nav->crowd()->agent_count(), 1);
    ASSERT_TRUE(guard.is_on_nav_mesh());
    EXPECT_LT(horizontal_distance(guard.next_position(), {0, 0, 6}), 0.01f);
    EXPECT_FALSE(guard.has_path());  // the old path went with the disabling
    ASSERT_TRUE(guard.set_destination({3, 0, 6}));
    EXPECT_LT(step_until([&] { return guard.has_arrived(); }), 1500);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NavSceneTakeAway,
    ::testing::Values(TakeAway{"component_disabled", [](NavMeshAgent& a, bool on) { a.set_enabled(on); }},
                      TakeAway{"object_deactivated", [](NavMeshAgent& a, bool on) { a.game_object().set_active(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavScene, DestroyedAgentLeavesTheCrowd) {
    floor();
    NavMeshAgent& guard = agent({-5, 0, 0});
    agent({5, 0, 0}, "Other");
    ASSERT_TRUE(nav->rebuild());
    // The counts are read after one more step, and guard is not touched again because its object
    // is being destroyed. The other agent shows that just this one was removed.
    w->destroy(guard.game_object());
    w.step();
    EXPECT_EQ(nav->agent_count(), 1);
    EXPECT_EQ(nav->crowd()->agent_count(), 1);
}

// Uses no NavScene, since that fixture's constructor would install the system whose absence is
// tested here.
TEST(NavWithoutSystem, AgentsSayOnceThatTheSystemIsMissingAndDoNothing) {
    testing::TestWorld w;
    std::vector<NavMeshAgent*> agents;
    for (const char* name : {"Guard 1", "Guard 2"}) agents.push_back(&w.create_with<NavMeshAgent>(name));
    EXPECT_EQ(w.log().count("without a navigation system"), 1);
    for (NavMeshAgent* a : agents) {
        EXPECT_FALSE(a->is_on_nav_mesh());
        EXPECT_FALSE(a->set_destination({1, 0, 0}));
        EXPECT_FALSE(a->warp({1, 0, 0}));
        a->stop();
        // There is no crowd to ask, so the component has to hold the stopped state itself.
        EXPECT_TRUE(a->is_stopped());
        a->set_speed(6);
        a->set_enabled(false);
        a->set_enabled(true);
    }
    w.step(5);
    EXPECT_EQ(agents[0]->transform().position(), Vector3::zero());
}

// ---------------------------------------------------------------------------------------------
// Settings, root motion, transforms

TEST_F(NavScene, SpeedWrittenOrSetReachesTheCrowdAndStopKeepsThePath) {
    floor();
    NavMeshAgent& guard = agent({-9, 0, 0});
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(guard.set_destination({9, 0, 0}));
    // The agent has already joined and set_speed() is not called, so the new value has to be
    // picked up from the field while frames run.
    guard.speed = 1.0f;  // written as scene data or by the AI directly
    w.step(90);
    EXPECT_NEAR(horizontal_speed(guard.velocity()), 1.0f, 0.05f);
    guard.set_speed(5.0f);
    w.step(60);
    EXPECT_NEAR(horizontal_speed(guard.velocity()), 5.0f, 0.1f);

    guard.stop();
    w.step(60);
    EXPECT_TRUE(guard.is_stopped());
    EXPECT_LT(horizontal_speed(guard.velocity()), 0.01f);
    // The path outlives the stop, which is why resume() below needs no new destination.
    EXPECT_TRUE(guard.has_path());
    const Vector3 held = guard.transform().position();
    w.step(30);
    EXPECT_EQ(guard.transform().position(), held);

    guard.resume();
    EXPECT_LT(step_until([&] { return guard.has_arrived(); }), 1500);
}

TEST_F(NavScene, StopSetBeforeTheAgentJoinsHoldsItOnceOn) {
    floor();
    NavMeshAgent& guard = agent({-5, 0, 0});
    // The stop has to be remembered by the component and applied when rebuild() brings the agent
    // onto the mesh. The destination is still accepted; the agent just doesn't move towards it.
    guard.stop();  // no mesh yet
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(guard.set_destination({5, 0, 0}));
    w.step(60);
    EXPECT_LT(horizontal_distance(guard.transform().position(), {-5, 0, 0}), 0.01f);
}

TEST_F(NavScene, VelocityFromTheAnimationMovesTheAgentAndItsObject) {
    floor();
    NavMeshAgent& guard = agent({-5, 0, 6});
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(guard.set_destination({5, 0, 6}));
    w.step();
    const Vector3 start = guard.transform().position();
    // The velocity is given anew before each frame, as an animation would do. 60 frames make one
    // second, so 1 m/s should move the object 1 m along -z.
    for (int i = 0; i < 60; ++i) {
        guard.set_velocity({0, 0, -1});  // one second of root motion sideways
        w.step();
    }
    const Vector3 moved = guard.transform().position() - start;
    EXPECT_NEAR(moved.z, -1.0f, 0.03f);
    EXPECT_NEAR(moved.x, 0.0f, 0.03f);
    // desired_velocity() is what the path asks for and is kept apart from the velocity that was
    // set, so a caller can still see where the agent wants to go.
    EXPECT_GT(guard.desired_velocity().x, 2.0f);  // the path still pulls towards the goal
}

TEST_F(NavScene, WithoutUpdatesTheAgentOnlySimulatesAndLeavesItsObjectAlone) {
    floor();
    NavMeshAgent& guard = agent({-5, 0, 0});
    guard.update_position = false;
    guard.update_rotation = false;
    // Half a turn from the default facing and a quarter turn from the way to the goal, so a
    // rotation written by the agent would show.
    const Quaternion facing = Quaternion::euler(0, 180, 0);
    guard.transform().set_rotation(facing);
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(guard.set_destination({5, 0, 0}));
    w.step(60);
    EXPECT_EQ(guard.transform().position(), (Vector3{-5, 0, 0}));
    EXPECT_TRUE(guard.transform().rotation() == facing);
    // In the same 60 frames the simulated agent has gone at least 1.5 m from x = -5, although its
    // object has not moved.
    EXPECT_GT(guard.next_position().x, -3.5f);
}

TEST_F(NavScene, ObjectMovedBySomeoneElseTakesItsAgentAlong) {
    floor();
    NavMeshAgent& guard = agent({-5, 0, -6});
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(guard.set_destination({5, 0, 6}));
    w.step(10);
    // Written straight to the transform, without warp(): the next frame has to notice that the
    // object is no longer where the agent left it and bring the agent there, keeping its path.
    guard.transform().set_position({4, 0, 6});  // the level script puts him near the door
    w.step();
    EXPECT_LT(horizontal_distance(guard.next_position(), {4, 0, 6}), 0.2f);
    EXPECT_TRUE(guard.has_path());
    // From {4, 0, 6} only 1 m is left, against 15.6 m from the starting point, so a much lower cap
    // than usual is enough.
    EXPECT_LT(step_until([&] { return guard.has_arrived(); }), 200);
}

// ---------------------------------------------------------------------------------------------
// Scene data

TEST_F(NavScene, SceneDataSetsUpTheComponentsByName) {
    // Both registrations have to come before load(), because the JSON refers to the components by
    // their type names.
    register_physics_types();
    register_nav_types();
    const SceneLoadResult scene = w.load(R"({"objects": [
        {"id": "floor", "position": [0, -0.1, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 0.2, 20]}},
            {"type": "NavMeshStatic", "fields": {"walkable": true}}]},
        {"id": "pillar", "position": [0, 1, 0], "components": [
            {"type": "NavMeshObstacle", "fields": {"shape": "Capsule", "radius": 1, "height": 2,
                                                   "carving": true, "carvingMoveThreshold": 0.5}}]},
        {"id": "guard", "position": [-6, 0, 0], "components": [
            {"type": "NavMeshAgent", "fields": {"speed": 5, "acceleration": 20, "angularSpeed": 360,
                                                "stoppingDistance": 1.5, "radius": 0.4, "height": 1.8,
                                                "updateRotation": false, "updatePosition": true,
                                                "autoBraking": false}}]}]})");
    ASSERT_TRUE(scene) << scene.error;
    // Sent once the objects are there, so that the build sees the floor, the pillar and the guard
    // together.
    w->notify_scene_loaded();

    auto* guard = scene.object("guard")->get<NavMeshAgent>();
    auto* pillar = scene.object("pillar")->get<NavMeshObstacle>();
    EXPECT_EQ(guard->speed, 5.0f);
    EXPECT_EQ(guard->acceleration, 20.0f);
    EXPECT_EQ(guard->angular_speed, 360.0f);
    EXPECT_EQ(guard->radius, 0.4f);
    EXPECT_EQ(guard->height, 1.8f);
    EXPECT_FALSE(guard->update_rotation);
    EXPECT_FALSE(guard->auto_braking);
    EXPECT_EQ(pillar->shape, NavMeshObstacleShape::Capsule);
    EXPECT_EQ(pillar->carving_move_threshold, 0.5f);
    EXPECT_TRUE(pillar->is_carving());

    ASSERT_TRUE(guard->is_on_nav_mesh());
    ASSERT_TRUE(guard->set_destination({6, 0, 0}));
    EXPECT_GT(guard->remaining_distance(), 12.5f);  // round the pillar
    EXPECT_LT(step_until([&] { return guard->has_arrived(); }), 1500);
    // stoppingDistance is not compared with the other fields above; it shows here, as the agent
    // counts as arrived with about 1.5 m still to go.
    EXPECT_NEAR(guard->remaining_distance(), 1.5f, 0.3f);
    EXPECT_NEAR(guard->transform().position().x, 6 - 1.5f, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// The mesh from the scene's colliders, and its cache

struct GeometryCase {
    const char* name;
    // Fills an empty world with the case's geometry. It runs before the geometry is collected, so
    // the changes a case makes to its wall are already in force.
    std::function<void(testing::TestWorld&)> build;
    bool goes_round;  // the way from (-5, 0, 0) to (5, 0, 0) goes round a wall
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

GameObject& mesh_floor(testing::TestWorld& w, const Vector3& scale) {
    GameObject& o = w.create("Floor");
    o.transform().set_local_scale(scale);
    // The object's scale multiplies these 10 m, so {2, 1, 2} gives the same 20 x 20 m as the
    // fixture's floor.
    o.add<MeshCollider>().mesh = "Plane";  // 10 x 10 facing up
    o.add<NavMeshStatic>();
    return o;
}

// A unit box, turned, offset and scaled into a 2 m high wall along z from -4 to 4 at x = 0.
GameObject& turned_wall(testing::TestWorld& w, bool marked = true) {
    GameObject& o = w.create("Wall");
    o.transform().set_rotation(Quaternion::euler(0, 90, 0));
    // Scale works along the box's own axes, before the turn: the 8 m of local x end up along world
    // z, and the 0.5 m of local z become the thickness along x.
    o.transform().set_local_scale({8, 2, 0.5f});
    // The offset is scaled with the box: 0.5 times 2 lifts its centre to y = 1, so the wall stands
    // from 0 to 2.
    o.add<BoxCollider>().center = {0, 0.5f, 0};
    if (marked) o.add<NavMeshStatic>();
    return o;
}

class NavSceneGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(NavSceneGeometry, MeshFollowsTheMarkedColliders) {
    testing::TestWorld w;
    GetParam().build(w);
    std::string error;
    // Goes straight from the colliders to a mesh, with no navigation system or cache in between,
    // so a failure points to the collecting or the building.
    auto mesh = NavMesh::build(collect_nav_geometry(w.world(), {}), &error);
    ASSERT_NE(mesh, nullptr) << error;
    const NavPath path = mesh->find_path({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path.found());
    // A path that stops short has a length as well, so that case is ruled out before lengths are
    // compared.
    EXPECT_FALSE(path.partial);
    // Round the wall's end even a point needs 6.21 + 0.5 + 6.21 = 12.9 m, and the clearance for
    // the agent's body takes it past 13.
    if (GetParam().goes_round)
        EXPECT_GT(path.length(), 13.0f);
    else
        EXPECT_NEAR(path.length(), 10.0f, 0.05f);
}

// The first two cases vary the floor and keep the wall in force. The other four each take the wall
// out of the geometry in a different way, so the straight 10 m must be open.
INSTANTIATE_TEST_SUITE_P(Scenes, NavSceneGeometry,
                         ::testing::Values(GeometryCase{"mesh_floor_and_turned_box_wall",
                                                        [](testing::TestWorld& w) {
                                                            mesh_floor(w, {2, 1, 2});
                                                            turned_wall(w);
                                                        },
                                                        true},
                                           GeometryCase{"mirrored_mesh_floor",
                                                        [](testing::TestWorld& w) {
                                                            // A negative scale on one axis reverses the winding
                                                            // of the triangles. Unless the collecting makes up
                                                            // for that, the floor would face down and not be
                                                            // walkable.
                                                            mesh_floor(w, {-2, 1, 2});
                                                            turned_wall(w);
                                                        },
                                                        true},
                                           GeometryCase{"wall_is_a_trigger",
                                                        [](testing::TestWorld& w) {
                                                            mesh_floor(w, {2, 1, 2});
                                                            turned_wall(w).get<BoxCollider>()->is_trigger = true;
                                                        },
                                                        false},
                                           GeometryCase{"wall_not_marked",
                                                        [](testing::TestWorld& w) {
                                                            mesh_floor(w, {2, 1, 2});
                                                            turned_wall(w, false);
                                                        },
                                                        false},
                                           GeometryCase{"wall_collider_disabled",
                                                        [](testing::TestWorld& w) {
                                                            mesh_floor(w, {2, 1, 2});
                                                            turned_wall(w).get<BoxCollider>()->set_enabled(false);
                                                        },
                                                        false},
                                           GeometryCase{"wall_object_inactive",
                                                        [](testing::TestWorld& w) {
                                                            mesh_floor(w, {2, 1, 2});
                                                            turned_wall(w).set_active(false);
                                                        },
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavSceneGeometryBody, ColliderThatMovesWithABodyIsLeftOutAndSaidSo) {
    testing::TestWorld w;
    mesh_floor(w, {2, 1, 2});
    // The wall carries the static marker and would normally count; the body added below has to
    // outweigh it.
    GameObject& cart = turned_wall(w);
    cart.set_name("Cart");
    cart.add<PhysicsBody>();
    const NavMeshInput in = collect_nav_geometry(w.world(), {});
    EXPECT_EQ(in.triangle_count(), 2);  // the floor's two
    EXPECT_EQ(w.log().count("\"Cart\": its collider moves with a physics body"), 1);
}

TEST_F(NavScene, SecondBuildOfTheSameSceneComesFromTheCacheAndNewGeometryGetsItsOwnFile) {
    floor();
    GameObject& w1 = wall();
    NavMeshAgent& guard = agent({-5, 0, 0});
    // The first build finds an empty cache folder, so it has to make the mesh and write it there.
    w->notify_scene_loaded();
    ASSERT_NE(nav->mesh(), nullptr);
    EXPECT_EQ(w.log().count("cached as"), 1);
    // The name is worked out from the collected geometry, so an unchanged scene leads back to the
    // same file and a moved wall to another.
    const std::string file = NavMesh::cache_file_name(collect_nav_geometry(w.world(), {}));
    EXPECT_TRUE(std::filesystem::exists(cache.path() / file));

    // Cleared so that the counts below belong to the second build alone.
    w.log().clear();
    w->notify_scene_loaded();
    EXPECT_EQ(w.log().count("from the cache"), 1);
    EXPECT_EQ(w.log().count("cached as"), 0);
    ASSERT_TRUE(guard.is_on_nav_mesh());
    ASSERT_TRUE(guard.set_destination({5, 0, 0}));
    EXPECT_GT(guard.remaining_distance(), 13.0f);  // the loaded mesh still has the wall

    // The wall now covers z from 1 to 9. The changed geometry must not be answered with the mesh
    // that was cached for the old one.
    w1.transform().set_position({0, 1, 5});
    w.log().clear();
    ASSERT_TRUE(nav->rebuild());
    EXPECT_EQ(w.log().count("cached as"), 1);
    // The new file is added beside the old one, which stays in the folder.
    EXPECT_EQ(count_files(cache.path()), 2);
}

}  // namespace
}  // namespace engine
