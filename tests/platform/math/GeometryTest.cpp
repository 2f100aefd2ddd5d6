/*
 * Checks boxes, rays and rectangles, mostly by running small tables of inputs through one shape.
 * The edge rules differ: a box counts points on its surface and boxes that merely touch, while a
 * rectangle leaves out its far edges.
 */
#include <gtest/gtest.h>

#include "MathPrint.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"

using engine::Bounds;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using math_test::near;

namespace {

TEST(Bounds, ContainsAndClosestPoint) {
    const Bounds b = Bounds::from_min_max({-1, 0, -2}, {1, 4, 2});
    EXPECT_TRUE(near(b.center, {0, 2, 0}));
    EXPECT_TRUE(near(b.size(), {2, 4, 4}));
    struct Case {
        Vector3 p;
        bool inside;
        Vector3 closest;
    };
    const Case cases[] = {
        {{0, 2, 0}, true, {0, 2, 0}},
        {{1, 4, 2}, true, {1, 4, 2}},  // on a corner counts
        {{5, 2, 0}, false, {1, 2, 0}},
        {{-3, -3, 9}, false, {-1, 0, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.contains(c.p), c.inside) << testing::PrintToString(c.p);
        EXPECT_TRUE(near(b.closest_point(c.p), c.closest));
    }
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    // The braces take a centre and half sizes, so this box runs from -1 to 1 on each axis.
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    b.encapsulate(Vector3{3, 0, 0});
    EXPECT_TRUE(near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(near(b.max(), {3, 1, 1}));
    b.encapsulate(Vector3{0, 0, 0});  // already inside: unchanged
    EXPECT_TRUE(near(b.max(), {3, 1, 1}));
    // Centred at y = 10 with half size 0.5, so only the top moves, to 10.5.
    b.encapsulate(Bounds{{0, 10, 0}, {0.5f, 0.5f, 0.5f}});
    EXPECT_TRUE(near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(near(b.max(), {3, 10.5f, 1}));
}

TEST(Bounds, IntersectsWhenOverlappingOrTouching) {
    const Bounds a{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        Bounds other;
        bool hit;
    };
    // With half sizes of 1, two boxes meet while their centres are at most 2 apart on every axis.
    // The last case overlaps in x and y, yet a z distance of 3 is enough to separate them.
    const Case cases[] = {
        {{{1.5f, 0, 0}, {1, 1, 1}}, true},     {{{2, 0, 0}, {1, 1, 1}}, true},           // faces touch
        {{{2.1f, 0, 0}, {1, 1, 1}}, false},    {{{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, true},  // inside
        {{{1.5f, 1.5f, 3}, {1, 1, 1}}, false},
    };
    // Asked both ways round, since the answer must not depend on which box is the caller.
    for (const Case& c : cases) {
        EXPECT_EQ(a.intersects(c.other), c.hit) << testing::PrintToString(c.other.center);
        EXPECT_EQ(c.other.intersects(a), c.hit) << testing::PrintToString(c.other.center);
    }
}

TEST(Ray, DirectionIsNormalised) {
    const Ray r({1, 2, 3}, {0, 0, 5});
    EXPECT_TRUE(near(r.direction, {0, 0, 1}));
    EXPECT_TRUE(near(r.get_point(2), {1, 2, 5}));
    // A zero vector has no direction to normalise and stays zero, so every distance along this ray
    // gives its origin.
    const Ray nowhere({1, 2, 3}, Vector3::zero());
    EXPECT_TRUE(near(nowhere.get_point(10), {1, 2, 3}));
}

TEST(Rect, ContainsIsHalfOpen) {
    // Given as x, y, width and height: the far edges are 10 + 30 = 40 and 20 + 40 = 60.
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.x_max(), 40.0f);
    EXPECT_EQ(r.y_max(), 60.0f);
    EXPECT_TRUE(r.center() == (Vector2{25, 40}));
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Neighbours sharing an edge never both take a tap on it.
    const Case cases[] = {
        {{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{25, 60}, false}, {{9.9f, 30}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

}  // namespace
