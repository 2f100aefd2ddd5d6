// The path mover on plain transforms (the truck) and on navigation agents (a patrolling enemy).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/kits/waypoints/PathMover.h"
#include "platform/kits/waypoints/WaypointPath.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// At the mover's 2 m/s, one frame of this length covers 0.2 m, so a 2 m leg of the corner path
// takes ten frames. The frame counts in the tests below follow from that.
constexpr float kTenth = 0.1f;

class PathMoverTest : public ::testing::Test {
protected:
    /// A path of waypoints at (0,0,0), (2,0,0) and (2,0,2), 2 m apart.
    WaypointPath& corner_path(const char* name = "Path") {
        WaypointPath& p = w.create_with<WaypointPath>(name);
        p.points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}};
        return p;
    }
    /// A mover at `at`, 2 m/s, that does not start by itself.
    PathMover& mover(const Vector3& at = {}) {
        GameObject& o = w.create("Truck");
        o.transform().set_position(at);
        PathMover& m = o.add<PathMover>();
        m.play_on_enable = false;
        return m;
    }
    /// The waypoints headed for, in order, over `seconds` of 0.1 s frames.
    std::vector<int> targets_over(PathMover& m, float seconds) {
        // The target is read before each step, so the first entry is the one chosen by set_path
        // itself, and a change made by the very last step is not recorded. Repeats in a row
        // collapse into one entry.
        std::vector<int> seen;
        // Adding a half before the cast rounds to the nearest count, so a quotient that lands just
        // under 50 still gives 50 frames rather than 49.
        for (int i = 0; i < static_cast<int>(seconds / kTenth + 0.5f); ++i) {
            if (seen.empty() || seen.back() != m.current_point()) seen.push_back(m.current_point());
            w.step(1, kTenth);
        }
        return seen;
    }

    testing::TestWorld w;
};

// One loop type with the waypoint indices expected from targets_over; -1 is what current_point
// gives once the walk has ended.
struct LoopCase {
    const char* name;
    PathLoop loop;
    std::vector<int> targets;
};

class PathLoopTest : public PathMoverTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PathLoopTest, VisitsTheWaypointsInItsOrder) {
    // Starts well away from the path, so that being put on waypoint 0 shows up. Standing there
    // already, the mover heads for waypoint 1 first.
    PathMover& m = mover({9, 0, 9});
    m.loop_type = GetParam().loop;
    m.set_path(&corner_path());
    EXPECT_EQ(m.transform().position(), (Vector3{0, 0, 0})) << "put on the first waypoint";
    EXPECT_EQ(targets_over(m, 5.0f), GetParam().targets);
}

