/*
 * Checks the scalar helpers: angles, interpolation, wrapping, clamping, approximate comparison and
 * smooth damping. Single calls with one known answer sit in a parameter table and share one test
 * body. Smooth damping is run as a loop instead, because each call returns the next value and
 * updates a velocity that the caller must pass back in on the following frame. Those loops check
 * every step as well as the final value, so a passing overshoot or a step backwards is caught.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/math/Mathf.h"

namespace mathf = engine::mathf;

namespace {

// One call and its answer. The call is wrapped in a function so that it runs inside the test body,
// not while the table is being built.
struct ScalarCase {
    std::string name;
    std::function<float()> eval;
    float expected;
};

// GoogleTest finds this overload through the argument's type and shows the case by name in its
// messages, in place of the raw bytes of the struct.
void PrintTo(const ScalarCase& c, std::ostream* os) { *os << c.name; }

class MathfScalar : public testing::TestWithParam<ScalarCase> {};

TEST_P(MathfScalar, GivesExpectedValue) {
    EXPECT_NEAR(GetParam().eval(), GetParam().expected, 1e-4f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathfScalar,
    testing::Values(
        // The short way round the circle, in -180..180.
        ScalarCase{"delta_angle(350, 10)", [] { return mathf::delta_angle(350, 10); }, 20},
        ScalarCase{"delta_angle(10, 350)", [] { return mathf::delta_angle(10, 350); }, -20},
        ScalarCase{"delta_angle(0, 190)", [] { return mathf::delta_angle(0, 190); }, -170},
        ScalarCase{"delta_angle(0, 180)", [] { return mathf::delta_angle(0, 180); }, 180},
        ScalarCase{"delta_angle(720, 30)", [] { return mathf::delta_angle(720, 30); }, 30},
        ScalarCase{"delta_angle(-170, 170)", [] { return mathf::delta_angle(-170, 170); }, -20},
        ScalarCase{"lerp_angle(350, 10, 0.5)", [] { return mathf::lerp_angle(350, 10, 0.5f); }, 360},
        ScalarCase{"lerp_angle(350, 10, 3) clamps t", [] { return mathf::lerp_angle(350, 10, 3); }, 370},
        ScalarCase{"move_towards_angle(350, 10, 5)", [] { return mathf::move_towards_angle(350, 10, 5); }, 355},
        ScalarCase{"move_towards_angle(350, 10, 30)", [] { return mathf::move_towards_angle(350, 10, 30); }, 10},
        // t clamping and the degenerate range.
        ScalarCase{"lerp t below 0", [] { return mathf::lerp(2, 10, -1); }, 2},
        ScalarCase{"lerp t above 1", [] { return mathf::lerp(2, 10, 2); }, 10},
        ScalarCase{"lerp_unclamped t 2", [] { return mathf::lerp_unclamped(2, 10, 2); }, 18},
        ScalarCase{"inverse_lerp reversed", [] { return mathf::inverse_lerp(10, 0, 2.5f); }, 0.75f},
        ScalarCase{"inverse_lerp empty range", [] { return mathf::inverse_lerp(5, 5, 7); }, 0},
        ScalarCase{"inverse_lerp outside", [] { return mathf::inverse_lerp(0, 10, 12); }, 1},
        ScalarCase{"smooth_step middle", [] { return mathf::smooth_step(0, 10, 0.5f); }, 5},
        ScalarCase{"smooth_step quarter eases in", [] { return mathf::smooth_step(0, 10, 0.25f); }, 1.5625f},
        ScalarCase{"smooth_step t above 1", [] { return mathf::smooth_step(0, 10, 4); }, 10},
        ScalarCase{"move_towards short step", [] { return mathf::move_towards(10, 0, 3); }, 7},
        ScalarCase{"move_towards never passes", [] { return mathf::move_towards(0, 10, 30); }, 10},
        ScalarCase{"move_towards negative moves away", [] { return mathf::move_towards(0, 10, -3); }, -3},
        // Wrapping that never goes negative.
        ScalarCase{"repeat(-1, 3)", [] { return mathf::repeat(-1, 3); }, 2},
        ScalarCase{"repeat(7, 3)", [] { return mathf::repeat(7, 3); }, 1},
        ScalarCase{"ping_pong(4, 3) on the way back", [] { return mathf::ping_pong(4, 3); }, 2},
        ScalarCase{"ping_pong(-1, 3)", [] { return mathf::ping_pong(-1, 3); }, 1},
        ScalarCase{"sign(0) is positive", [] { return mathf::sign(0); }, 1},
        ScalarCase{"sign(-0.5)", [] { return mathf::sign(-0.5f); }, -1},
        ScalarCase{"clamp01 above", [] { return mathf::clamp01(1.5f); }, 1},
        // Integer bounds with a float value stay a float clamp.
        ScalarCase{"clamp(float, int, int)", [] { return mathf::clamp(2.5f, 0, 10); }, 2.5f}));

// With integers throughout, the result must stay an int; this is settled when compiling. The mixed
// float case in the table above covers the other side.
static_assert(std::is_same_v<decltype(mathf::clamp(7, 0, 5)), int>);

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true},                          // one rounding step
        {1000.0f, 1000.0001f, true},                         // relative, not absolute
        {1.0f, 1.001f, false},       {0.0f, 1e-30f, false},  // tiny but not zero is still different from zero
        {0.0f, 0.0f, true},          {-2.0f, 2.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(mathf::approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

// The camera follow: whatever the frame time, the value closes in on the target from one side,
// never passes it, and comes to rest on it.
TEST(MathfSmoothDamp, ConvergesWithoutOvershoot) {
    struct Case {
        float smooth_time, delta_time;
    };
    // The last two pairs are the hard ones: a frame ten times longer than the smoothing time, and
    // no smoothing time at all.
    const Case cases[] = {{0.3f, 1.0f / 60}, {0.1f, 1.0f / 60}, {0.3f, 0.1f}, {0.05f, 0.5f}, {0.0f, 1.0f / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smooth_time " << c.smooth_time << ", dt " << c.delta_time);
        // The velocity has to outlive the loop body, as smooth_damp reads it and writes it back on
        // each call.
        float value = 0, velocity = 0, previous = 0;
        for (int i = 0; i < 2000; ++i) {
            value = mathf::smooth_damp(value, 10, velocity, c.smooth_time, mathf::infinity, c.delta_time);
            ASSERT_LE(value, 10.0f) << "step " << i;
            // Together with the upper limit this rules out oscillation: the value may stand still
            // but not fall back.
            ASSERT_GE(value, previous) << "step " << i;
            previous = value;
        }
        EXPECT_NEAR(value, 10.0f, 1e-4f);
        EXPECT_NEAR(velocity, 0.0f, 1e-3f);
    }
}

TEST(MathfSmoothDamp, RespectsMaxSpeed) {
    float value = 0, velocity = 0;
    const float dt = 1.0f / 60;
    // These are two seconds, so at 5 units a second the value can reach about 10 at most. Ending
    // above 5 shows that it travelled at more than half the limit on average.
    for (int i = 0; i < 120; ++i) {
        float before = value;
        value = mathf::smooth_damp(value, 100, velocity, 0.5f, 5, dt);
        // Measures the speed from the distance really covered, not from the velocity the function
        // reports.
        ASSERT_LE((value - before) / dt, 5.0f + 1e-3f) << "step " << i;
    }
    EXPECT_GT(value, 5.0f);  // it did move, at close to the limit
}

// A paused game passes a zero frame time; the follow must hold still and keep its state sane.
TEST(MathfSmoothDamp, ZeroFrameTimeHoldsWithoutNaN) {
    struct Case {
        float current, target, velocity;
    };
    const Case cases[] = {{10, 10, 0},   {10, 10, 3},      {0, 10, 2},      {10, 0, -2},
                          {0.1f, 10, 0}, {-3.7f, 1e5f, 1}, {1e-3f, -20, -4}};
    for (const Case& c : cases) {
        // A copy, because the call writes to its velocity argument and the original is needed for
        // the comparison afterwards.
        float velocity = c.velocity;
        // Exactly where it was: a paused camera must not creep by an ulp a frame.
        EXPECT_EQ(mathf::smooth_damp(c.current, c.target, velocity, 0.3f, mathf::infinity, 0.0f), c.current)
            << c.current << " -> " << c.target;
        EXPECT_EQ(velocity, c.velocity) << c.current << " -> " << c.target;
    }
}

TEST(MathfSmoothDamp, AngleTakesTheShortWayAcrossZero) {
    // The short way from 350 to 10 is 20 degrees upwards. The angle is not wrapped at 360, so it
    // can be required to rise on every step, and it comes to rest at 370 rather than 10.
    // delta_angle confirms that both are the same direction.
    float angle = 350, velocity = 0;
    for (int i = 0; i < 600; ++i) {
        float before = angle;
        angle = mathf::smooth_damp_angle(angle, 10, velocity, 0.2f, mathf::infinity, 1.0f / 60);
        ASSERT_GE(angle, before) << "turned the long way at step " << i;
    }
    EXPECT_NEAR(mathf::delta_angle(angle, 10), 0.0f, 1e-3f);
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

}  // namespace
