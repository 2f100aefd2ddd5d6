// The character mover: it stays on the ground, stops at walls and slides along them, climbs
// ledges up to its step height and slopes up to its limit, and falls where the ground ends.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using physics_test::PhysicsTest;
using physics_test::step_dt;

class MoverTest : public PhysicsTest {
public:
    /// A heroine-sized mover (radius 0.5, height 2) standing with her feet at `feet`.
    CharacterMover& hero(const Vector3& feet) {
        GameObject& o = object_at("hero", feet);
        CharacterMover& m = o.add<CharacterMover>();
        m.center = Vector3{0, 1, 0};
        return m;
    }
    /// Walks at `speed` for `seconds`: each frame, then a simple_move as a kit's frame update does.
    void walk(CharacterMover& m, const Vector3& speed, float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / step_dt));
        for (int i = 0; i < frames; ++i) {
            step();
            m.simple_move(speed);
        }
    }
    float feet_y(const CharacterMover& m) const { return m.transform().position().y; }
};

TEST_F(MoverTest, StaysOnTheGroundWhileWalking) {
    floor();
    CharacterMover& m = hero(Vector3{0, 0.5f, 0});  // dropped from half a metre
    walk(m, Vector3::zero(), 1.0f);
    ASSERT_TRUE(m.is_grounded());
    const float ground = feet_y(m);
    EXPECT_NEAR(ground, m.skin_width, 0.01f);
    for (int i = 0; i < 100; ++i) {
        step();
        m.simple_move(Vector3{3, 0, 2});
        EXPECT_TRUE(m.is_grounded()) << "frame " << i;
        EXPECT_NEAR(feet_y(m), ground, 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(m.transform().position().x, 6.0f, 0.01f);
    EXPECT_NEAR(m.transform().position().z, 4.0f, 0.01f);
    EXPECT_NEAR(m.velocity().x, 3.0f, 0.01f);
}

TEST_F(MoverTest, WalkingLevelWithoutGravityKeepsToTheGround) {
    // A patrol that moves its mover straight along the ground and adds no gravity of its own.
    struct Case {
        float skin, feet;
        bool grounded;
    };
    const Case cases[] = {
        {0.08f, 0.0f, true}, {0.08f, 0.08f, true}, {0.001f, 0.0f, true}, {0.001f, 0.001f, true}, {0.08f, 0.5f, false}};
    floor();
    float z = 0;
    for (const Case& c : cases) {
        z += 3;
        CharacterMover& m = hero(Vector3{0, c.feet, z});
        m.skin_width = c.skin;
        int grounded_frames = 0;
        for (int i = 0; i < 50; ++i) {
            step();
            m.move(Vector3{0.04f, 0, 0.01f});
            grounded_frames += m.is_grounded() ? 1 : 0;
        }
        EXPECT_EQ(grounded_frames, c.grounded ? 50 : 0) << "skin " << c.skin << " feet " << c.feet;
        EXPECT_NEAR(m.transform().position().x, 2.0f, 1e-3f);
        EXPECT_NEAR(feet_y(m), std::max(c.feet, c.skin), 1e-3f) << "skin " << c.skin << " feet " << c.feet;
    }
}

TEST_F(MoverTest, StopsAtAWallAndSlidesAlongIt) {
    floor();
    box("wall", Vector3{3, 1, 0}, Vector3{1, 2, 20});
    CharacterMover& m = hero(Vector3{0, 0.1f, 0});
    walk(m, Vector3{2, 0, 0}, 3.0f);
    EXPECT_NEAR(m.transform().position().x, 2.5f - 0.5f - m.skin_width, 0.01f);
    EXPECT_TRUE(has_flag(m.collision_flags(), MoverCollision::sides));
    EXPECT_TRUE(m.is_grounded());

    // Into the wall at an angle: the part along the wall is kept.
    const float z = m.transform().position().z;
    walk(m, Vector3{2, 0, 1}, 1.0f);
    EXPECT_NEAR(m.transform().position().x, 2.5f - 0.5f - m.skin_width, 0.01f);
    EXPECT_NEAR(m.transform().position().z, z + 1.0f, 0.02f);
}

TEST_F(MoverTest, ClimbsLedgesUpToItsStepHeightOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {0.8f, false}};
    floor();
    float z = 0;
    for (const Case& c : cases) {
        z += 10;
        box("ledge", Vector3{7, c.ledge * 0.5f, z}, Vector3{10, c.ledge, 4});  // from x = 2 on
        CharacterMover& m = hero(Vector3{0, 0.1f, z});
        walk(m, Vector3{2, 0, 0}, 2.5f);
        if (c.climbs) {
            EXPECT_GT(m.transform().position().x, 2.5f) << c.ledge;
            EXPECT_NEAR(feet_y(m), c.ledge + m.skin_width, 0.02f) << c.ledge;
        } else {
            // Stopped at the ledge's face (a low rim meets the round bottom a little later).
            EXPECT_GT(m.transform().position().x, 2.0f - 0.5f - m.skin_width - 0.01f) << c.ledge;
            EXPECT_LT(m.transform().position().x, 1.5f) << c.ledge;
            EXPECT_LT(feet_y(m), 0.2f) << c.ledge;
            EXPECT_TRUE(has_flag(m.collision_flags(), MoverCollision::sides)) << c.ledge;
        }
        EXPECT_TRUE(m.is_grounded()) << c.ledge;
    }
}

TEST_F(MoverTest, WalksUpSlopesUpToItsLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {40, true}, {60, false}};
    floor();
    float z = 0;
    for (const Case& c : cases) {
        z += 10;
        // A long slab tilted about Z, its foot at x = 2 on the floor.
        BoxCollider& ramp = box("ramp", Vector3::zero(), Vector3{20, 0.2f, 4});
        const float a = c.degrees * mathf::deg2rad;
        ramp.transform().set_rotation(Quaternion::euler(0, 0, c.degrees));
        // Its top surface starts on the floor at x = 2.
        ramp.transform().set_position(
            Vector3{2 + 10 * std::cos(a) + 0.1f * std::sin(a), 10 * std::sin(a) - 0.1f * std::cos(a), z});
        CharacterMover& m = hero(Vector3{0, 0.1f, z});
        walk(m, Vector3{2, 0, 0}, 3.0f);
        if (c.climbs) {
            EXPECT_GT(feet_y(m), 1.0f) << c.degrees;
            EXPECT_TRUE(m.is_grounded()) << c.degrees;
        } else {
            EXPECT_LT(feet_y(m), 0.35f) << c.degrees;
            EXPECT_LT(m.transform().position().x, 2.5f) << c.degrees;
        }
    }
}