// Five seconds cover 10 m. Loop reaches its waypoints after 2, 4, 6.83 (the diagonal back to the
// start) and 8.83 m, so it ends heading for 2 again. Ping-pong turns at 4 m and at 8 m, and gets
// to waypoint 1 only as the last frame ends, too late for another entry.
INSTANTIATE_TEST_SUITE_P(Loops, PathLoopTest,
                         ::testing::Values(LoopCase{"Once", PathLoop::once, {1, 2, -1}},
                                           LoopCase{"Loop", PathLoop::loop, {1, 2, 0, 1, 2}},
                                           LoopCase{"PingPong", PathLoop::ping_pong, {1, 2, 1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathMoverTest, PlainTransformMovesAtItsSpeedFacingTheWay) {
    PathMover& m = mover();
    m.set_path(&corner_path());
    w.step(5, kTenth);
    EXPECT_NEAR(m.transform().position().x, 1.0f, 1e-4f);
    // Both vectors have unit length, so their dot product is 1 only when the mover faces along the
    // leg.
    EXPECT_NEAR(Vector3::dot(m.transform().forward(), Vector3::right()), 1.0f, 1e-4f);
    w.step(10, kTenth);  // round the corner: 1 m on to (2,0,0), then 1 m up the second leg
    EXPECT_NEAR(Vector3::distance(m.transform().position(), {2, 0, 1}), 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::dot(m.transform().forward(), Vector3::forward()), 1.0f, 1e-4f);
}

TEST_F(PathMoverTest, PauseWithoutLimitHoldsUntilResumed) {
    PathMover& m = mover();
    m.set_path(&corner_path());
    // Walks 1 m first, so the pause falls in the middle of a leg and the held position differs
    // from both waypoints.
    w.step(5, kTenth);
    m.pause();
    const Vector3 held = m.transform().position();
    w.step(600, kTenth);  // a minute
    EXPECT_EQ(m.transform().position(), held);
    EXPECT_TRUE(m.is_paused());
    m.resume();
    w.step(1, kTenth);
    EXPECT_GT(m.transform().position().x, held.x);
}

TEST_F(PathMoverTest, TimedPauseResumesByItself) {
    PathMover& m = mover();
    m.set_path(&corner_path());
    m.pause(1.0f);
    // Nine frames are 0.9 s, still inside the pause; the three after them bring it to 1.2 s.
    // Checking on either side of 1.0 s keeps rounding in the summed frame times from deciding the
    // result.
    w.step(9, kTenth);
    EXPECT_EQ(m.transform().position(), (Vector3{0, 0, 0}));
    w.step(3, kTenth);
    EXPECT_FALSE(m.is_paused());
    EXPECT_GT(m.transform().position().x, 0.0f);
}

TEST_F(PathMoverTest, StopEndsTheWalkAndATimedPause) {
    PathMover& m = mover();
    m.set_path(&corner_path());
    m.pause(0.5f);
    m.stop();
    // Two seconds run well past the 0.5 s limit, so a pause timer that survived stop() would have
    // set the mover walking by now.
    w.step(20, kTenth);
    EXPECT_FALSE(m.is_moving());
    EXPECT_FALSE(m.is_paused());
    EXPECT_EQ(m.transform().position(), (Vector3{0, 0, 0}));
}

TEST_F(PathMoverTest, WalkBackFlagRejoinsAtTheNearestWaypointWithoutJumping) {
    PathMover& m = mover({3, 0, 2.5f});
    // Has to be set before set_path, which otherwise puts the mover on the first waypoint at once.
    m.move_to_path = true;
    m.set_path(&corner_path());
    EXPECT_EQ(m.transform().position(), (Vector3{3, 0, 2.5f})) << "not put on the path";
    // From (3,0,2.5) waypoint 2 is about 1.12 m away, waypoint 1 about 2.69 m and waypoint 0 about
    // 3.9 m.
    EXPECT_EQ(m.current_point(), 2);
    w.step(6, kTenth);  // 1.1 m to (2,0,2), then on towards the start of the loop
    EXPECT_EQ(m.current_point(), 0);
}

TEST_F(PathMoverTest, EnablingStartsAndDisablingStops) {
    PathMover& m = mover();
    m.play_on_enable = true;
    m.set_enabled(false);
    // Assigned directly instead of through set_path, which would start the walk itself; here
    // enabling has to be what starts it.
    m.path = &corner_path();
    w.step(5, kTenth);
    EXPECT_FALSE(m.is_moving());
    m.set_enabled(true);
    EXPECT_TRUE(m.is_moving());
    w.step(5, kTenth);
    m.set_enabled(false);
    EXPECT_FALSE(m.is_moving());
    EXPECT_NEAR(m.transform().position().x, 1.0f, 1e-4f);
}

TEST_F(PathMoverTest, ChildrenAreTheWaypointsOfAPathWithoutPoints) {
    WaypointPath& p = w.create_with<WaypointPath>("Road");
    p.transform().set_position({10, 0, 0});
    // The markers are placed relative to the path object, while point() answers in world space:
    // local (0,0,4) under a parent at (10,0,0) gives (10,0,4). The order of creation is the order
    // of the waypoints.
    for (float z : {0.0f, 4.0f}) w.create("Marker", &p.transform()).transform().set_local_position({0, 0, z});
    ASSERT_EQ(p.point_count(), 2);
    EXPECT_EQ(p.point(1), (Vector3{10, 0, 4}));
    PathMover& m = mover();
    m.loop_type = PathLoop::once;
    m.set_path(&p);
    w.step(30, kTenth);
    EXPECT_FALSE(m.is_moving());
    EXPECT_EQ(m.transform().position(), (Vector3{10, 0, 4}));
}

TEST_F(PathMoverTest, OnePointPathIsAPostItWalksToAndKeeps) {
    WaypointPath& post = w.create_with<WaypointPath>("Post");
    post.points = {{1, 0, 0}};
    PathMover& m = mover({0, 0, 0});
    // Without this flag the mover would be put on the single point straight away and there would
    // be no walk to see. The 1 m takes five of the ten frames.
    m.move_to_path = true;
    m.set_path(&post);
    w.step(10, kTenth);
    EXPECT_FALSE(m.is_moving());
    EXPECT_EQ(m.transform().position(), (Vector3{1, 0, 0}));
}

TEST_F(PathMoverTest, WithoutAPathItStands) {
    PathMover& m = mover({1, 0, 1});
    m.set_path(nullptr);
    // Resuming must not start a walk when there is no path to follow.
    m.resume();
    w.step(10, kTenth);
    EXPECT_FALSE(m.is_moving());
    EXPECT_EQ(m.transform().position(), (Vector3{1, 0, 1}));
}

// --- on the navigation mesh --------------------------------------------------------------------

class AgentPathTest : public PathMoverTest {
protected:
    // The floor box is 0.2 m thick and centred at y = -0.1, so its top lies at y = 0, where the
    // enemies stand and the waypoints are. It reaches 10 m from the origin along x and z, which
    // holds every waypoint used below.
    AgentPathTest() {
        install_physics(w.world());
        nav = &install_navigation(w.world(), cache.path());
        GameObject& floor = w.create("Floor");
        floor.transform().set_position({0, -0.1f, 0});
        floor.add<BoxCollider>().size = {20, 0.2f, 20};
        floor.add<NavMeshStatic>();
    }
    /// An enemy standing at `at` with an agent and a mover that does not start by itself.
    PathMover& walker(const Vector3& at) {
        GameObject& o = w.create("Enemy");
        o.transform().set_position(at);
        // Kept for the test to inspect; a second call would make this point to the newer enemy's
        // agent.
        agent = &o.add<NavMeshAgent>();
        PathMover& m = o.add<PathMover>();
        m.play_on_enable = false;
        return m;
    }
    // Steps until `done` holds and returns the frames taken, 0 if it held from the start. A result
    // equal to `cap` means it was not seen to happen, which is why callers check for less than
    // 1200.
    int frames_until(const std::function<bool()>& done, int cap = 1200) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return i;
            w.step();
        }
        return cap;
    }

    testing::TempFolder cache;
    NavigationSystem* nav = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(AgentPathTest, SteersTheAgentFromWaypointToWaypoint) {
    PathMover& m = walker({0, 0, 0});
    ASSERT_TRUE(nav->rebuild());
    WaypointPath& p = w.create_with<WaypointPath>("Patrol");
    p.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    m.set_path(&p);
    // No step has run yet: set_path hands the agent its first destination immediately.
    EXPECT_EQ(agent->destination(), (Vector3{4, 0, 0}));
    ASSERT_LT(frames_until([&] { return m.current_point() == 2; }), 1200);
    EXPECT_EQ(agent->destination(), (Vector3{4, 0, 4}));
    ASSERT_LT(frames_until([&] { return m.current_point() == 0; }), 1200);
    EXPECT_EQ(agent->destination(), (Vector3{0, 0, 0}));
}

TEST_F(AgentPathTest, AnAgentThatStopsShortOfAWaypointStillGoesOn) {
    PathMover& m = walker({0, 0, 0});
    // The agent now halts a metre before the waypoint. The mover has to take that as arrival, or
    // current_point would stay at 1 and the wait below would run to its cap.
    agent->stopping_distance = 1.0f;  // well beyond the mover's reach distance
    ASSERT_TRUE(nav->rebuild());
    WaypointPath& p = w.create_with<WaypointPath>("Patrol");
    p.points = {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}};
    m.set_path(&p);
    EXPECT_LT(frames_until([&] { return m.current_point() == 2; }), 1200);
}

TEST_F(AgentPathTest, PauseStopsTheAgentAndResumeSendsItBackToItsWaypoint) {
    PathMover& m = walker({0, 0, 0});
    ASSERT_TRUE(nav->rebuild());
    WaypointPath& p = w.create_with<WaypointPath>("Patrol");
    p.points = {{0, 0, 0}, {6, 0, 0}};
    m.set_path(&p);
    w.step(30);
    m.pause();
    EXPECT_TRUE(agent->is_stopped());
    // Replacing the destination means that merely releasing the agent is not enough: resume has to
    // send it to (6,0,0) again.
    agent->set_destination({-5, 0, 5});  // a chase takes the agent elsewhere meanwhile
    m.resume();
    EXPECT_FALSE(agent->is_stopped());
    EXPECT_EQ(agent->destination(), (Vector3{6, 0, 0}));
}

}  // namespace
}  // namespace engine
