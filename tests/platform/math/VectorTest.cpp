/*
 * Checks vector functions mostly by running tables of hand-worked inputs through them and
 * comparing within a tolerance. Where float rounding itself is in question, the angle test builds
 * its directions in double and takes its expected angle from a double helper. Spring smoothing is
 * instead checked as a process, feeding position and velocity from one call into the next and
 * testing a property at each step. The tables also fix the conventions for short, zero and
 * opposite vectors and for the sign of a turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathPrint.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

using engine::Vector2;
using engine::Vector3;
using math_test::near;

namespace {

TEST(Vector3, EqualityToleratesRoundingButNotRealDistances) {
    struct Case {
        float offset;
        bool equal;
    };
    // Equal below 1e-5 units apart (squared distance 1e-10).
    const Case cases[] = {{0, true}, {1e-6f, true}, {9e-6f, true}, {2e-5f, false}, {1e-3f, false}};
    // Components stay small so that the offsets survive the addition. Floats near 1 are about
    // 1.2e-7 apart, but near 1000 they are 6e-5 apart and even the 2e-5 offset would round away.
    const Vector3 base{1, -0.5f, 0.25f};
    for (const Case& c : cases) {
        EXPECT_EQ(base == (base + Vector3{c.offset, 0, 0}), c.equal) << c.offset;
        EXPECT_EQ(base != (base + Vector3{0, 0, c.offset}), !c.equal) << c.offset;
        EXPECT_EQ((Vector2{1, 2} == Vector2{1, 2 + c.offset}), c.equal) << c.offset;
    }
}

TEST(Vector3, NormalizedOfTinyVectorsIsZero) {
    struct Case {
        Vector3 v, expected;
    };
    // The cutoff lies between lengths 1e-6 and 2e-5: the first gives zero, the second a full unit
    // vector.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{1e-6f, 0, 0}, {0, 0, 0}},  // too short to have a direction
        {{0, 2e-5f, 0}, {0, 1, 0}}, {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, -7}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(c.v.normalized(), c.expected));
        Vector3 in_place = c.v;
        in_place.normalize();
        EXPECT_TRUE(near(in_place, c.expected));
    }
    EXPECT_TRUE((Vector2{1e-6f, 0}.normalized() == Vector2::zero()));
    EXPECT_TRUE((Vector2{0, 5}.normalized() == Vector2::up()));
}

TEST(Vector3, AnglesAndTheirSigns) {
    struct Case {
        Vector3 from, to, axis;
        float unsigned_deg, signed_deg;
    };
    // The sign follows the cross product of from and to, measured along the axis. For {1,1,0} to
    // {5,0,0} its z is 1*0 - 1*5 = -5, against forward, hence -45. Exactly opposite directions
    // have a zero cross product, and the expected result is then +180.
    const Case cases[] = {
        // Turning right about up is positive, as a positive yaw is.
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90, 90},
        {Vector3::forward(), Vector3::left(), Vector3::up(), 90, -90},
        {Vector3::forward(), Vector3::right(), Vector3::down(), 90, -90},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180, 180},
        {{1, 1, 0}, {5, 0, 0}, Vector3::forward(), 45, -45},
        {Vector3::forward(), Vector3::forward() * 5, Vector3::up(), 0, 0},
        {Vector3::zero(), Vector3::forward(), Vector3::up(), 0, 0},
        {{1e-6f, 0, 0}, Vector3::up(), Vector3::forward(), 0, 0},  // too short for a direction
        {{1e-4f, 0, 0}, Vector3::up(), Vector3::forward(), 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.unsigned_deg, 1e-3f);
        EXPECT_NEAR(Vector3::signed_angle(c.from, c.to, c.axis), c.signed_deg, 1e-3f);
    }
}

// Aim checks compare small angles and "is it behind me" checks compare angles near 180: both
// must come out as the turn between the two directions, not as zero or some degrees off.
TEST(Vector3, AngleIsExactForTinyAndNearlyOppositeTurns) {
    const Vector3 froms[] = {Vector3::right(), {3, -2, 7}, {-0.1f, 0.02f, 0.05f}};
    const double degrees[] = {1e-2, 1e-3, 3e-2, 0.5, 45, 90, 135, 179.5, 179.97, 179.99, 179.999};
    for (const Vector3& from : froms) {
        math_test::DVec n = math_test::to_double(from), up{0, 1, 0};
        double len = std::sqrt(math_test::ddot(n, n));
        n = {n.x / len, n.y / len, n.z / len};
        // A direction perpendicular to n, to turn towards. It would be zero for a vertical `from`,
        // so entries in froms must not point straight up or down.
        math_test::DVec p = math_test::dcross(n, up);
        double pl = std::sqrt(math_test::ddot(p, p));
        for (double deg : degrees) {
            // Dividing by pl makes p unit length, so `to` has length 4 and lies deg away from n.
            // For right and 90 degrees, p is (0, 0, 1) and `to` comes out at about (0, 0, 4).
            double a = deg * 3.14159265358979323846 / 180, c = std::cos(a) * 4, s = std::sin(a) * 4 / pl;
            Vector3 to{float(n.x * c + p.x * s), float(n.y * c + p.y * s), float(n.z * c + p.z * s)};
            // Measured from the stored floats instead of using deg, because rounding `to` to float
            // already shifts its direction a little.
            double expected = math_test::exact_angle(from, to);
            SCOPED_TRACE(testing::PrintToString(from) + " -> " + testing::PrintToString(to));
            // The tolerance is about two float steps at 180 degrees, yet far below the smallest
            // turn of 1e-3, so an answer of 0 or a flat 180 fails.
            EXPECT_NEAR(Vector3::angle(from, to), expected, 3e-5);
            // Turning from `from` towards `to` is positive about their cross product.
            Vector3 axis = Vector3::cross(from, to);
            EXPECT_NEAR(Vector3::signed_angle(from, to, axis), expected, 3e-5);
            EXPECT_NEAR(Vector3::signed_angle(from, to, -axis), -expected, 3e-5);
        }
    }
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    const float h = 0.70710678f;
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 0.5f, {h, 0, h}},
        {Vector3::forward(), Vector3::right() * 3, 0.5f, Vector3{h, 0, h} * 2},  // length 1..3 -> 2
        {Vector3::forward(), Vector3::right(), -1, Vector3::forward()},          // t clamped
        {Vector3::forward(), Vector3::right() * 3, 2, Vector3::right() * 3},
        // No direction on one side: a straight blend.
        {Vector3::zero(), Vector3::forward() * 2, 0.5f, Vector3::forward()},
        {Vector3::up(), Vector3::up() * 3, 0.5f, Vector3::up() * 2},
        // Opposite directions turn about world up (positively, as from_to_rotation does),
        // staying horizontal.
        {Vector3::forward(), Vector3::back(), 0.5f, Vector3::right()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Vector3::slerp(c.a, c.b, c.t), c.expected))
            << testing::PrintToString(c.a) << " -> " << testing::PrintToString(c.b) << " t " << c.t;
    }
    // Opposite vertical directions still find a perpendicular to turn about.
    Vector3 mid = Vector3::slerp(Vector3::up(), Vector3::down(), 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::dot(mid, Vector3::up()), 0.0f, 1e-5f);
}

TEST(Vector3, LerpClampsAndUnclampedExtrapolates) {
    const Vector3 a{0, 0, 0}, b{2, 4, 6};
    EXPECT_TRUE(near(Vector3::lerp(a, b, 1.5f), b));
    EXPECT_TRUE(near(Vector3::lerp(a, b, -0.5f), a));
    EXPECT_TRUE(near(Vector3::lerp_unclamped(a, b, 1.5f), {3, 6, 9}));
    EXPECT_TRUE(Vector2::lerp({0, 0}, {2, 4}, 7) == (Vector2{2, 4}));
}

TEST(Vector3, MoveTowardsStopsOnTarget) {
    struct Case {
        Vector3 cur, target;
        float max_delta;
        Vector3 expected;
    };
    // The second row is 5 units from its target with a step of 10, so it must land there. Equal
    // points have no direction to divide out, and a negative step moves away from the target.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 3, {0, 0, 3}},
        {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 5, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 10}, -2, {0, 0, -2}},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(Vector3::move_towards(c.cur, c.target, c.max_delta), c.expected));
}

TEST(Vector3, SmoothDampClosesInWithoutPassingTheTarget) {
    const Vector3 start{0, 0, 0}, target{3, -4, 12};
    const Vector3 approach = target - start;
    for (float dt : {1.0f / 60, 0.25f}) {
        Vector3 pos = start, velocity;
        for (int i = 0; i < 1000; ++i) {
            pos = Vector3::smooth_damp(pos, target, velocity, 0.2f, engine::mathf::infinity, dt);
            // The product turns negative once pos crosses the plane through the target at right
            // angles to the approach. The 0.25 step is longer than the 0.2 smoothing time, where a
            // crude integration would overshoot.
            ASSERT_GE(Vector3::dot(target - pos, approach), 0.0f) << "passed the target at step " << i;
        }
        EXPECT_TRUE(pos == target) << "dt " << dt;
        EXPECT_LT(velocity.magnitude(), 1e-3f);
    }
}

TEST(Vector3, SmoothDampLimitsSpeedAndHoldsWhenPaused) {
    // The limit is on the length of the velocity, not on each axis.
    Vector3 pos, velocity;
    const Vector3 target{100, 0, 100};
    for (int i = 0; i < 180; ++i) {
        Vector3 next = Vector3::smooth_damp(pos, target, velocity, 0.5f, 2.0f, 1.0f / 60);
        // Distance per step times 60 is the speed. Limiting each axis to 2 would allow about 2.83
        // along this diagonal and fail.
        ASSERT_LE(Vector3::distance(next, pos) * 60, 2.0f + 1e-3f) << "step " << i;
        pos = next;
    }
    // Three seconds at speed 2 cover at most 6 units, so passing 4 shows that the limit does not
    // stall the motion.
    EXPECT_GT(pos.magnitude(), 4.0f);
    // Paused: not even an ulp of drift, and the spring keeps its speed for when time runs again.
    const Vector3 held_velocity = velocity;
    for (const Vector3& at : {pos, target, Vector3{0.1f, -7.3f, 1e4f}}) {
        Vector3 out = Vector3::smooth_damp(at, target, velocity, 0.5f, 2.0f, 0.0f);
        // Components are compared one by one because Vector3's == accepts differences below 1e-5
        // and would hide a small drift.
        EXPECT_TRUE(out.x == at.x && out.y == at.y && out.z == at.z) << testing::PrintToString(out);
    }
    EXPECT_TRUE(velocity.x == held_velocity.x && velocity.y == held_velocity.y && velocity.z == held_velocity.z);
    // Equality alone would also hold for a velocity that was already infinite before the pause.
    EXPECT_TRUE(math_test::finite(velocity));
}

TEST(Vector3, ProjectionsAndReflection) {
    // The direction need not be unit length: dot 8 over squared length 4 gives 2, times {0,2,0} is
    // {0,4,0}.
    EXPECT_TRUE(near(Vector3::project({3, 4, 0}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(near(Vector3::project_on_plane({3, 4, 0}, {0, 2, 0}), {3, 0, 0}));
    // A zero normal projects to nothing instead of dividing by zero.
    EXPECT_TRUE(near(Vector3::project({3, 4, 0}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(near(Vector3::project_on_plane({3, 4, 0}, Vector3::zero()), {3, 4, 0}));
    EXPECT_TRUE(near(Vector3::reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
}

TEST(Vector3, ClampMagnitudeShortensOnlyLongVectors) {
    // Length 5 cut to 2.5 halves each component; the next case sits exactly on the limit and stays
    // unchanged.
    EXPECT_TRUE(near(Vector3::clamp_magnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(near(Vector3::clamp_magnitude({3, 4, 0}, 5), {3, 4, 0}));
    EXPECT_TRUE(near(Vector3::clamp_magnitude(Vector3::zero(), 1), Vector3::zero()));
}

TEST(Vector3, ComponentWiseHelpersAndIndexing) {
    EXPECT_TRUE(near(Vector3::scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18}));
    EXPECT_TRUE(near(Vector3::min({1, 5, -3}, {2, -5, 0}), {1, -5, -3}));
    EXPECT_TRUE(near(Vector3::max({1, 5, -3}, {2, -5, 0}), {2, 5, 0}));
    Vector3 v{1, 2, 3};
    // Writing through the index must change the vector itself, so the sum becomes 1 + 7 + 3.
    v[1] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 11.0f);
}

TEST(Vector3, ToStringForLogLines) {
    EXPECT_EQ(engine::to_string(Vector3{1, 2, 3}), "(1.00, 2.00, 3.00)");
    // Two decimals, rounded, and large values are written out without an exponent.
    EXPECT_EQ(engine::to_string(Vector3{-0.126f, 1e6f, 0}), "(-0.13, 1000000.00, 0.00)");
    EXPECT_EQ(engine::to_string(Vector2{0.5f, -2}), "(0.50, -2.00)");
}

}  // namespace
