// Ray casts, sphere casts and overlap tests: what they hit, what they report, and what the layer
// mask, the trigger switch and a start inside a collider leave out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using physics_test::PhysicsTest;

// Keeps the order of the hits, so comparing the result with a literal list checks sorting as well
// as membership.
std::vector<std::string> names_of(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.game_object->name());
    return out;
}

std::vector<std::string> names_of(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->game_object().name());
    return out;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class QueryTest : public PhysicsTest {};

// "far" is made first, so a query that returned the first collider created would fail here. The
// boxes are queried with no step after their creation.
TEST_F(QueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
    box("far", Vector3{10, 0, 0});
    BoxCollider& near = box("near", Vector3{5, 0, 0}, Vector3{1, 2, 2});

    // The direction has length 2, yet the distance expected is 4.5 and not 2.25: distances are in
    // world units, whatever the length passed in.
    auto hit = physics.raycast(Vector3{0, 0.5f, 0}, Vector3{2, 0, 0});  // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_EQ(hit->game_object, &near.game_object());
    EXPECT_EQ(hit->transform, &near.transform());
    // With no body above the collider, the body is null and the hit's transform falls back to the
    // collider's own.
    EXPECT_EQ(hit->body, nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);

    // A box turned by 45 degrees about Y shows the ray a corner-on face.
    near.transform().set_rotation(Quaternion::euler(0, 45, 0));
    // A changed transform reaches queries only through a step or this call; without it the ray
    // would still meet the unturned box at 4.5.
    physics.sync_transforms();
    hit = physics.raycast(Vector3{0, 0.5f, 0}, Vector3{1, 0, 0});
    ASSERT_TRUE(hit);
    // Along the ray the turned box reaches sqrt(0.5) from its centre, through its narrow face.
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-3f);
    // Only the size of z is checked, since its sign depends on which way a positive turn about Y
    // goes.
    EXPECT_NEAR(std::fabs(hit->normal.z), std::sqrt(0.5f), 1e-3f);
}