TEST_F(MoverTest, FallsWhereTheGroundEndsAndLandsBelow) {
    box("platform", Vector3{0, 2.5f, 0}, Vector3{4, 1, 4});  // top at y = 3
    floor();
    CharacterMover& m = hero(Vector3{0, 3.1f, 0});
    walk(m, Vector3::zero(), 0.2f);
    ASSERT_TRUE(m.is_grounded());
    bool airborne = false;
    for (int i = 0; i < 150; ++i) {
        step();
        m.simple_move(Vector3{2, 0, 0});
        airborne = airborne || !m.is_grounded();
    }
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(m.is_grounded());
    EXPECT_NEAR(feet_y(m), m.skin_width, 0.01f);
    EXPECT_NEAR(m.transform().position().x, 6.0f, 0.05f);
}

TEST_F(MoverTest, ACeilingStopsAJumpAndSaysSo) {
    floor();
    box("ceiling", Vector3{0, 3, 0}, Vector3{4, 0.5f, 4});  // underside at y = 2.75
    CharacterMover& m = hero(Vector3{0, 0.1f, 0});
    const MoverCollision flags = m.move(Vector3{0, 2, 0});
    EXPECT_TRUE(has_flag(flags, MoverCollision::above));
    EXPECT_NEAR(feet_y(m) + 2.0f, 2.75f - m.skin_width, 0.01f);
}

