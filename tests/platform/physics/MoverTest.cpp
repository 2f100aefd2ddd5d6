// The character mover: it stays on the ground, stops at walls and slides along them, climbs
// ledges up to its step height and slopes up to its limit, and falls where the ground ends.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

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

// The mover keeps what could stop it round where it walks from one move to the next; whatever
// way a wall turns up in its path after it set off, the wall stops it.
TEST_F(MoverTest, AWallThatTurnsUpAfterItSetOffStopsIt) {
    enum class Way { built, moved_in, switched_on, layer_let_back, layer_changed, gate_closing };
    const std::pair<Way, const char*> ways[] = {
        {Way::built, "built"},
        {Way::moved_in, "moved in"},
        {Way::switched_on, "switched on"},
        {Way::layer_let_back, "its layer let back in"},
        {Way::layer_changed, "put on a colliding layer"},
        {Way::gate_closing, "a gate closing"},
    };
    floor();
    physics.ignore_layer_collision(11, 12);
    float z = 0;
    for (const auto& [way, what] : ways) {
        z += 20;
        const Vector3 in_the_way{2.5f, 1.5f, z};  // its face at x = 2
        CharacterMover& m = hero(Vector3{0, 0, z});
        m.game_object().set_layer(11);
        BoxCollider* wall = nullptr;
        const auto build = [&](const Vector3& at) { wall = &box("wall", at, Vector3{1, 3, 3}); };
        switch (way) {
            case Way::built:
                break;
            case Way::moved_in:
                build(in_the_way + Vector3{0, 0, 8});
                break;
            case Way::switched_on:
                build(in_the_way);
                wall->set_enabled(false);
                break;
            case Way::layer_let_back:
            case Way::layer_changed:
                build(in_the_way);
                wall->game_object().set_layer(12);
                break;
            case Way::gate_closing:
                build(in_the_way + Vector3{0, 0, 8});
                wall->game_object().add<PhysicsBody>().is_kinematic = true;
                break;
        }
        for (int i = 0; i < 75; ++i) {
            step();
            if (i == 10) {
                switch (way) {
                    case Way::built:
                        build(in_the_way);
                        break;
                    case Way::moved_in:
                    case Way::gate_closing:
                        wall->transform().set_position(in_the_way);
                        break;
                    case Way::switched_on:
                        wall->set_enabled(true);
                        break;
                    case Way::layer_let_back:
                        physics.ignore_layer_collision(11, 12, false);
                        break;
                    case Way::layer_changed:
                        wall->game_object().set_layer(13);
                        break;
                }
            }
            m.move(Vector3{0.04f, 0, 0});
        }
        if (way == Way::layer_let_back) physics.ignore_layer_collision(11, 12);
        EXPECT_NEAR(m.transform().position().x, 2.0f - 0.5f - m.skin_width, 0.01f) << what;
        EXPECT_TRUE(has_flag(m.collision_flags(), MoverCollision::sides)) << what;
    }
}

TEST_F(MoverTest, SomethingMovedOntoItPushesItOut) {
    floor();
    float z = 0;
    for (const bool kinematic : {false, true}) {  // a crate put down, a lift's side coming past
        z += 20;
        CharacterMover& m = hero(Vector3{0, 0, z});
        BoxCollider& crate = box("crate", Vector3{5, 0.5f, z});
        if (kinematic) crate.game_object().add<PhysicsBody>().is_kinematic = true;
        for (int i = 0; i < 5; ++i) {
            step();
            m.move(Vector3{0, 0, 0.01f});
        }
        // Its side now overlaps the capsule by 0.2 m.
        crate.transform().set_position(Vector3{0.5f + 0.5f - 0.2f, 0.5f, z + 0.05f});
        step();
        m.move(Vector3{0, 0, 0.01f});
        EXPECT_LT(m.transform().position().x, -0.2f + 1e-3f) << (kinematic ? "kinematic" : "static");
    }
}