// A guard's sight line that passes a millimetre beside someone's capsule must not see them, and
// one a millimetre inside must: rays meet round shapes on their true surface.
TEST_F(QueryTest, RaysMeetRoundShapesOnTheirTrueSurface) {
    SphereCollider& ball = this->ball("ball", Vector3{0, 0, 10}, 0.5f);
    GameObject& guard = object_at("guard", Vector3{0, 0, 20});
    CapsuleCollider& standing = guard.add<CapsuleCollider>();
    standing.radius = 0.4f;
    standing.height = 1.8f;
    // On a kinematic body beside its head, lying along X.
    GameObject& sentry = object_at("sentry", Vector3{0, 0, 30});
    // Kinematic, so the step below does not let the body fall and the arm stays at y = 2.
    sentry.add<PhysicsBody>().is_kinematic = true;
    sentry.add<BoxCollider>();
    // object_at sets a world position even under a parent, so the arm lies at y = 2, z = 30. With
    // direction 0 and height 2 it spans x from -1 to 1, which gives the end-on distance 5 - 1 = 4.
    CapsuleCollider& lying = object_at("arm", Vector3{0, 2, 30}, &sentry.transform()).add<CapsuleCollider>();
    lying.radius = 0.25f;
    lying.height = 2.0f;
    lying.direction = 0;
    step();
    struct Case {
        const char* what;
        Collider& target;
        Vector3 origin, direction;
        float distance;  // 0: missed
    };
    // Factors on a radius or an edge coordinate: for the ball they put the ray at y = 0.4995, just
    // inside, and y = 0.5005, just outside.
    const float in = 0.999f, out = 1.001f;
    // Grazing distances come from Pythagoras. For the ball at y = 0.4995, half the chord is
    // sqrt(0.25 - 0.2495) or about 0.0224, so the ray meets it at about 4.978. A shape built from
    // flat facets would be missed there or hit at another distance. The standing capsule's top is
    // at half its height, 0.9, so the ray from y = 5 travels 4.1.
    const Case cases[] = {
        {"ball, straight on", ball, {0, 0, 0}, {0, 0, 1}, 9.5f},
        {"ball, a millimetre inside its edge",
         ball,
         {-5, 0.5f * in, 10},
         {1, 0, 0},
         5.0f - std::sqrt(0.25f - 0.25f * in * in)},
        {"ball, a millimetre outside", ball, {-5, 0.5f * out, 10}, {1, 0, 0}, 0},
        {"capsule side, a millimetre inside",
         standing,
         {-5, 0.2f, 20 + 0.4f * in},
         {1, 0, 0},
         5.0f - std::sqrt(0.16f - 0.16f * in * in)},
        {"capsule side, a millimetre outside", standing, {-5, 0.2f, 20 + 0.4f * out}, {1, 0, 0}, 0},
        {"capsule top from above", standing, {0, 5, 20}, {0, -1, 0}, 4.1f},
        {"body's lying capsule, end on", lying, {5, 2, 30}, {-1, 0, 0}, 4.0f},
        {"body's lying capsule, just above it", lying, {0, 2.25f * out, 25}, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        const auto hit = physics.raycast(c.origin, c.direction, 20.0f);
        if (c.distance == 0) {
            // A miss only rules out the target; the ray may still go on to meet another shape.
            EXPECT_TRUE(!hit || hit->collider != &c.target) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->collider, &c.target) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    }
}

// The collider and game object in a hit name the part that was struck, while the body and
// transform name the body that carries it. Here the head is a child with its own box and the body
// sits on the parent.
TEST_F(QueryTest, AHitOnABodysColliderReportsTheBodyAndItsTransform) {
    GameObject& guard = object_at("guard", Vector3{0, 0, 5});
    PhysicsBody& body = guard.add<PhysicsBody>();
    body.is_kinematic = true;
    BoxCollider& head = box("head", Vector3{0, 1.5f, 5}, Vector3{0.4f, 0.4f, 0.4f}, &guard.transform());
    head.game_object().set_tag("Head");
    guard.add<CapsuleCollider>();

    // The head is 0.4 deep around z = 5, so its front is at 4.8.
    auto hit = physics.raycast(Vector3{0, 1.5f, 0}, Vector3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &head);
    EXPECT_EQ(hit->game_object->tag(), "Head");
    EXPECT_EQ(hit->body, &body);
    EXPECT_EQ(hit->transform, &guard.transform());
    EXPECT_EQ(head.attached_body(), &body);
    EXPECT_NEAR(hit->distance, 4.8f, 1e-4f);

    // At y = 0 the ray passes under the head, whose lowest point is 1.3, and meets the guard's own
    // capsule, of radius 0.5, at 5 - 0.5.
    hit = physics.raycast(Vector3{0, 0, 0}, Vector3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object, &guard);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

// One setting changed per case; a box "near" sits in front of a box "far" on the default layer.
struct FilterCase {
    const char* what;
    int near_layer = 0;
    bool near_is_trigger = false;
    // Bit n lets through layer n: 1 << 8 admits layer 8 alone, and ~(1 << 8) admits all but that
    // one.
    int32_t mask = LayerMask::default_raycast_layers;
    QueryTriggers triggers = QueryTriggers::ignore;
    float origin_x = 0;  // 5 is inside "near"
    const char* expected;
};

// "near" spans x from 4 to 6 and "far" from 9 to 11, so "far" is the answer whenever "near" is
// filtered out. "far" stays on layer 0, which is why a mask of layer 9 alone finds neither.
const FilterCase filter_cases[] = {
    {"plain", 0, false, LayerMask::default_raycast_layers, QueryTriggers::ignore, 0, "near"},
    {"ignore-ray-cast layer, default mask", 2, false, LayerMask::default_raycast_layers, QueryTriggers::ignore, 0,
     "far"},
    {"ignore-ray-cast layer, every layer", 2, false, LayerMask::everything, QueryTriggers::ignore, 0, "near"},
    {"layer left out of the mask", 8, false, ~(1 << 8), QueryTriggers::ignore, 0, "far"},
    {"only that layer", 8, false, 1 << 8, QueryTriggers::ignore, 0, "near"},
    {"mask of another layer only", 0, false, 1 << 9, QueryTriggers::ignore, 0, ""},
    {"trigger volume, triggers ignored", 0, true, LayerMask::default_raycast_layers, QueryTriggers::ignore, 0, "far"},
    {"trigger volume, triggers collide", 0, true, LayerMask::default_raycast_layers, QueryTriggers::collide, 0, "near"},
    {"starting inside", 0, false, LayerMask::default_raycast_layers, QueryTriggers::ignore, 5, "far"},
};

TEST_F(QueryTest, RaysAndSphereCastsFilterAlike) {
    BoxCollider& near = box("near", Vector3{5, 0, 0}, Vector3{2, 2, 2});
    box("far", Vector3{10, 0, 0}, Vector3{2, 2, 2});
    using Cast = std::function<std::optional<RaycastHit>(const FilterCase&)>;
    // Both queries are wrapped in one signature so that each filter case runs through both and
    // must give the same answer. At origin 5 the 0.25 sphere lies wholly inside "near", just as
    // the ray's start does.
    const std::pair<const char*, Cast> casts[] = {
        {"raycast",
         [&](const FilterCase& c) {
             return physics.raycast(Vector3{c.origin_x, 0, 0}, Vector3::right(), 100, c.mask, c.triggers);
         }},
        {"sphere_cast",
         [&](const FilterCase& c) {
             return physics.sphere_cast(Vector3{c.origin_x, 0, 0}, 0.25f, Vector3::right(), 100, c.mask, c.triggers);
         }},
    };
    for (const FilterCase& c : filter_cases) {
        // The same box serves all cases, so its layer and trigger flag are both set each time and
        // nothing carries over from the case before. The sync then brings them into the queries
        // without a step.
        near.game_object().set_layer(c.near_layer);
        near.is_trigger = c.near_is_trigger;
        physics.sync_transforms();
        for (const auto& [cast_name, cast] : casts) {
            auto hit = cast(c);
            // No hit turns into an empty name, so hits and misses go through one comparison.
            EXPECT_EQ(hit ? hit->game_object->name() : std::string(), c.expected) << cast_name << ": " << c.what;
        }
    }
}

TEST_F(QueryTest, RaysFindNothingBeyondTheirLengthOrWithoutADirection) {
    box("wall", Vector3{5, 0, 0});
    // The wall's face is at 4.5, so the two lengths fall just short of it and just past it.
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::right(), 4.4f));
    EXPECT_TRUE(physics.raycast(Vector3::zero(), Vector3::right(), 4.6f));
    // A zero or negative length means no hit; it is not read as unlimited or as a cast backwards.
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::right(), 0.0f));
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::right(), -1.0f));
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::zero()));
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::left()));
    EXPECT_TRUE(physics.raycast_all(Vector3::zero(), Vector3::zero()).empty());
    // A sphere without a radius finds nothing; it does not turn into a ray, which would hit the
    // wall here.
    EXPECT_FALSE(physics.sphere_cast(Vector3::zero(), 0.0f, Vector3::right()));
    // The gun's shots have no length limit: a target far away is still hit, at its true distance.
    box("distant", Vector3{0, 0, 3000});
    auto hit = physics.raycast(Vector3::zero(), Vector3::forward());
    ASSERT_TRUE(hit);
    // The tolerance is wider than elsewhere because neighbouring floats near 3000 are about
    // 0.00024 apart, more than the usual 1e-4.
    EXPECT_NEAR(hit->distance, 2999.5f, 0.01f);
}

