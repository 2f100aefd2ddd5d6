// The physics module as the rest of the game meets it: scene data, layer names, bounds, a world
// without physics, and runs that repeat exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using physics_test::PhysicsTest;
using physics_test::step_dt;
using testing::TestWorld;

// Fields are looked up under their camelCase names in the JSON and land in snake_case members such
// as is_trigger and step_offset. The first half reads the components back; the second half casts
// rays, because a field can be stored correctly and still not reach the simulation.
TEST(PhysicsModuleTest, SceneDataFillsTheFieldsByTheirNames) {
    register_physics_types();
    TestWorld w;
    PhysicsWorld& physics = install_physics(w.world());
    // Installing twice on one world must hand back the same PhysicsWorld, so callers need not
    // check first. The local reference hides the function physics(), hence the engine:: in the
    // next line.
    EXPECT_EQ(&install_physics(w.world()), &physics);
    EXPECT_EQ(engine::physics(w.world()), &physics);
    SceneLoadResult r = w.load(R"({"objects": [
      {"id": "zone", "name": "Save Point", "layer": 9,
       "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 4, 2], "center": [0, 2, 0]}}]},
      {"id": "crate", "name": "Crate", "position": [0, 5, 0],
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}},
                      {"type": "PhysicsBody", "fields": {"mass": 3, "useGravity": false, "constraints": "FreezeRotation",
                                                         "drag": 0.5, "angularDrag": 0.1, "interpolate": true}}]},
      {"id": "pillar", "position": [5, 0, 0],
       "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 4, "direction": 2}}]},
      {"id": "wall", "position": [0, 0, 10], "components": [{"type": "MeshCollider", "fields": {"mesh": "Cube"}}]},
      {"id": "hero", "components": [{"type": "CharacterMover",
                                     "fields": {"stepOffset": 0.4, "slopeLimit": 50, "skinWidth": 0.05, "center": [0, 1, 0]}}]}
    ]})");
    // A failed load has to end the test here: the pointers from r.object() are dereferenced below
    // without a check.
    ASSERT_TRUE(r) << r.error;

    auto* zone = r.object("zone")->get<BoxCollider>();
    EXPECT_TRUE(zone->is_trigger);
    EXPECT_EQ(zone->size, (Vector3{2, 4, 2}));
    EXPECT_EQ(zone->center, (Vector3{0, 2, 0}));
    auto* body = r.object("crate")->get<PhysicsBody>();
    EXPECT_EQ(body->mass, 3.0f);
    EXPECT_FALSE(body->use_gravity);
    // The enum is given in the scene as the string "FreezeRotation", not as a number.
    EXPECT_EQ(body->constraints, BodyConstraints::freeze_rotation);
    EXPECT_EQ(body->drag, 0.5f);
    EXPECT_TRUE(body->interpolate);
    EXPECT_EQ(r.object("pillar")->get<CapsuleCollider>()->direction, 2);
    EXPECT_EQ(r.object("wall")->get<MeshCollider>()->mesh, "Cube");
    auto* hero = r.object("hero")->get<CharacterMover>();
    EXPECT_EQ(hero->step_offset, 0.4f);
    EXPECT_EQ(hero->slope_limit, 50.0f);
    EXPECT_EQ(hero->skin_width, 0.05f);

    // And the simulation has them where the scene put them.
    auto hit = physics.raycast(Vector3{0, 0.2f, 5}, Vector3::forward());
    // The ray starts at z = 5, already beyond the zone and the hero round the origin, so the wall
    // at z = 10 is the first thing in its way.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object, r.object("wall"));
    // The zone is a trigger, so the query asks for triggers explicitly. At y = 3 the ray enters
    // the box, which spans y 0 to 4 and z -1 to 1, through its near face: from z = -5 to z = -1 is
    // 4 m.
    hit = physics.raycast(Vector3{0, 3, -5}, Vector3::forward(), 100, LayerMask::everything, QueryTriggers::collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object, r.object("zone"));
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    // Direction 2 lays the capsule along Z, so its height of 4 reaches from z = -2 to 2 and the
    // ray meets the tip after 3 m. Left upright, its 0.3 m radius would put the hit at 4.7 m.
    hit = physics.raycast(Vector3{5, 0, -5}, Vector3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object, r.object("pillar"));
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