TEST_F(MoverTest, SlidesAlongAWallItMeetsAtAGrazingAngle) {
    // Walls turned about Y meet the capsule in their own frame; one leaning over does not stand
    // upright and goes the general way. Each time the capsule's axis must stay clear of the face.
    struct Case {
        const char* what;
        Vector3 turn;  // of the wall, in degrees
        Vector3 speed;
    };
    const Case cases[] = {{"square wall, walking in at 3 degrees", {0, 0, 0}, {2, 0, 0.105f}},
                          {"wall turned 3 degrees, walking straight", {0, 3, 0}, {2, 0, 0}},
                          {"wall leaning back 10 degrees", {-10, 3, 0}, {2, 0, 0}}};
    floor();
    float z = 0;
    for (const Case& c : cases) {
        z += 20;
        // Its face 0.3 m from the capsule where it starts, 1 m further along the way it walks.
        BoxCollider& wall = box("wall", Vector3{0, 1.5f, z + 1.3f}, Vector3{40, 3, 1});
        wall.transform().set_rotation(Quaternion::euler(c.turn.x, c.turn.y, c.turn.z));
        CharacterMover& m = hero(Vector3{0, 0, z});
        const Vector3 face_normal = wall.transform().rotation() * Vector3{0, 0, -1};
        const Vector3 face = wall.transform().position() + face_normal * 0.5f;
        bool touched = false;
        for (int i = 0; i < 150; ++i) {
            step();
            m.simple_move(c.speed);
            // The lowest point of the capsule's axis: the nearest to a face that leans back.
            const Vector3 axis = m.capsule_center() + Vector3{0, -0.5f, 0};
            ASSERT_GT(Vector3::dot(axis - face, face_normal), 0.5f - 0.01f) << c.what << ", frame " << i;
            touched = touched || has_flag(m.collision_flags(), MoverCollision::sides);
        }
        EXPECT_TRUE(touched) << c.what;
        EXPECT_GT(m.transform().position().x, 5.0f) << c.what;  // it kept going along the wall
        EXPECT_TRUE(m.is_grounded()) << c.what;
    }
}

// An upright box meets the capsule in closed form, a box leaning over goes through Bullet's own
// sweeps. Walking round a pillar's edge, whose rounding stops Bullet's sweeps up to a millimetre
// short, the mover must take the same path either way: a millimetre lost at every step of a
// slide adds up to centimetres, enough to change who lands a blow in a fight.
TEST_F(MoverTest, TakesTheSamePathRoundAnUprightBoxAsRoundOneLeaningAHair) {
    struct Case {
        const char* what;
        float past_edge;  // capsule axis beyond the plane of the pillar's side when it sets off
        Vector3 speed;
    };
    const Case cases[] = {{"glancing off the edge", 0.3f, {2, 0, 0}},
                          {"into the edge, then along the face", 0.05f, {2, 0, 0.4f}},
                          {"along the face into the edge", -0.2f, {2, 0, -0.3f}}};
    floor();
    for (const Case& c : cases) {
        // Each walk in the same spot (the same float rounding), alone with its pillar.
        std::vector<Vector3> paths[2];
        for (int leaning = 0; leaning < 2; ++leaning) {
            // A 1 m square pillar, the edge of its near face at z = -0.5.
            BoxCollider& pillar = box("pillar", Vector3{0, 1.5f, 0}, Vector3{1, 3, 1});
            if (leaning) pillar.transform().set_rotation(Quaternion::euler(0.0002f, 0, 0));
            CharacterMover& m = hero(Vector3{-3, 0, -0.5f - c.past_edge});
            bool touched = false;
            for (int i = 0; i < 150; ++i) {
                step();
                m.simple_move(c.speed);
                paths[leaning].push_back(m.transform().position());
                touched = touched || has_flag(m.collision_flags(), MoverCollision::sides);
            }
            EXPECT_TRUE(touched) << c.what;
            w->destroy(pillar.game_object());
            w->destroy(m.game_object());
            step();
        }
        for (size_t i = 0; i < paths[0].size(); ++i)
            ASSERT_LT(Vector3::distance(paths[0][i], paths[1][i]), 1e-4f) << c.what << ", frame " << i;
    }
}

TEST_F(MoverTest, StandsOnTheRimOfALedgeItOverhangs) {
    // A 0.5 m radius capsule with its axis past the rim by up to nearly its radius rests on it.
    floor();
    float z = 0;
    for (float past : {-0.2f, 0.2f, 0.4f}) {
        z += 20;
        box("ledge", Vector3{-2, 0.5f, z}, Vector3{4, 1, 4});  // top at 1, rim at x = 0
        CharacterMover& m = hero(Vector3{past, 1.2f, z});
        walk(m, Vector3::zero(), 1.0f);
        EXPECT_TRUE(m.is_grounded()) << past;
        EXPECT_NEAR(m.transform().position().x, past, 1e-3f) << past;
        // Resting on the rim, the round bottom hangs below the ledge's top.
        const float sag = past > 0 ? 0.5f - std::sqrt(0.25f - past * past) : 0.0f;
        EXPECT_NEAR(feet_y(m), 1.0f + m.skin_width - sag, 0.01f) << past;
    }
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
