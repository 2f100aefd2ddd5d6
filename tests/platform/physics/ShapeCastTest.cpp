// The closed-form contacts of a mover's capsule against a box, and of rays against the simple
// shapes, checked against answers worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics/ShapeCasts.h"

namespace engine::detail {
namespace {

// A 2 x 1 x 2 box with Bullet's centimetre margin: its top face is at y = 0.5, its sides at
// x, z = +-1; a heroine-sized capsule (radius 0.4, 1.8 m tall).
const RoundedBox block{Vector3{0.99f, 0.49f, 0.99f}, 0.01f};
UprightCapsule capsule_at(const Vector3& center) { return UprightCapsule{center, 0.5f, 0.4f}; }

void expect_near(const Vector3& got, const Vector3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST(ShapeCastTest, ACapsuleSweptAtABoxTouchesItsFacesEdgesAndCorners) {
    // Over the rim, the capsule's round bottom meets the rounded edge (core edge at x = 0.99,
    // y = 0.49, both radii 0.41 together) when the core point is 0.41 from its centre point.
    const float dx = 1.2f - 0.99f, up = std::sqrt(0.41f * 0.41f - dx * dx);
    const Vector3 rim_normal{dx / 0.41f, up / 0.41f, 0};
    const float corner = 1.2f - 0.99f, corner_up = std::sqrt(0.41f * 0.41f - 2 * corner * corner);
    const Vector3 corner_normal{corner / 0.41f, corner_up / 0.41f, corner / 0.41f};
    struct Case {
        const char* what;
        Vector3 from, motion;
        bool touches;
        float t;
        Vector3 point, normal;
        float short_by = 0.0f;  // how much earlier it may stop: round an edge, within a millimetre
    };
    const Case cases[] = {
        // Bottom 1.1 above the top: it touches after 0.6 of the 2 m drop.
        {"onto the top", {0.3f, 2.0f, 0.2f}, {0, -2, 0}, true, 0.3f, {0.3f, 0.5f, 0.2f}, {0, 1, 0}},
        {"onto the rim",
         {1.2f, 2.0f, 0},
         {0, -2, 0},
         true,
         (2.0f - (0.49f + up + 0.5f)) / 2.0f,
         Vector3{0.99f, 0.49f, 0} + rim_normal * 0.01f,
         rim_normal,
         1e-3f},
        {"onto a corner",
         {1.2f, 2.0f, 1.2f},
         {0, -2, 0},
         true,
         (2.0f - (0.49f + corner_up + 0.5f)) / 2.0f,
         Vector3{0.99f, 0.49f, 0.99f} + corner_normal * 0.01f,
         corner_normal,
         1e-3f},
        // Its side against the box's side: the point is level with the capsule's centre.
        {"into the side", {-3, 0.2f, 0.5f}, {4, 0, 0}, true, (3.0f - 1.4f) / 4.0f, {-1, 0.2f, 0.5f}, {-1, 0, 0}},
        {"past the side", {-3, 0.2f, 1.45f}, {4, 0, 0}, false, 0, {}, {}},
        {"stopping short", {0, 2.0f, 0}, {0, -0.5f, 0}, false, 0, {}, {}},
        {"up from the top", {0, 1.0f, 0}, {0, 1, 0}, false, 0, {}, {}},
        {"along the top", {0, 1.4f, 0}, {1, 0, 0}, false, 0, {}, {}},
        // Sunk 0.1 into the top: in contact from the start when it moves further in.
        {"sunk, going down", {0, 1.3f, 0}, {0, -1, 0}, true, 0, {0, 0.5f, 0}, {0, 1, 0}},
        {"sunk, going up", {0, 1.3f, 0}, {0, 1, 0}, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const auto hit = sweep(capsule_at(c.from), c.motion, block);
        ASSERT_EQ(hit.has_value(), c.touches) << c.what;
        if (!hit) continue;
        EXPECT_LE(hit->t, c.t + 1e-5f) << c.what;
        EXPECT_GE(hit->t, c.t - c.short_by - 1e-5f) << c.what;
        // Stopped on the way, it is within a millimetre of the box.
        const float gap = separation(capsule_at(c.from + c.motion * hit->t), block).distance;
        if (hit->t > 0.0f) EXPECT_LE(gap, 1e-3f) << c.what;
        if (hit->t > 0.0f) EXPECT_GE(gap, -1e-5f) << c.what;
        const float round = c.short_by > 0.0f ? 3e-3f : 1e-5f;
        expect_near(hit->point, c.point, round, c.what);
        expect_near(hit->normal, c.normal, round, c.what);
    }
}

// Wherever it comes from, a sweep stops no later than where the capsule's distance to the box
// (worked out the other way, from its nearest point) first reaches nothing, and no more than a
// millimetre before.
TEST(ShapeCastTest, ASweepStopsWithinAMillimetreOfWhereTheSeparationFirstReachesNothing) {
    uint32_t seed = 12345;
    const auto draw = [&](float lo, float hi) {
        seed = 1664525u * seed + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const RoundedBox box{Vector3{0.7f, 0.3f, 1.2f}, 0.04f};
    int touched = 0;
    for (int i = 0; i < 2000; ++i) {
        const UprightCapsule start{Vector3{draw(-3, 3), draw(-3, 3), draw(-3, 3)}, draw(0, 0.6f), draw(0.1f, 0.5f)};
        if (separation(start, box).distance <= 0.0f) continue;
        const Vector3 target{draw(-1.5f, 1.5f), draw(-1.5f, 1.5f), draw(-1.5f, 1.5f)};
        const Vector3 motion = target - start.center;
        const auto gap = [&](float t) {
            UprightCapsule c = start;
            c.center = start.center + motion * t;
            return separation(c, box).distance;
        };
        // March along the path, then halve the step where the gap closes.
        constexpr int steps = 4000;
        float lo = 0.0f, hi = -1.0f, least = gap(0.0f);
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps, g = gap(t);
            least = std::min(least, g);
            if (hi >= 0.0f) continue;
            if (g <= 0.0f)
                hi = t;
            else
                lo = t;
        }
        if (std::fabs(least) < 2e-3f) continue;  // a graze: touching or not is a matter of rounding
        const auto hit = sweep(start, motion, box);
        ASSERT_EQ(hit.has_value(), hi >= 0.0f) << "case " << i;
        if (!hit) continue;
        for (int k = 0; k < 30; ++k) (gap(0.5f * (lo + hi)) <= 0.0f ? hi : lo) = 0.5f * (lo + hi);
        EXPECT_LE(hit->t, hi + 1e-4f) << "case " << i;
        EXPECT_LE(gap(hit->t), 1e-3f + 1e-5f) << "case " << i;
        EXPECT_GE(gap(hit->t), -1e-4f) << "case " << i;
        ++touched;
    }
    EXPECT_GT(touched, 200);  // the draw reaches the box often enough to mean something
}

TEST(ShapeCastTest, SeparationIsTheGapOrTheDepthAndTheWayOut) {
    struct Case {
        const char* what;
        Vector3 center;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"standing a skin above", {0, 1.401f, 0}, 0.001f, {0, 1, 0}},
        {"sunk into the top", {0, 1.3f, 0}, -0.1f, {0, 1, 0}},
        {"against the side", {1.5f, 0, 0}, 0.1f, {1, 0, 0}},
        {"centre inside, nearest the side", {0.9f, 0, 0}, -0.5f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const ShapeContact s = separation(capsule_at(c.center), block);
        EXPECT_NEAR(s.distance, c.distance, 1e-5f) << c.what;
        expect_near(s.normal, c.normal, 1e-5f, c.what);
    }
}

TEST(ShapeCastTest, RaysMeetBoxesBallsAndCapsulesOnTheirSurface) {
    struct Case {
        const char* what;
        std::optional<ShapeContact> hit;
        bool meets;
        float t;
        Vector3 normal;
    };
    const float graze = 0.4f - 1e-4f;  // a tenth of a millimetre inside the round surface
    const Case cases[] = {
        {"box face", ray_box({-5, 0.2f, 0.3f}, {10, 0, 0}, {1, 2, 3}), true, 0.4f, {-1, 0, 0}},
        {"box, passing above", ray_box({-5, 2.01f, 0}, {10, 0, 0}, {1, 2, 3}), false, 0, {}},
        {"box, from inside", ray_box({0, 0, 0}, {10, 0, 0}, {1, 2, 3}), true, 0, {}},
        {"ball, straight on", ray_ball({0, 0, -5}, {0, 0, 10}, 0.4f), true, 0.46f, {0, 0, -1}},
        {"ball, grazing inside", ray_ball({-5, graze, 0}, {10, 0, 0}, 0.4f), true, 0.5f, {0, 1, 0}},
        {"ball, grazing outside", ray_ball({-5, 0.4001f, 0}, {10, 0, 0}, 0.4f), false, 0, {}},
        {"capsule side", ray_capsule({-5, 0.3f, 0}, {10, 0, 0}, 1, 0.5f, 0.4f), true, 0.46f, {-1, 0, 0}},
        {"capsule end", ray_capsule({0, 5, 0}, {0, -10, 0}, 1, 0.5f, 0.4f), true, 0.41f, {0, 1, 0}},
        {"lying capsule end", ray_capsule({5, 0, 0}, {-10, 0, 0}, 0, 0.5f, 0.4f), true, 0.41f, {1, 0, 0}},
        {"capsule, grazing outside", ray_capsule({-5, 0, 0.4001f}, {10, 0, 0}, 1, 0.5f, 0.4f), false, 0, {}},
        {"capsule, grazing inside", ray_capsule({-5, 0.2f, graze}, {10, 0, 0}, 1, 0.5f, 0.4f), true, 0.5f, {0, 0, 1}},
        {"capsule, too short", ray_capsule({-5, 0, 0}, {4, 0, 0}, 1, 0.5f, 0.4f), false, 0, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.hit.has_value(), c.meets) << c.what;
        if (!c.hit) continue;
        EXPECT_NEAR(c.hit->t, c.t, 2e-3f) << c.what;
        if (c.t > 0) expect_near(c.hit->normal, c.normal, 0.03f, c.what);
    }
}

}  // namespace
}  // namespace engine::detail