// The boxes are made out of order, so the list must be sorted by distance and not by creation.
// What lies behind the origin or around it is left out.
TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst) {
    box("third", Vector3{9, 0, 0});
    box("first", Vector3{3, 0, 0});
    MeshCollider& mesh = object_at("mesh crate", Vector3{6, 0, 0}).add<MeshCollider>();
    mesh.mesh = "Cube";  // crossed through two faces, reported once
    box("behind the origin", Vector3{-3, 0, 0});
    box("start", Vector3::zero(), Vector3{0.5f, 0.5f, 0.5f});  // the ray starts inside it

    auto hits = physics.raycast_all(Vector3::zero(), Vector3::right());
    EXPECT_EQ(names_of(hits), (std::vector<std::string>{"first", "mesh crate", "third"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);
    // The limit of 6 falls between the crate's face at 5.5 and the third box's at 8.5.
    EXPECT_EQ(names_of(physics.raycast_all(Vector3::zero(), Vector3::right(), 6.0f)),
              (std::vector<std::string>{"first", "mesh crate"}));
}

TEST_F(QueryTest, AMeshIsHitFromItsFrontOnly) {
    MeshCollider& mesh = object_at("crate", Vector3{0, 0, 10}).add<MeshCollider>();
    mesh.mesh = "Cube";
    mesh.transform().set_local_scale(Vector3{2, 2, 2});
    auto hit = physics.raycast(Vector3{0, 0, 0}, Vector3::forward());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    // From inside, the faces show their backs: nothing is hit.
    EXPECT_FALSE(physics.raycast(Vector3{0, 0, 10}, Vector3::forward()));
    // A mirrored mesh still faces outwards.
    mesh.transform().set_local_scale(Vector3{-2, 2, 2});
    // A negative scale on one axis reverses the winding of the triangles. If facing were not
    // corrected for that, the ray would pass through the near side at x = -1 and hit the far one
    // from within, at 11 instead of 9.
    physics.sync_transforms();
    hit = physics.raycast(Vector3{-10, 0, 10}, Vector3::right());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
    EXPECT_FALSE(physics.raycast(Vector3{0, 0, 10}, Vector3::right()));
}

TEST_F(QueryTest, SphereCastTouchesWhatARayPassesBy) {
    box("pillar", Vector3{5, 0, 0.8f}, Vector3{1, 4, 1});
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::right()));
    auto hit = physics.sphere_cast(Vector3::zero(), 0.5f, Vector3::right());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "pillar");
    // The sphere meets the pillar's near edge at z = 0.3 when its centre has moved 4.5 - 0.4
    // (boxes have their edges rounded by a centimetre).
    EXPECT_NEAR(hit->distance, 4.5f - 0.4f, 1e-2f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-2f);
    EXPECT_NEAR(hit->point.z, 0.3f, 1e-2f);
    // The normal points from the touched edge to the sphere's centre: (4.1 - 4.5, 0 - 0.3) divided
    // by the radius 0.5 gives (-0.8, -0.6).
    EXPECT_NEAR(hit->normal.x, -0.8f, 1e-2f);
    EXPECT_NEAR(hit->normal.z, -0.6f, 1e-2f);
    // The length limits the travel of the centre, which needs 4.1 to touch; that the sphere's
    // front gets to 4.5 does not count.
    EXPECT_FALSE(physics.sphere_cast(Vector3::zero(), 0.5f, Vector3::right(), 4.0f));
}

