// Fast small bodies (a rolling stone, a thrown item, a shell) move farther in one physics step
// than they are thick: they must still stop at a thin wall and still be seen by a thin trigger.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using physics_test::PhysicsTest;
using Lines = std::vector<std::string>;

class FastBodyTest : public PhysicsTest {
public:
    /// A projectile flying along +X at `speed`, without gravity.
    PhysicsBody& launch(Collider& shape, float speed) {
        PhysicsBody& b = shape.game_object().add<PhysicsBody>();
        b.use_gravity = false;
        b.mass = 0.2f;
        b.set_velocity(Vector3{speed, 0, 0});
        return b;
    }
    SphereCollider& pebble(const Vector3& at = Vector3::zero(), float radius = 0.05f) {
        return ball("pebble", at, radius);
    }
};

TEST_F(FastBodyTest, FastSmallBodiesStopAtAThinWall) {
    struct Case {
        const char* what;
        std::function<Collider&(const Vector3& at)> make;
        float speed;
    };
    const Case cases[] = {
        {"0.1 m sphere at 50 m/s", [&](const Vector3& at) -> Collider& { return pebble(at); }, 50},
        {"0.1 m sphere at 200 m/s", [&](const Vector3& at) -> Collider& { return pebble(at); }, 200},
        {"0.1 m cube at 80 m/s",
         [&](const Vector3& at) -> Collider& {
             return box("cube", at, {0.1f, 0.1f, 0.1f});
         },
         80},
        {"thin capsule (a shell) at 60 m/s",
         [&](const Vector3& at) -> Collider& {
             CapsuleCollider& c = object_at("shell", at).add<CapsuleCollider>();
             c.radius = 0.03f;
             c.height = 0.2f;
             c.direction = 0;  // lying along its flight
             return c;
         },
         60},
    };
    // Each case flies in its own lane towards its own 0.2 m wall 5.5 m ahead, between two of its steps.
    std::vector<PhysicsBody*> bodies;
    float lane = 0;
    for (const Case& c : cases) {
        box("wall", Vector3{5.5f, 0, lane}, Vector3{0.2f, 4, 4});
        bodies.push_back(&launch(c.make(Vector3{0, 0, lane}), c.speed));
        lane += 10;
    }
    step(30);
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Stopped by the wall, or bounced back off it: never beyond it.
        const float x = bodies[i]->position().x;
        EXPECT_LT(x, 5.4f) << cases[i].what;
        EXPECT_GT(x, -100.0f) << cases[i].what;
    }
}

TEST_F(FastBodyTest, SwitchedOffItTunnelsAsBefore) {
    box("wall", Vector3{5.5f, 0, 0}, Vector3{0.2f, 4, 4});
    PhysicsBody& body = launch(pebble(), 50);
    body.continuous_collision = false;
    step(30);
    EXPECT_GT(body.position().x, 5.6f);
}

TEST_F(FastBodyTest, ATriggerCatchesABodyThatCrossesItWithinOneStep) {
    probe(trigger_box("zone", Vector3{5.5f, 0, 0}, Vector3{0.2f, 2, 2}), "zone");
    SphereCollider& p = pebble();
    probe(p, "pebble");
    launch(p, 50);  // 1 m a step: before the zone (5.4 to 5.6) at one step, past it at the next
    step(30);
    EXPECT_EQ(take(), (Lines{"zone enter pebble", "pebble enter zone", "zone exit pebble", "pebble exit zone"}));
}

TEST_F(FastBodyTest, AFastBodyPassingBesideATriggerIsNotReported) {
    probe(trigger_box("zone", Vector3{5.5f, 0, 0}, Vector3{0.2f, 2, 2}), "zone");
    SphereCollider& p = pebble(Vector3{0, 1.2f, 0});  // its path clears the zone's top by 0.15 m
    launch(p, 50);
    step(30);
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace engine