TEST(PhysicsModuleTest, WithoutPhysicsCollidersAndBodiesDoNothingHarmful) {
    TestWorld w;  // no install_physics
    GameObject& crate = w.create("crate");
    BoxCollider& box = crate.add<BoxCollider>();
    PhysicsBody& body = crate.add<PhysicsBody>();
    GameObject& hero = w.create("hero");
    CharacterMover& mover = hero.add<CharacterMover>();
    EXPECT_EQ(physics(w.world()), nullptr);
    // Three components were added but the warning is logged once. The same count is checked again
    // at the end, after stepping and destroying.
    EXPECT_EQ(w.log().count("has no physics"), 1);

    body.add_force(Vector3{100, 0, 0}, ForceMode::impulse);
    body.set_velocity(Vector3{1, 0, 0});
    // Without a simulation the body still stores the velocity it is given, yet the ten steps below
    // must not move it: neither impulse, velocity nor gravity is applied.
    EXPECT_EQ(body.velocity(), (Vector3{1, 0, 0}));
    EXPECT_FALSE(body.is_sleeping());
    EXPECT_EQ(box.attached_body(), nullptr);
    EXPECT_FALSE(box.in_simulation());
    w.step(10, step_dt);
    EXPECT_EQ(crate.transform().position(), Vector3::zero());
    // The mover goes where it is told, with nothing in the way.
    mover.move(Vector3{1, -2, 3});
    EXPECT_EQ(hero.transform().position(), (Vector3{1, -2, 3}));
    EXPECT_FALSE(mover.is_grounded());
    // Destroying the crate takes its collider and body down a path where there is no simulation to
    // remove them from.
    w->destroy(crate);
    w.step(1, step_dt);
    EXPECT_EQ(w.log().count("has no physics"), 1);
}