TEST_F(QueryTest, ASphereCastLeavesOutWhatItStartsInButCastAllReportsItAtZero) {
    floor();  // the sphere starts sunk into it
    box("wall", Vector3{5, 1, 0}, Vector3{1, 2, 4});
    const Vector3 start{0, 0.25f, 0};

    // The sphere's lowest point is 0.25 below the floor's top, and the floor is skipped for the
    // whole cast. The wall's face is at 4.5, less the radius 0.5 leaves 4.
    auto hit = physics.sphere_cast(start, 0.5f, Vector3::right());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "wall");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);

    auto hits = physics.sphere_cast_all(start, 0.5f, Vector3::right());
    EXPECT_EQ(names_of(hits), (std::vector<std::string>{"floor", "wall"}));
    ASSERT_EQ(hits.size(), 2u);
    // A collider touched at the start has no travel and no direction of impact, so it gets exactly
    // 0 and a normal opposite to the cast. Its zero distance also sorts it first.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].normal, Vector3::left());
    EXPECT_NEAR(hits[0].point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 4.0f, 1e-3f);
}

// "b" and "a" are equally far away and "b" was made first, so the expected order is neither by
// distance nor by name. Each begins 0.4 from the centre, within the radius of 0.5.
TEST_F(QueryTest, OverlapSphereListsWhatItTouchesInSceneOrder) {
    box("b", Vector3{0.9f, 0, 0});
    box("a", Vector3{-0.9f, 0, 0});
    box("too far", Vector3{3, 0, 0});
    trigger_box("zone", Vector3::zero(), Vector3{4, 4, 4});
    box("ignored", Vector3{0, 0.9f, 0}).game_object().set_layer(2);

    EXPECT_EQ(names_of(physics.overlap_sphere(Vector3::zero(), 0.5f)), (std::vector<std::string>{"b", "a"}));
    // Opening the mask brings in "ignored" on layer 2, and colliding with triggers brings in
    // "zone"; both take their places in creation order.
    EXPECT_EQ(names_of(physics.overlap_sphere(Vector3::zero(), 0.5f, LayerMask::everything, QueryTriggers::collide)),
              (std::vector<std::string>{"b", "a", "zone", "ignored"}));
    EXPECT_TRUE(physics.overlap_sphere(Vector3{0, 10, 0}, 0.5f).empty());
}

