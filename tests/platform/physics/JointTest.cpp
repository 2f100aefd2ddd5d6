// Joints: two bodies held together at a point, within swing limits, until the joint or a body
// lets go.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "platform/physics/CharacterJoint.h"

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

}  // namespace
}  // namespace engine
