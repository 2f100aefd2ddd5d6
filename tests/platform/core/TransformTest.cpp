/*
 * Tests transforms: how local poses combine into world poses through a chain of parents, and how
 * reparenting, rotation and name lookup behave. Each test builds a small hierarchy in a world,
 * changes one part of it and compares poses within a tolerance, since float maths does not give
 * exact results. World poses are cached, so the tests also check that a change higher up reaches
 * transforms which have been read before. The last tests cover references to destroyed objects and
 * searches through the whole scene.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

void expect_near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
    TestWorld w;
};

// The child's local (0, 0, 1) is first doubled to (0, 0, 2), then turned 90 degrees about Y to (2,
// 0, 0), then moved by the parent's position to (12, 0, 0). Scaling, turning and moving must keep
// this order.
TEST_F(TransformTest, ChildFollowsParentPoseAndScale) {
    Transform& parent = w.create("p").transform();
    parent.set_position({10, 0, 0});
    parent.set_rotation(Quaternion::euler(0, 90, 0));
    parent.set_local_scale({2, 2, 2});
    Transform& child = w.create("c", &parent).transform();
    child.set_local_position({0, 0, 1});
    expect_near(child.position(), {12, 0, 0});  // forward of a parent turned 90 degrees is +X, doubled
    expect_near(child.forward(), {1, 0, 0});
    expect_near(parent.inverse_transform_point(child.position()), {0, 0, 1});
    // A direction is turned but not scaled and keeps its length of 1; a vector also takes the
    // scale and comes out with length 2. Neither is moved by the parent's position.
    expect_near(parent.transform_direction({0, 0, 1}), {1, 0, 0});
    expect_near(parent.transform_vector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
    Transform& a = w.create("a").transform();
    a.set_position({1, 2, 3});
    a.set_euler_angles({0, 45, 0});
    Transform& b = w.create("b").transform();
    b.set_position({-5, 0, 0});
    b.set_euler_angles({0, 90, 0});
    b.set_local_scale({2, 1, 1});
    // Without a second argument the world pose is kept and the local one worked out anew. Here the
    // local position becomes (-1.5, 2, 6): doubled along X it is (-3, 2, 6), turned 90 degrees it
    // is (6, 2, 3), and from (-5, 0, 0) that leads back to (1, 2, 3).
    a.set_parent(&b);
    expect_near(a.position(), {1, 2, 3});
    EXPECT_NEAR(a.euler_angles().y, 45.0f, 1e-3f);
    a.set_parent(nullptr);
    expect_near(a.position(), {1, 2, 3});
}

// World poses are kept between reads: every change above a transform must show below it.
TEST_F(TransformTest, WorldPoseFollowsEveryChangeAboveIt) {
    struct Case {
        const char* change;
        // A plain function pointer suffices because the lambdas capture nothing; what they change
        // comes in as arguments.
        void (*apply)(Transform& root, Transform& mid, Transform& other);
        Vector3 leaf_position;
    };
    // The leaf starts at (0, 2, 1), from the middle's (0, 1, 0) plus its own (0, 1, 1). Turning
    // the middle by 90 degrees makes the leaf's offset (1, 1, 0), hence (1, 2, 0); doubling the
    // root gives (0, 4, 2). In the last case the leaf ends where it began, yet its change count
    // must still differ.
    const Case cases[] = {
        {"root moved",
         [](Transform& r, Transform&, Transform&) {
             r.set_position({5, 0, 0});
         },
         {5, 2, 1}},
        {"root moved locally",
         [](Transform& r, Transform&, Transform&) {
             r.set_local_position({0, 3, 0});
         },
         {0, 5, 1}},
        {"middle turned",
         [](Transform&, Transform& m, Transform&) { m.set_local_rotation(Quaternion::euler(0, 90, 0)); },
         {1, 2, 0}},
        {"middle turned in place",
         [](Transform&, Transform& m, Transform&) {
             m.rotate({0, 90, 0});
         },
         {1, 2, 0}},
        {"root scaled",
         [](Transform& r, Transform&, Transform&) {
             r.set_local_scale({2, 2, 2});
         },
         {0, 4, 2}},
        {"middle moved to another parent",
         [](Transform&, Transform& m, Transform& o) { m.set_parent(&o, false); },
         {10, 2, 1}},
        {"root moved, middle freed keeping its local pose",
         [](Transform& r, Transform& m, Transform&) {
             r.set_position({5, 0, 0});
             m.set_parent(nullptr, false);
         },
         {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestWorld t;
        Transform& root = t.create("root").transform();
        Transform& mid = t.create("mid", &root).transform();
        mid.set_local_position({0, 1, 0});
        Transform& leaf = t.create("leaf", &mid).transform();
        leaf.set_local_position({0, 1, 1});
        Transform& other = t.create("other").transform();
        other.set_position({10, 0, 0});
        expect_near(leaf.position(), {0, 2, 1});  // read once, so it is kept
        // Taken after the first read and compared before the next one, so the count has to show
        // the change without the pose being read again.
        const uint32_t changes = leaf.pose_changes();
        c.apply(root, mid, other);
        EXPECT_NE(leaf.pose_changes(), changes);  // what caches the pose must look again
        expect_near(leaf.position(), c.leaf_position);
        expect_near(leaf.transform_point({0, 0, 0}), c.leaf_position);
    }
}

TEST_F(TransformTest, AHundredThousandDeepChainReadsItsPoseAndGoesAway) {
    Transform* t = &w.create("level 0").transform();
    Transform& top = *t;
    // Deep enough that one nested call per level could exhaust the stack when a pose is read or
    // the chain is destroyed. The 99,999 levels below the top each add 0.001, which gives 99.999
    // in all.
    for (int i = 1; i < 100'000; ++i) {
        t = &w.create("level", t).transform();
        t->set_local_position({0, 0.001f, 0});
    }
    EXPECT_NEAR(t->position().y, 99.999f, 0.1f);  // float sums over 100,000 levels
    expect_near(t->inverse_transform_point(t->position()), {0, 0, 0}, 1e-2f);
    // A move at the very top, after the bottom pose has been read, must still reach the bottom.
    top.set_position({1, 0, 0});
    EXPECT_NEAR(t->position().x, 1.0f, 1e-4f);
    // Destroying the top takes its whole subtree along, which is complete once the next frame has
    // run.
    w->destroy(top.game_object());
    w.step();
    EXPECT_EQ(w->object_count(), 0u);
}

TEST_F(TransformTest, EulerAnglesAreBroughtInto0To360) {
    struct Case {
        Vector3 set;
        Vector3 read;
    };
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}}, {{0, 360, 0}, {0, 0, 0}},   {{0, 450, 0}, {0, 90, 0}},
        {{0, 180, 0}, {0, 180, 0}}, {{-10, 0, 0}, {350, 0, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = w.create("t").transform();
        t.set_euler_angles(c.set);
        Vector3 e = t.euler_angles();
        // 0 and 360 name the same angle.
        for (int i = 0; i < 3; ++i) {
            // Rounding can turn a zero angle into something like 359.995, which would otherwise
            // miss the expected 0 by almost a full turn.
            float got = e[i] > 359.99f ? 0.0f : e[i];
            EXPECT_NEAR(got, c.read[i], 1e-3f) << "axis " << i << " for " << c.set[i];
        }
    }
}

TEST_F(TransformTest, LookAtRotateAroundAndDegenerateTargets) {
    Transform& t = w.create("t").transform();
    t.look_at(Vector3{0, 0, -5});
    expect_near(t.forward(), {0, 0, -1});
    // The direction to its own position has zero length and cannot be normalised, so the call must
    // leave the rotation as it was.
    t.look_at(t.position());  // its own position: rotation unchanged, no NaN
    expect_near(t.forward(), {0, 0, -1});
    t.set_position({1, 0, 0});
    // A quarter turn about Y takes +X to -Z, the same sense of rotation that takes +Z to +X in the
    // first test.
    t.rotate_around({0, 0, 0}, {0, 1, 0}, 90);
    expect_near(t.position(), {0, 0, -1});
}

TEST_F(TransformTest, ParentCyclesAreRefused) {
    Transform& a = w.create("a").transform();
    Transform& b = w.create("b", &a).transform();
    // `a` is already the parent of `b`, so this would close a loop that a walk up the parents
    // could never leave. The call is refused with a log line and `a` stays a root.
    a.set_parent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(w.log().contains("would become its own ancestor"));
}

TEST_F(TransformTest, FindByNameAndPath) {
    Transform& root = w.create("root").transform();
    Transform& arm = w.create("Arm", &root).transform();
    Transform& hand = w.create("Hand", &arm).transform();
    EXPECT_EQ(root.find("Arm"), &arm);
    // A slash goes down one level, so each part of the path is looked up among the children of the
    // part before it.
    EXPECT_EQ(root.find("Arm/Hand"), &hand);
    EXPECT_EQ(root.find("Hand"), nullptr);  // direct children only, like a path
    EXPECT_EQ(root.find("Arm/Foot"), nullptr);
}

TEST(RefTest, ReadsEmptyAfterDestructionAndNeverMatchesAReusedSlot) {
    TestWorld w;
    GameObject& a = w.create("a");
    Ref<GameObject> ra(&a);
    Ref<Transform> rt(&a.transform());
    w->destroy(a);
    w.step();
    EXPECT_FALSE(ra);
    // The reference to the transform empties together with that of the object that owned it.
    EXPECT_FALSE(rt);
    GameObject& b = w.create("b");  // may reuse a's slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(&b));
    Ref<Component> none;
    EXPECT_FALSE(none);
}

TEST(LookupTest, SceneWideLookupsSeeActiveObjectsOnly) {
    TestWorld w;
    GameObject& a = w.create("Player");
    a.set_tag("Player");
    GameObject& b = w.create("Hidden");
    b.set_tag("Player");
    b.set_active(false);
    EXPECT_EQ(w->find("Player"), &a);
    EXPECT_EQ(w->find("Hidden"), nullptr);
    // Both objects carry the tag, but `b` is inactive and is left out. The type search below does
    // the same unless it is passed true.
    EXPECT_EQ(w->find_all_with_tag("Player").size(), 1u);
    EXPECT_EQ(w->find_objects_of_type<Transform>().size(), 1u);
    EXPECT_EQ(w->find_objects_of_type<Transform>(true).size(), 2u);
    GameObject& child = w.create("Child", &a.transform());
    // The search upwards begins at the object itself, so the child finds its own transform before
    // its parent's. The search downwards includes the starting object as well, which makes two.
    EXPECT_EQ(child.get_in_parent<Transform>(), &child.transform());
    EXPECT_EQ(a.get_all_in_children<Transform>().size(), 2u);
}

}  // namespace
}  // namespace engine