TEST_F(MoverTest, PassesUnderACeilingLowerThanItsStepHeightAboveItsHead) {
    // A 2 m capsule with a 0.3 m step walks under a roof 2.2 m up: lifted for a step it would
    // touch the roof's edge, standing it clears it.
    floor();
    box("roof", Vector3{0, 2.3f, 3}, Vector3{4, 0.2f, 4});  // its underside at 2.2 m, from z 1 to 5
    CharacterMover& m = hero(Vector3{0, 0, 0});
    walk(m, Vector3{0, 0, 2}, 2.0f);
    EXPECT_GT(m.transform().position().z, 3.5f);
    EXPECT_TRUE(m.is_grounded());
}

TEST_F(MoverTest, DynamicBodiesAreNoWallButAKinematicOneIs) {
    floor();
    PhysicsBody& crate = box("crate", Vector3{2, 0.5f, 0}).game_object().add<PhysicsBody>();
    BoxCollider& gate = box("gate", Vector3{2, 1, 5}, Vector3{1, 2, 4});
    gate.game_object().add<PhysicsBody>().is_kinematic = true;
    CharacterMover& pushing = hero(Vector3{0, 0.1f, 0});
    CharacterMover& blocked = hero(Vector3{0, 0.1f, 5});
    walk(pushing, Vector3{2, 0, 0}, 2.0f);
    walk(blocked, Vector3{2, 0, 0}, 2.0f);
    EXPECT_NEAR(pushing.transform().position().x, 4.0f, 0.02f);
    // Shoved aside by the simulation.
    EXPECT_GT((crate.transform().position() - Vector3{2, 0.5f, 0}).magnitude(), 1.0f);
    EXPECT_NEAR(blocked.transform().position().x, 1.5f - 0.5f - blocked.skin_width, 0.02f);
}

TEST_F(MoverTest, ItsOwnCollidersNeverStopIt) {
    floor();
    CharacterMover& m = hero(Vector3{0, 0.1f, 0});
    // A sword poking out in front, a held shield with a kinematic body of its own, and a hurt
    // volume round the body.
    box("sword", Vector3{0.8f, 1, 0}, Vector3{1, 0.1f, 0.1f}, &m.transform());
    box("shield", Vector3{0.6f, 1, 0.3f}, Vector3{0.1f, 1, 1}, &m.transform())
        .game_object()
        .add<PhysicsBody>()
        .is_kinematic = true;
    BoxCollider& hurt = box("hurt volume", Vector3{0, 1, 0}, Vector3{1, 2, 1}, &m.transform());
    hurt.is_trigger = true;
    walk(m, Vector3{2, 0, 0}, 1.0f);
    EXPECT_NEAR(m.transform().position().x, 2.0f, 0.02f);
    // Rays still hit the capsule and the sword, as parts of the heroine.
    auto hit = physics.raycast(Vector3{2, 1, -5}, Vector3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &m);
    EXPECT_EQ(hit->body, nullptr);
}

TEST_F(MoverTest, GetsOutOfTheFloorItStartsSunkInto) {
    floor();
    CharacterMover& m = hero(Vector3{0, -0.3f, 0});
    step();
    m.simple_move(Vector3::zero());
    EXPECT_GE(feet_y(m), -1e-3f);
    walk(m, Vector3{1, 0, 0}, 0.5f);
    EXPECT_TRUE(m.is_grounded());
    EXPECT_NEAR(m.transform().position().x, 0.5f, 0.02f);
}

TEST_F(MoverTest, SwitchedOffLayersLetItThrough) {
    floor();
    box("hedge", Vector3{2, 1, 0}, Vector3{1, 2, 4}).game_object().set_layer(12);
    CharacterMover& m = hero(Vector3{0, 0.1f, 0});
    m.game_object().set_layer(11);
    physics.ignore_layer_collision(11, 12);
    walk(m, Vector3{2, 0, 0}, 2.0f);
    EXPECT_NEAR(m.transform().position().x, 4.0f, 0.02f);
}

}  // namespace
}  // namespace engine