// Each run builds its own world, lets twenty crates tumble while a mover walks, and returns the
// final state as plain floats: 20 crates of 7 values and 3 for the hero, 143 in all.
TEST(PhysicsModuleTest, TheSameRunGivesTheSameResultsToTheLastBit) {
    auto run = [] {
        TestWorld w;
        install_physics(w.world());
        GameObject& floor = w.create("floor");
        floor.transform().set_position(Vector3{0, -0.5f, 0});
        floor.add<BoxCollider>().size = Vector3{50, 1, 50};
        std::vector<GameObject*> crates;
        for (int i = 0; i < 20; ++i) {
            GameObject& c = w.create("crate");
            c.transform().set_position(Vector3{0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
            // Differing offsets and angles make the crates knock against each other instead of
            // landing flat; crate 3, for example, starts turned by 30 and 21 degrees.
            c.transform().set_rotation(Quaternion::euler(10.0f * i, 7.0f * i, 0));
            c.add<BoxCollider>();
            c.add<PhysicsBody>();
            crates.push_back(&c);
        }
        GameObject& hero = w.create("hero");
        hero.transform().set_position(Vector3{-5, 0, 0});
        CharacterMover& m = hero.add<CharacterMover>();
        m.center = Vector3{0, 1, 0};
        std::vector<float> out;
        for (int frame = 0; frame < 180; ++frame) {
            w.step();
            m.simple_move(Vector3{2, 0, 0.5f});
        }
        for (GameObject* c : crates) {
            const Vector3 p = c->transform().position();
            const Quaternion q = c->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        const Vector3 h = hero.transform().position();
        out.insert(out.end(), {h.x, h.y, h.z});
        return out;
    };
    // The first world is gone before the second is built, so anything that outlives a world and
    // affects the simulation would show up as a difference.
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // The sizes must match first, since memcmp reads first.size() floats from both buffers.
    // Comparing bytes leaves no tolerance: even 0 and -0 count as different.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(LayerMaskTest, NamesAndMasks) {
    TestWorld w;
    EXPECT_EQ(LayerMask::get_mask({"Default", "Water"}), (1 << 0) | (1 << 4));
    EXPECT_EQ(LayerMask::name_to_layer("UI"), 5);
    EXPECT_EQ(LayerMask::name_to_layer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::layer_to_name(1), "TransparentFX");
    EXPECT_EQ(LayerMask::layer_to_name(3), "");
    EXPECT_EQ(LayerMask::layer_to_name(32), "");
    EXPECT_EQ(LayerMask::name_to_layer(""), -1);
    // Layer 2 is the one named "Ignore Raycast", so default rays skip it; 31 is the highest layer
    // and must still be in the mask.
    EXPECT_FALSE(LayerMask(LayerMask::default_raycast_layers).contains(2));
    EXPECT_TRUE(LayerMask(LayerMask::default_raycast_layers).contains(31));

    // A name without a layer is logged and left out.
    EXPECT_EQ(LayerMask::get_mask({"Water", "Nowhere"}), 1 << 4);
    EXPECT_TRUE(w.log().contains("no layer is named \"Nowhere\""));

    // The game names its own layers at start-up; a new run starts from the built-ins.
    LayerMask::set_layer_name(13, "Enemy");
    EXPECT_EQ(LayerMask::get_mask({"Enemy"}), 1 << 13);
    // Layer names are shared, not held by a world: constructing this one clears "Enemy" even
    // though w is still alive.
    TestWorld next;
    EXPECT_EQ(LayerMask::name_to_layer("Enemy"), -1);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class BoundsTest : public PhysicsTest {};

TEST_F(BoundsTest, BoundsFollowTheTransform) {
    struct Case {
        const char* what;
        std::function<Collider&()> make;
        // Expected world-space bounds; extents are half sizes.
        Vector3 center, extents;
    };
    const std::vector<Case> cases = {
        {"box turned a quarter about Y and scaled",
         [&]() -> Collider& {
             // Size {2, 1, 4} doubled and halved gives {2, 1, 4}, and the quarter turn swaps X and
             // Z to {4, 1, 2}. The centre offset is scaled too: 2 + 1 * 2 = 4 in Y.
             BoxCollider& b = box("box", Vector3{1, 2, 3}, Vector3{2, 1, 4});
             b.center = Vector3{0, 1, 0};
             b.transform().set_rotation(Quaternion::euler(0, 90, 0));
             b.transform().set_local_scale(Vector3{2, 2, 2});
             return b;
         },
         Vector3{1, 4, 3}, Vector3{4, 1, 2}},
        {"sphere on a stretched object takes the largest axis",
         [&]() -> Collider& {
             // A sphere stays round under uneven scale: 0.5 * 3 = 1.5 on each axis.
             SphereCollider& s = ball("ball", Vector3{0, 1, 0}, 0.5f);
             s.transform().set_local_scale(Vector3{1, 3, 1});
             return s;
         },
         Vector3{0, 1, 0}, Vector3{1.5f, 1.5f, 1.5f}},
        {"capsule lying along X",
         [&]() -> Collider& {
             // Height counts the round ends, so half of 3 gives 1.5 along X.
             CapsuleCollider& c = object_at("capsule", Vector3::zero()).add<CapsuleCollider>();
             c.height = 3;
             c.direction = 0;
             return c;
         },
         Vector3::zero(), Vector3{1.5f, 0.5f, 0.5f}},
        {"character mover, centre raised",
         [&]() -> Collider& {
             CharacterMover& m = object_at("hero", Vector3{2, 0, 0}).add<CharacterMover>();
             m.center = Vector3{0, 1, 0};
             return m;
         },
         Vector3{2, 1, 0}, Vector3{0.5f, 1, 0.5f}},
        {"built-in plane",
         [&]() -> Collider& {
             MeshCollider& m = object_at("plane", Vector3{0, -1, 0}).add<MeshCollider>();
             m.mesh = "Plane";
             return m;
         },
         Vector3{0, -1, 0}, Vector3{5, 0, 5}},
    };
    for (const Case& c : cases) {
        // Bounds are read straight after the collider is set up, with no step between, so they
        // must follow the current fields and transform.
        const Bounds b = c.make().bounds();
        EXPECT_EQ(b.center, c.center) << c.what;
        EXPECT_EQ(b.extents, c.extents) << c.what;
    }
}

TEST_F(BoundsTest, BadMeshDataIsReportedAndTakesNoPart) {
    MeshCollider& m = object_at("broken", Vector3::zero()).add<MeshCollider>();
    m.vertices = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}};
    // Index 7 has no vertex behind it; the log message names both the position in the list and the
    // bad value.
    m.indices = {0, 2, 7};
    MeshCollider& unknown = object_at("odd", Vector3::zero()).add<MeshCollider>();
    unknown.mesh = "Teapot";
    step();
    EXPECT_TRUE(w.log().contains("object \"broken\", MeshCollider.indices[2]: 7 is outside the 3 vertices"));
    EXPECT_TRUE(w.log().contains("object \"odd\", MeshCollider.mesh: no built-in mesh is named \"Teapot\""));
    // The point x = z = 0.2 lies inside the triangle, so a miss means the broken mesh was kept
    // out, not that the ray was badly aimed.
    EXPECT_FALSE(physics.raycast(Vector3{0.2f, 1, 0.2f}, Vector3::down()));
    // Fixed data is read again after refresh().
    m.indices = {0, 2, 1};
    m.refresh();
    step();
    auto hit = physics.raycast(Vector3{0.2f, 1, 0.2f}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "broken");
}

}  // namespace
}  // namespace engine
