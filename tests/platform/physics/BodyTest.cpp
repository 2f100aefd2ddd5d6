// Physics bodies: forces in their four modes, gravity, kinematic bodies moved by their
// transform, constraints, sleep, compounds of child colliders, and the layer collision matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using physics_test::PhysicsTest;
using physics_test::step_dt;

class BodyTest : public PhysicsTest {
public:
    /// A 2 kg ball floating in space (no gravity, no drag).
    PhysicsBody& floating_ball(const std::string& name, const Vector3& position) {
        SphereCollider& s = ball(name, position);
        PhysicsBody& b = s.game_object().add<PhysicsBody>();
        b.mass = 2.0f;
        b.use_gravity = false;
        b.angular_drag = 0.0f;
        return b;
    }
};

TEST_F(BodyTest, EachForceModeChangesTheVelocityAsItSays) {
    struct Case {
        ForceMode mode;
        float speed_after_one_step;  // for 4 units along X on a 2 kg body, over a 0.02 s step
    };
    const Case cases[] = {
        {ForceMode::force, 4.0f / 2.0f * step_dt},  // a = F / m for one step
        {ForceMode::acceleration, 4.0f * step_dt},  // a = 4 for one step, whatever the mass
        {ForceMode::impulse, 4.0f / 2.0f},          // dv = J / m at once
        {ForceMode::velocity_change, 4.0f},         // dv = 4 at once
    };
    float z = 0;
    for (const Case& c : cases) {
        PhysicsBody& body = floating_ball("ball", Vector3{0, 0, z += 5});
        step();
        body.add_force(Vector3{4, 0, 0}, c.mode);
        step();
        EXPECT_NEAR(body.velocity().x, c.speed_after_one_step, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
        // A force lasts one step; what it gave stays.
        step();
        EXPECT_NEAR(body.velocity().x, c.speed_after_one_step, 1e-4f) << static_cast<int>(c.mode);
        const float x = body.transform().position().x;
        step(50);
        EXPECT_NEAR(body.transform().position().x - x, c.speed_after_one_step * 50 * step_dt, 1e-3f);
    }
}

TEST_F(BodyTest, AForceAwayFromTheCentreAlsoTurnsTheBody) {
    PhysicsBody& centred = floating_ball("centred", Vector3{0, 0, 0});
    PhysicsBody& off_centre = floating_ball("off centre", Vector3{0, 0, 5});
    centred.add_force_at_position(Vector3{0, 0, 10}, Vector3{0, 0, 0}, ForceMode::impulse);
    // Pushed forward at its right side, it turns to the left: about -Y.
    off_centre.add_force_at_position(Vector3{0, 0, 10}, Vector3{0.5f, 0, 5}, ForceMode::impulse);
    step();
    EXPECT_NEAR(centred.angular_velocity().magnitude(), 0.0f, 1e-6f);
    EXPECT_NEAR(centred.velocity().z, 5.0f, 1e-4f);
    EXPECT_NEAR(off_centre.velocity().z, 5.0f, 1e-4f);
    EXPECT_LT(off_centre.angular_velocity().y, -1.0f);
    EXPECT_NEAR(off_centre.angular_velocity().x, 0.0f, 1e-4f);

    PhysicsBody& spun = floating_ball("spun", Vector3{0, 0, 10});
    spun.add_torque(Vector3{0, 3, 0}, ForceMode::velocity_change);
    step();
    EXPECT_NEAR(spun.angular_velocity().y, 3.0f, 1e-4f);
    EXPECT_LT(Quaternion::angle(spun.transform().rotation(), Quaternion::identity()),
              3.0f * step_dt * mathf::rad2deg + 0.01f);
    EXPECT_GT(Quaternion::angle(spun.transform().rotation(), Quaternion::identity()), 0.5f);
}

TEST_F(BodyTest, GravityPullsADynamicBodyUntilItRestsOnTheFloor) {
    floor();
    PhysicsBody& falling = ball("falling", Vector3{0, 10.5f, 0}).game_object().add<PhysicsBody>();
    PhysicsBody& floating = ball("floating", Vector3{5, 10.5f, 0}).game_object().add<PhysicsBody>();
    floating.use_gravity = false;
    step(25);  // half a second of free fall
    EXPECT_NEAR(falling.velocity().y, -9.81f * 0.5f, 0.01f);
    EXPECT_NEAR(falling.transform().position().y, 10.5f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_EQ(floating.transform().position().y, 10.5f);
    step(200);
    EXPECT_NEAR(falling.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(falling.velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_TRUE(falling.is_sleeping());
    falling.wake_up();
    EXPECT_FALSE(falling.is_sleeping());
    // Turning gravity on again at run time takes effect at the next step.
    floating.use_gravity = true;
    step(10);
    EXPECT_LT(floating.velocity().y, -1.0f);
}

TEST_F(BodyTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    PhysicsBody& body = floating_ball("ball", Vector3::zero());
    body.set_velocity(Vector3{1, 0, 0});
    step(10);
    body.transform().set_position(Vector3{0, 50, 0});
    step();
    EXPECT_NEAR(body.transform().position().y, 50.0f, 1e-5f);
    EXPECT_NEAR(body.transform().position().x, step_dt, 1e-5f);  // it keeps its velocity
    EXPECT_NEAR(body.position().x, step_dt, 1e-5f);
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    floor();
    BoxCollider& pusher = box("pusher", Vector3{-3, 0.5f, 0});
    PhysicsBody& kinematic = pusher.game_object().add<PhysicsBody>();
    kinematic.is_kinematic = true;
    PhysicsBody& crate = box("crate", Vector3{0, 0.5f, 0}).game_object().add<PhysicsBody>();
    step(20);
    const float crate_x = crate.transform().position().x;
    kinematic.add_force(Vector3{1000, 0, 0}, ForceMode::impulse);  // forces do not move it
    kinematic.set_velocity(Vector3{100, 0, 0});
    step();
    EXPECT_EQ(pusher.transform().position(), (Vector3{-3, 0.5f, 0}));
    for (int i = 0; i < 100; ++i) {
        pusher.transform().set_position(pusher.transform().position() + Vector3{0.03f, 0, 0});
        step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-4f);  // never moved by the simulation
    EXPECT_GT(crate.transform().position().x, crate_x + 0.5f);
    // move_position places it at the next step.
    kinematic.move_position(Vector3{10, 0.5f, 0});
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-4f);
    step();
    EXPECT_EQ(pusher.transform().position(), (Vector3{10, 0.5f, 0}));
}

TEST_F(BodyTest, ConstraintsFreezeMotionAndTurning) {
    PhysicsBody& body = ball("ball", Vector3{0, 5, 0}).game_object().add<PhysicsBody>();
    body.constraints = BodyConstraints::freeze_position_y | BodyConstraints::freeze_rotation;
    step(20);
    EXPECT_EQ(body.transform().position().y, 5.0f);
    body.add_force_at_position(Vector3{0, 0, 10}, Vector3{0.5f, 0, 0}, ForceMode::impulse);
    step();
    EXPECT_NEAR(body.velocity().z, 10.0f, 1e-4f);
    EXPECT_EQ(body.angular_velocity(), Vector3::zero());
    EXPECT_EQ(body.transform().rotation(), Quaternion::identity());
    body.constraints = BodyConstraints::none;
    step(10);
    EXPECT_LT(body.transform().position().y, 5.0f);
}

TEST_F(BodyTest, ChildCollidersMoveWithTheBodyAsOne) {
    floor();
    GameObject& cart = object_at("cart", Vector3{0, 3, 0});
    PhysicsBody& body = cart.add<PhysicsBody>();
    BoxCollider& left = box("left wheel", Vector3{-1, 2.75f, 0}, Vector3{0.5f, 0.5f, 0.5f}, &cart.transform());
    BoxCollider& right = box("right wheel", Vector3{1, 2.75f, 0}, Vector3{0.5f, 0.5f, 0.5f}, &cart.transform());
    EXPECT_EQ(left.attached_body(), &body);
    step(150);
    // The wheels land side by side and the cart stays level above them.
    EXPECT_NEAR(cart.transform().position().y, 0.25f + 0.25f, 0.03f);
    EXPECT_NEAR(left.transform().position().y, right.transform().position().y, 0.01f);
    EXPECT_NEAR(Quaternion::angle(cart.transform().rotation(), Quaternion::identity()), 0.0f, 1.0f);
    auto hit = physics.raycast(Vector3{1, 5, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &right);
    EXPECT_EQ(hit->body, &body);

    // Without the body the wheels are static colliders where they stand.
    w->destroy(body);
    step();
    EXPECT_EQ(right.attached_body(), nullptr);
    const Vector3 resting = cart.transform().position();
    step(20);
    EXPECT_EQ(cart.transform().position(), resting);
    hit = physics.raycast(Vector3{1, 5, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &right);
    EXPECT_EQ(hit->body, nullptr);
}

TEST_F(BodyTest, ACollidersBodyFollowsItsParentChanges) {
    GameObject& cart = object_at("cart", Vector3{0, 3, 0});
    PhysicsBody& body = cart.add<PhysicsBody>();
    GameObject& holder = object_at("holder", Vector3{5, 3, 0});
    BoxCollider& crate = box("crate", Vector3{5, 3, 0}, Vector3{0.5f, 0.5f, 0.5f}, &holder.transform());
    step();
    EXPECT_EQ(crate.attached_body(), nullptr);
    holder.transform().set_parent(&cart.transform());  // one level up changes, not the collider's own parent
    step();
    EXPECT_EQ(crate.attached_body(), &body);
    holder.transform().set_parent(nullptr);
    step();
    EXPECT_EQ(crate.attached_body(), nullptr);
    auto hit = physics.raycast(Vector3{5, 5, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &crate);
}

TEST_F(BodyTest, ADroppedItemThatSleepsCanBeMadeKinematicAndDynamicAgain) {
    // The melee item's life: it falls, rests, is frozen where it fell, then picked up and dropped.
    floor();
    PhysicsBody& item = box("sword", Vector3{0, 2, 0}, Vector3{1, 0.2f, 0.2f}).game_object().add<PhysicsBody>();
    int steps = 0;
    while (!item.is_sleeping() && steps < 500) {
        step();
        ++steps;
    }
    ASSERT_TRUE(item.is_sleeping());
    item.is_kinematic = true;
    item.use_gravity = false;
    step();
    EXPECT_FALSE(item.is_sleeping());
    item.transform().set_position(Vector3{0, 5, 0});  // carried in a hand
    step(10);
    EXPECT_NEAR(item.transform().position().y, 5.0f, 1e-5f);
    item.is_kinematic = false;
    item.use_gravity = true;
    step(10);
    EXPECT_LT(item.transform().position().y, 4.9f);
}

TEST_F(BodyTest, SwitchedOffLayersPassThroughEachOther) {
    BoxCollider& ground = floor(9);
    (void)ground;
    PhysicsBody& a = ball("a", Vector3{0, 2, 0}).game_object().add<PhysicsBody>();
    PhysicsBody& b = ball("b", Vector3{3, 2, 0}).game_object().add<PhysicsBody>();
    a.game_object().set_layer(8);
    b.game_object().set_layer(10);
    physics.ignore_layer_collision(8, 9);
    EXPECT_TRUE(physics.get_ignore_layer_collision(9, 8));
    EXPECT_FALSE(physics.get_ignore_layer_collision(10, 9));
    step(100);
    EXPECT_LT(a.transform().position().y, -5.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);

    // Switched off while it rests on the floor: it wakes and falls through.
    int steps = 0;
    while (!b.is_sleeping() && steps++ < 500) step();
    physics.ignore_layer_collision(10, 9);
    step(50);
    EXPECT_LT(b.transform().position().y, -1.0f);
}

TEST_F(BodyTest, TwoBodiesOfTheDefaultLayerPassEachOtherOnceSwitchedOff) {
    // The level-6 swing switches default-layer collisions off for the rest of the run.
    floor(9);
    PhysicsBody& lower = box("lower", Vector3{0, 0.5f, 0}).game_object().add<PhysicsBody>();
    PhysicsBody& upper = box("upper", Vector3{0, 3, 0}).game_object().add<PhysicsBody>();
    step(100);
    EXPECT_NEAR(upper.transform().position().y, 1.5f, 0.03f);
    physics.ignore_layer_collision(0, 0);
    step(100);
    EXPECT_NEAR(upper.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(lower.transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, AnInterpolatedBodyMovesEveryFrameBetweenSteps) {
    // At 60 frames a second some frames run no physics step; an interpolated body still moves.
    PhysicsBody& plain = floating_ball("plain", Vector3{0, 0, 0});
    PhysicsBody& smooth = floating_ball("smooth", Vector3{0, 0, 5});
    smooth.interpolate = true;
    plain.set_velocity(Vector3{1, 0, 0});
    smooth.set_velocity(Vector3{1, 0, 0});
    int plain_still = 0, smooth_still = 0;
    float plain_x = 0, smooth_x = 0;
    for (int frame = 0; frame < 60; ++frame) {
        w.step();
        const float px = plain.transform().position().x, sx = smooth.transform().position().x;
        if (frame > 0) {
            plain_still += px == plain_x;
            smooth_still += sx == smooth_x;
            EXPECT_GE(sx, smooth_x);
        }
        plain_x = px;
        smooth_x = sx;
    }
    EXPECT_GT(plain_still, 5);
    EXPECT_EQ(smooth_still, 0);
    // Both follow the same path: the smooth one trails by less than a step.
    EXPECT_NEAR(smooth_x, plain_x, 1.0f * step_dt + 1e-4f);
    EXPECT_NEAR(smooth.position().x, plain.position().x, 1e-4f);
}

}  // namespace
}  // namespace engine
