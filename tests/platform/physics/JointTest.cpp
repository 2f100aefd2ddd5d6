// Joints: two bodies held together at a point, within swing limits, until the joint or a body
// lets go.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"

namespace engine {
namespace {

using physics_test::PhysicsTest;

class JointTest : public PhysicsTest {
protected:
    /// A kinematic anchor at 3 m and a capsule below it whose top is the joint (a body turns about
    /// its object's origin, here the capsule's middle).
    void SetUp() override {
        GameObject& top = object_at("Anchor", {0, 3, 0});
        top.add<SphereCollider>().radius = 0.1f;
        anchor = &top.add<PhysicsBody>();
        anchor->is_kinematic = true;
        GameObject& arm_object = object_at("Arm", {0, 2.7f, 0});
        auto& capsule = arm_object.add<CapsuleCollider>();
        capsule.radius = 0.05f;
        capsule.height = 0.6f;
        arm = &arm_object.add<PhysicsBody>();
        joint = &arm_object.add<CharacterJoint>();
        joint->connectedBody = anchor;
        joint->anchor = {0, 0.3f, 0};
        joint->swingLimit = 30.0f;
    }
    /// The arm's angle from hanging straight down, in degrees.
    float swing() const {
        const Vector3 down = arm->transform().rotation() * Vector3::down();
        return std::acos(std::clamp(-down.y, -1.0f, 1.0f)) * mathf::rad2deg;
    }

    PhysicsBody* anchor = nullptr;
    PhysicsBody* arm = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(JointTest, HoldsTheBodyAtTheJointWhereAFreeOneWouldFall) {
    step(50);
    EXPECT_TRUE(joint->holding());
    EXPECT_NEAR(arm->transform().position().y, 2.7f, 0.02f);
    joint->set_enabled(false);
    EXPECT_FALSE(joint->holding());
    step(25);
    EXPECT_LT(arm->transform().position().y, 2.0f);
}

TEST_F(JointTest, AKickSwingsTheBodyNoFurtherThanItsLimit) {
    step(2);
    arm->add_force({1.5f, 0, 0}, ForceMode::impulse);
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        step();
        widest = std::max(widest, swing());
    }
    EXPECT_GT(widest, 20.0f);  // it did swing (free, it would reach about 50 degrees)
    EXPECT_LT(widest, 36.0f);  // the limit is soft by a few degrees
}

TEST_F(JointTest, LetsGoWhenTheConnectedBodyGoesAndHoldsAgainWhenItComesBack) {
    step(5);
    anchor->set_enabled(false);
    EXPECT_FALSE(joint->holding());
    step(10);
    const float fallen = arm->transform().position().y;
    EXPECT_LT(fallen, 2.6f);
    anchor->set_enabled(true);
    step(1);
    EXPECT_TRUE(joint->holding());
    // It holds from where the two stand now; the arm falls no further.
    step(25);
    EXPECT_NEAR(arm->transform().position().y, fallen, 0.1f);
    w->destroy(anchor->game_object());
    step(1);
    EXPECT_FALSE(joint->holding());
}

/// A bar hinged at its top, 3 m up, to the world (or to a kinematic beam) about the world's Z
/// axis: a swing that stays in the XY plane.
class HingeTest : public PhysicsTest {
protected:
    void SetUp() override {
        GameObject& bar_object = object_at("Bar", {0, 2.5f, 0});
        auto& box = bar_object.add<BoxCollider>();
        box.size = {0.1f, 1.0f, 0.1f};
        bar = &bar_object.add<PhysicsBody>();
        hinge = &bar_object.add<HingeJoint>();
        hinge->anchor = {0, 0.5f, 0};
        hinge->axis = {0, 0, 1};
    }
    /// The bar's angle about Z from hanging straight down, in degrees (positive: swung towards +X).
    float angle() const {
        const Vector3 down = bar->transform().rotation() * Vector3::down();
        return std::atan2(down.x, -down.y) * mathf::rad2deg;
    }

    PhysicsBody* bar = nullptr;
    HingeJoint* hinge = nullptr;
};

TEST_F(HingeTest, HoldsItsBodyToTheWorldAndSwingsItOnlyAboutItsAxis) {
    step(5);
    ASSERT_TRUE(hinge->holding());
    // A push across the axis and one along it: only the first swings the bar.
    bar->add_force({2.0f, 0, 2.0f}, ForceMode::impulse);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        step();
        widest = std::max(widest, std::fabs(angle()));
        const Vector3 top = bar->transform().transform_point({0, 0.5f, 0});
        ASSERT_NEAR(top.x, 0.0f, 0.02f);
        ASSERT_NEAR(top.y, 3.0f, 0.02f);
        ASSERT_NEAR(top.z, 0.0f, 0.02f);
        ASSERT_NEAR(bar->transform().position().z, 0.0f, 0.02f);
    }
    EXPECT_GT(widest, 30.0f);
}

TEST_F(HingeTest, ItsLimitsStopTheSwing) {
    hinge->useLimits = true;
    hinge->minAngle = -20.0f;
    hinge->maxAngle = 20.0f;
    step(2);
    bar->add_force({3.0f, 0, 0}, ForceMode::impulse);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        step();
        widest = std::max(widest, std::fabs(angle()));
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_LT(widest, 25.0f);
}

TEST_F(HingeTest, HeldToABodyItWaitsForItAndLetsGoWhenItGoes) {
    GameObject& beam_object = object_at("Beam", {0, 3.1f, 0});
    beam_object.add<BoxCollider>().size = {1.0f, 0.2f, 0.2f};
    auto& beam = beam_object.add<PhysicsBody>();
    beam.is_kinematic = true;
    beam.set_enabled(false);
    hinge->connectedBody = &beam;
    step(1);
    EXPECT_FALSE(hinge->holding());
    beam.set_enabled(true);
    bar->transform().set_position({0, 2.5f, 0});
    bar->set_velocity(Vector3::zero());
    step(1);
    EXPECT_TRUE(hinge->holding());
    step(25);
    EXPECT_NEAR(bar->transform().position().y, 2.5f, 0.05f);
    beam.set_enabled(false);
    EXPECT_FALSE(hinge->holding());
    step(25);
    EXPECT_LT(bar->transform().position().y, 2.0f);
}

}  // namespace
}  // namespace engine
