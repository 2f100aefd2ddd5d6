/*
 * Drives a crowd directly on a mesh, with no world, components or navigation system in between. A
 * test builds a mesh, creates a crowd on it, adds agents and uses the returned handles to give
 * orders and read state back; movement happens only as the crowd is updated in steps. The crowd
 * works on the mesh it was given and not on a copy, so an obstacle added to the mesh later changes
 * the walks already under way, and the mesh has to live as long as the crowd. Walls and stopping
 * distances, refused destinations, outside velocities, dead handles and repeatable results are
 * covered in turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavScenes.h"

namespace engine {
namespace {

using test::floor_with_wall;
using test::open_floor;
using test::step_until;

// The anonymous namespace keeps this apart from the function of the same name in
// NavComponentsTest.cpp.
float horizontal_speed(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class NavCrowdOnWallFloor : public ::testing::Test {
protected:
    // Done here and not in a constructor because ASSERT_NE can't be used in one. If it fails,
    // GoogleTest skips the test body, so no test runs with a null crowd.
    void SetUp() override {
        mesh = NavMesh::build(floor_with_wall());
        ASSERT_NE(mesh, nullptr);
        crowd = std::make_unique<NavCrowd>(*mesh);
    }
    std::unique_ptr<NavMesh> mesh;
    // Declared after the mesh so that it is destroyed first, as it was created on *mesh.
    std::unique_ptr<NavCrowd> crowd;
};

// ---------------------------------------------------------------------------------------------
// Walking to a destination

class NavCrowdArrival : public NavCrowdOnWallFloor, public ::testing::WithParamInterface<float> {};

TEST_P(NavCrowdArrival, AgentWalksRoundTheWallAndStopsAtItsStoppingDistance) {
    NavAgentParams params;
    params.stopping_distance = GetParam();
    const NavAgentId agent = crowd->add_agent({-5, 0, 0}, params);
    ASSERT_TRUE(crowd->is_on_mesh(agent));
    EXPECT_EQ(crowd->remaining_distance(agent), 0.0f);  // idle

    // The path is there at once, and it is the shortest: along the way round the wall's end,
    // not the 10 m straight through it.
    ASSERT_TRUE(crowd->set_destination(agent, {5, 0, 0}));
    EXPECT_FALSE(crowd->path_pending(agent));
    EXPECT_FALSE(crowd->has_arrived(agent));
    const float first = crowd->remaining_distance(agent);
    // Compared with the mesh's own path search, so the crowd may not settle for a longer way; 0.2
    // m is allowed between the two.
    EXPECT_NEAR(first, mesh->find_path({-5, 0, 0}, {5, 0, 0}).length(), 0.2f);
    EXPECT_GT(first, 13.0f);

    float last = first, widest = 0;
    const int steps = step_until(*crowd, [&] {
        const Vector3 p = crowd->position(agent);
        // The band reaches 0.25 + 0.4 = 0.65 m to either side of x = 0, so the agent's centre has
        // to keep clear of the wall's sides and not merely stay out of it.
        EXPECT_FALSE(std::fabs(p.x) < 0.25f + 0.4f && std::fabs(p.z) < 4.0f) << "inside the wall at " << to_string(p);
        widest = std::max(widest, std::fabs(p.z));
        const float left = crowd->remaining_distance(agent);
        EXPECT_LE(left, last + 0.02f);
        last = left;
        return crowd->has_arrived(agent);
    });
    ASSERT_LT(steps, 3000);
    EXPECT_GE(widest, 4.0f);
    // An agent counts as arrived when the path left is about its stopping distance: near 0 in the
    // first case, near 1.5 m in the second.
    EXPECT_NEAR(crowd->remaining_distance(agent), GetParam(), 0.3f);

    // Once there it comes to rest where it arrived instead of creeping on.
    const Vector3 at = crowd->position(agent);
    // A condition that is never true makes step_until() a plain run of the given number of steps.
    // The tests below use it the same way.
    step_until(
        *crowd, [] { return false; }, 100);
    EXPECT_LT(horizontal_speed(crowd->velocity(agent)), 0.05f);
    EXPECT_LT(Vector3::distance(crowd->position(agent), at), 0.3f);
    EXPECT_NEAR(crowd->remaining_distance(agent), GetParam(), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavCrowdArrival, ::testing::Values(0.0f, 1.5f));

TEST_F(NavCrowdOnWallFloor, DestinationOffTheMeshIsRefusedAndTheAgentIdles) {
    const NavAgentId idle = crowd->add_agent({-5, 0, 0});
    const NavAgentId walking = crowd->add_agent({-5, 0, 6});
    ASSERT_TRUE(crowd->set_destination(walking, {5, 0, 6}));
    step_until(
        *crowd, [] { return false; }, 50);
    ASSERT_GT(horizontal_speed(crowd->velocity(walking)), 1.0f);

    // Both agents get both bad targets, one beyond the floor and one high above it, so a refusal
    // is tried with and without a path to drop.
    for (const NavAgentId agent : {idle, walking}) {
        EXPECT_FALSE(crowd->set_destination(agent, {50, 0, 50}));
        EXPECT_FALSE(crowd->set_destination(agent, {0, 30, 0}));
        EXPECT_FALSE(crowd->destination(agent));
        EXPECT_EQ(crowd->remaining_distance(agent), 0.0f);
        EXPECT_FALSE(crowd->has_arrived(agent));
    }
    const Vector3 idle_at = crowd->position(idle);
    step_until(
        *crowd, [] { return false; }, 150);
    // The idle agent has to be exactly where it was, while the walking one may roll on a little as
    // it brakes.
    EXPECT_EQ(crowd->position(idle), idle_at);
    EXPECT_EQ(crowd->velocity(idle), Vector3::zero());
    EXPECT_LT(horizontal_speed(crowd->velocity(walking)), 0.01f);  // braked to a stop
    EXPECT_LT(crowd->position(walking).x, 2.0f);                   // well short of the old goal
}

TEST_F(NavCrowdOnWallFloor, AgentAddedOffTheMeshIsNotOnItUntilWarpedThere) {
    const NavAgentId agent = crowd->add_agent({40, 0, 0});
    // The handle is good although the agent stands off the mesh; without one it could not be
    // warped on later.
    ASSERT_TRUE(agent);
    EXPECT_FALSE(crowd->is_on_mesh(agent));
    EXPECT_FALSE(crowd->set_destination(agent, {5, 0, 0}));
    step_until(
        *crowd, [] { return false; }, 50);
    EXPECT_EQ(crowd->position(agent), (Vector3{40, 0, 0}));

    // A failed warp leaves the agent as it was, still off the mesh. The next one starts 0.5 m
    // above the floor and is put down on it.
    EXPECT_FALSE(crowd->warp(agent, {0, 0, 40}));
    EXPECT_FALSE(crowd->is_on_mesh(agent));
    EXPECT_TRUE(crowd->warp(agent, {-5, 0.5f, 0}));
    EXPECT_TRUE(crowd->is_on_mesh(agent));
    EXPECT_NEAR(crowd->position(agent).y, 0, 0.25f);
    EXPECT_TRUE(crowd->set_destination(agent, {-5, 0, 3}));
    EXPECT_LT(step_until(*crowd, [&] { return crowd->has_arrived(agent); }), 3000);
}

TEST_F(NavCrowdOnWallFloor, WarpKeepsTheDestination) {
    const NavAgentId agent = crowd->add_agent({-5, 0, 0});
    ASSERT_TRUE(crowd->set_destination(agent, {5, 0, 0}));
    step_until(
        *crowd, [] { return false; }, 20);
    // This is on the far side of the wall, 6 m from the goal, so the agent has to go on from the
    // new place and not along the path it had.
    ASSERT_TRUE(crowd->warp(agent, {5, 0, 6}));
    // The speed from before the warp must not carry over to the new place.
    EXPECT_EQ(crowd->velocity(agent), Vector3::zero());
    EXPECT_LT(step_until(*crowd, [&] { return crowd->has_arrived(agent); }), 3000);
    EXPECT_NEAR(crowd->position(agent).x, 5, 0.1f);
    EXPECT_NEAR(crowd->position(agent).z, 0, 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Stop, resume, speed and root-motion velocity

TEST_F(NavCrowdOnWallFloor, StopBrakesAndKeepsThePathResumeGoesOn) {
    const NavAgentId agent = crowd->add_agent({-5, 0, 6});
    ASSERT_TRUE(crowd->set_destination(agent, {5, 0, 6}));
    step_until(
        *crowd, [] { return false; }, 50);

    crowd->stop(agent);
    EXPECT_TRUE(crowd->is_stopped(agent));
    step_until(
        *crowd, [] { return false; }, 50);
    EXPECT_LT(horizontal_speed(crowd->velocity(agent)), 0.01f);
    const Vector3 held = crowd->position(agent);
    const float left = crowd->remaining_distance(agent);
    step_until(
        *crowd, [] { return false; }, 50);
    EXPECT_EQ(crowd->position(agent), held);
    EXPECT_NEAR(crowd->remaining_distance(agent), left, 1e-4f);
    EXPECT_FALSE(crowd->path_pending(agent));
    // Asserted before the two lines that dereference it, since destination() is empty for an agent
    // without one. The point may differ slightly from the one that was asked for, hence the small
    // tolerance.
    ASSERT_TRUE(crowd->destination(agent));
    EXPECT_NEAR(crowd->destination(agent)->x, 5, 1e-3f);
    EXPECT_NEAR(crowd->destination(agent)->z, 6, 1e-3f);

    crowd->resume(agent);
    EXPECT_LT(step_until(*crowd, [&] { return crowd->has_arrived(agent); }), 3000);
}

TEST_F(NavCrowdOnWallFloor, MaxSpeedLimitsHowFastItWalks) {
    const NavAgentId agent = crowd->add_agent({-8, 0, 6});
    ASSERT_TRUE(crowd->set_destination(agent, {8, 0, 6}));
    // Set after the destination, so the limit has to reach a walk that has already been ordered.
    crowd->set_max_speed(agent, 1.0f);
    step_until(
        *crowd, [] { return false; }, 100);
    EXPECT_NEAR(horizontal_speed(crowd->velocity(agent)), 1.0f, 0.05f);
    crowd->set_max_speed(agent, 6.0f);
    step_until(
        *crowd, [] { return false; }, 60);
    EXPECT_NEAR(horizontal_speed(crowd->velocity(agent)), 6.0f, 0.1f);
}

TEST_F(NavCrowdOnWallFloor, SetVelocityMovesTheAgentWhileItsPathStillSteers) {
    const NavAgentId agent = crowd->add_agent({-5, 0, 6});
    ASSERT_TRUE(crowd->set_destination(agent, {5, 0, 6}));
    crowd->update(0.02f);

    // One second of root motion sideways.
    const Vector3 start = crowd->position(agent);
    // 50 updates of 0.02 s make one second, so 1 m/s should give 1 m along -z.
    for (int i = 0; i < 50; ++i) {
        crowd->set_velocity(agent, {0, 0, -1});
        crowd->update(0.02f);
    }
    const Vector3 moved = crowd->position(agent) - start;
    EXPECT_NEAR(moved.z, -1.0f, 0.02f);
    EXPECT_NEAR(moved.x, 0.0f, 0.02f);
    EXPECT_EQ(crowd->velocity(agent), (Vector3{0, 0, -1}));
    // The path still pulls towards the goal; the root motion did not become the wish.
    const Vector3 wish = crowd->desired_velocity(agent);
    EXPECT_GT(wish.x, 3.0f);
    // The range is 0 to 0.7. The sideways walk left the agent about 1 m short of the goal's z, so
    // the wish may lean back towards +z but must not take on the -z of the root motion.
    EXPECT_NEAR(wish.z, 0.35f, 0.35f);

    // Zero velocity (the game in slow motion) holds it in place.
    const Vector3 held = crowd->position(agent);
    // Zero counts as a velocity that was set, not as none: the path must not take over while it is
    // given before each update.
    for (int i = 0; i < 20; ++i) {
        crowd->set_velocity(agent, Vector3::zero());
        crowd->update(0.02f);
    }
    EXPECT_EQ(crowd->position(agent), held);

    // Left alone again, it walks on to the goal.
    EXPECT_LT(step_until(*crowd, [&] { return crowd->has_arrived(agent); }), 3000);
}

TEST_F(NavCrowdOnWallFloor, SetVelocityCannotPushThroughAWall) {
    const NavAgentId agent = crowd->add_agent({-2, 0, 0});
    // Unhindered this would carry the agent 200 x 0.02 x 3 = 12 m, from x = -2 far beyond the
    // wall. It has to end on the near side instead.
    for (int i = 0; i < 200; ++i) {
        crowd->set_velocity(agent, {3, 0, 0});
        crowd->update(0.02f);
    }
    EXPECT_LT(crowd->position(agent).x, -0.6f);
    EXPECT_TRUE(crowd->is_on_mesh(agent));
}

// ---------------------------------------------------------------------------------------------
// Obstacles, handles, determinism

TEST(NavCrowdObstacle, AgentGoesRoundAnObstacleDroppedInItsWay) {
    auto mesh = NavMesh::build(open_floor());
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const NavAgentId agent = crowd.add_agent({-6, 0, 0});
    ASSERT_TRUE(crowd.set_destination(agent, {6, 0, 0}));
    step_until(
        crowd, [] { return false; }, 25);
    // Has to hold before the obstacle is added, or the agent could already be standing where it is
    // dropped.
    ASSERT_LT(crowd.position(agent).x, -2.5f);  // still short of where the door will stand

    // The second argument holds half extents, unlike the full size of NavMeshObstacle: {0.5, 1, 2}
    // blocks x from -0.5 to 0.5 and z from -2 to 2, as checked below. A result of 0 means that it
    // was not added.
    ASSERT_NE(mesh->add_box_obstacle({0, 1, 0}, {0.5f, 1, 2}), 0u);
    float widest = 0;
    const int steps = step_until(crowd, [&] {
        const Vector3 p = crowd.position(agent);
        EXPECT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 2.0f) << "inside the obstacle at " << to_string(p);
        widest = std::max(widest, std::fabs(p.z));
        return crowd.has_arrived(agent);
    });
    EXPECT_LT(steps, 3000);
    EXPECT_GT(widest, 2.0f);
}

TEST_F(NavCrowdOnWallFloor, RemovedAgentsHandleIsDeadAndDoesNotReachItsSlotsNextUser) {
    const NavAgentId old_agent = crowd->add_agent({-5, 0, 0});
    crowd->remove_agent(old_agent);
    EXPECT_FALSE(crowd->contains(old_agent));
    EXPECT_EQ(crowd->agent_count(), 0);

    // Added right after the removal, so it may take over the freed slot. Its handle must still
    // differ from the old one.
    const NavAgentId agent = crowd->add_agent({-5, 0, 6});
    const Vector3 placed = crowd->position(agent);
    EXPECT_NE(agent, old_agent);
    // This call and the three after it go through the dead handle. They must do nothing, and in
    // particular not reach the agent that came later.
    EXPECT_FALSE(crowd->set_destination(old_agent, {5, 0, 0}));
    crowd->stop(old_agent);
    crowd->set_velocity(old_agent, {1, 0, 0});
    crowd->remove_agent(old_agent);
    EXPECT_TRUE(crowd->contains(agent));
    EXPECT_FALSE(crowd->is_stopped(agent));
    step_until(
        *crowd, [] { return false; }, 20);
    // A destination or velocity that had leaked through the old handle would have moved the new
    // agent in these steps.
    EXPECT_EQ(crowd->position(agent), placed);
}

TEST(NavCrowdCapacity, FullCrowdRefusesAnotherAgent) {
    auto mesh = NavMesh::build(open_floor());
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh, 2);
    EXPECT_TRUE(crowd.add_agent({-3, 0, 0}));
    EXPECT_TRUE(crowd.add_agent({3, 0, 0}));
    // Created after the two agents that fit, so it counts the lines of the refused one alone.
    LogCapture log;
    EXPECT_FALSE(crowd.add_agent({0, 0, 3}));
    EXPECT_EQ(log.count("full"), 1);
}

TEST(NavCrowdDeterminism, SameInputsGiveTheSameWalk) {
    // Each run builds its own mesh and crowd, so no state carries over from the first to the
    // second.
    auto run = [] {
        auto mesh = NavMesh::build(floor_with_wall());
        NavCrowd crowd(*mesh);
        std::vector<NavAgentId> agents;
        for (int i = 0; i < 8; ++i) {
            // The agents start in two columns, x = -6 and x = -5, with z going up from -6 to 4.5,
            // while their goals go down from z = 4 to -3. Their ways therefore cross and they have
            // to avoid each other, which is where the order of work could matter.
            agents.push_back(crowd.add_agent({-6.0f + static_cast<float>(i % 2), 0, -6.0f + 1.5f * i}));
            crowd.set_destination(agents.back(), {6, 0, 4.0f - static_cast<float>(i)});
        }
        step_until(
            crowd, [] { return false; }, 300);
        std::vector<Vector3> at;
        for (const NavAgentId a : agents) at.push_back(crowd.position(a));
        return at;
    };
    // The positions are compared for exact equality: a difference in the last bit already means
    // that the walks were not the same.
    const auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].z, b[i].z);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A guard walking to a point near a comrade who stands still must still get there: the
// crowd keeps agents apart by avoiding them, not by pushing walkers off their goals.
TEST(NavCrowdNeighbours, AgentArrivesNextToAnAgentStandingStill) {
    // The standing agent is at the origin, so gap is both the goal's x and its distance from that
    // agent. Each distance gets a fresh mesh and crowd, so no walk affects the next.
    for (float gap : {2.0f, 4.0f, 5.0f}) {
        auto mesh = NavMesh::build(test::open_floor());
        ASSERT_NE(mesh, nullptr);
        NavCrowd crowd(*mesh);
        crowd.add_agent({0, 0, 0});  // stands still all along
        const NavAgentId walker = crowd.add_agent({-8, 0, -6});
        ASSERT_TRUE(crowd.set_destination(walker, {gap, 0, 0}));
        const int steps = test::step_until(crowd, [&] { return crowd.has_arrived(walker); });
        EXPECT_LT(steps, 3000) << "stopped " << crowd.remaining_distance(walker) << " m short of a goal " << gap
                               << " m from the other agent";
    }
}

}  // namespace
}  // namespace engine