// A step places again only the colliders whose transforms moved; a move above one counts.
TEST_F(QueryTest, QueriesSeeAStaticColliderMovedTurnedOrScaledThroughItsParent) {
    struct Case {
        const char* what;
        void (*apply)(Transform& parent);
        // The door's front is at 4.5 to begin with. Moving the frame by 7 puts it at 11.5;
        // doubling z moves the centre to 10 and the half thickness to 1, hence 9.
        float hit_z;  // where a ray along +Z from the origin meets the door; 0: it misses
    };
    const Case cases[] = {
        {"parent moved",
         [](Transform& p) {
             p.set_position(p.position() + Vector3{0, 0, 7});
         },
         11.5f},
        {"parent turned", [](Transform& p) { p.set_rotation(Quaternion::euler(0, 90, 0)); }, 0.0f},
        {"parent scaled",
         [](Transform& p) {
             p.set_local_scale(Vector3{1, 1, 2});
         },
         9.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Objects of earlier cases stay in the world, so each case gets its own lane. The turned
        // door ends up 5 to the side, halfway between lanes and clear of the other rays.
        x += 10;
        GameObject& frame = object_at("frame", Vector3{x, 0, 0});
        // The door 5 m along the frame's forward axis, a metre thick.
        box("door", Vector3{x, 0, 5}, Vector3{1, 1, 1}, &frame.transform());
        // Lets the door come to rest as an unmoved collider first, so that the single step after
        // the change has to notice it through the parent.
        step(2);
        // Shows that the door was in the ray's way, without which a later miss would prove
        // nothing.
        ASSERT_TRUE(physics.raycast(Vector3{x, 0, 0}, Vector3::forward(), 20.0f)) << c.what;
        c.apply(frame.transform());
        step();
        const auto hit = physics.raycast(Vector3{x, 0, 0}, Vector3::forward(), 20.0f);
        ASSERT_EQ(hit.has_value(), c.hit_z > 0) << c.what;
        if (hit) EXPECT_NEAR(hit->point.z, c.hit_z, 1e-3f) << c.what;
    }
}

TEST_F(QueryTest, QueriesSeeAMovedStaticColliderAfterTheNextStep) {
    BoxCollider& door = box("door", Vector3{0, 0, 5});
    step();
    door.transform().set_position(Vector3{0, 0, 50});
    EXPECT_TRUE(physics.raycast(Vector3::zero(), Vector3::forward(), 10.0f));  // where the last step left it
    step();
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::forward(), 10.0f));
    door.transform().set_position(Vector3{0, 0, 5});
    // Does for queries what the step did above, without advancing the simulation.
    physics.sync_transforms();
    EXPECT_TRUE(physics.raycast(Vector3::zero(), Vector3::forward(), 10.0f));
    // A collider switched off is gone at once; changed fields count from the next step.
    door.set_enabled(false);
    EXPECT_FALSE(physics.raycast(Vector3::zero(), Vector3::forward(), 10.0f));
    door.set_enabled(true);
    door.size = Vector3{1, 1, 8};
    step();
    auto hit = physics.raycast(Vector3::zero(), Vector3::forward(), 10.0f);
    ASSERT_TRUE(hit);
    // The door is now 8 deep around z = 5, so its front is at 1; the old size would give 4.5.
    EXPECT_NEAR(hit->distance, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
