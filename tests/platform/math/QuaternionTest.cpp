#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MathPrint.h"
#include "platform/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;
using math_test::near;

namespace {

const Vector3 kFwd = Vector3::forward(), kUp = Vector3::up(), kRight = Vector3::right();

// Yaw only: the rotation's forward, read back as a heading in degrees.
float heading(const Quaternion& q) {
    Vector3 f = q * kFwd;
    return std::atan2(f.x, f.z) * engine::mathf::rad2deg;
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    struct Case {
        Vector3 euler, v, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, kFwd, kRight},  // positive yaw turns forward to the right
        {{0, -90, 0}, kFwd, Vector3::left()},
        {{90, 0, 0}, kFwd, Vector3::down()},  // positive pitch looks down
        {{0, 0, 90}, kRight, kUp},            // positive roll lifts the right side
        // Order: pitch before yaw (yaw first would leave forward pointing right).
        {{90, 90, 0}, kFwd, Vector3::down()},
        // Roll before yaw: up rolls to the left, then yaws to forward.
        {{0, 90, 90}, kUp, kFwd},
        // Roll before pitch: right rolls up, then pitches to forward.
        {{90, 0, 90}, kRight, kFwd},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Quaternion::euler(c.euler) * c.v, c.expected)) << "euler " << testing::PrintToString(c.euler);
    }
    Quaternion composed =
        Quaternion::angle_axis(45, kUp) * Quaternion::angle_axis(30, kRight) * Quaternion::angle_axis(60, kFwd);
    EXPECT_EQ(Quaternion::euler(30, 45, 60), composed);
}

TEST(Quaternion, EulerAnglesReadBackWrappedIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, -180, 0}, {0, 180, 0}},
        {{0, 0, 180}, {0, 0, 180}},
        {{0, 0, -90}, {0, 0, 270}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 720 + 15, 0}, {0, 15, 0}},
        // Pitch past the vertical is the same rotation as yaw and roll turned half round.
        {{180, 0, 0}, {0, 180, 180}},
        {{120, 0, 0}, {60, 180, 180}},
        // Straight up or down: the roll folds into the yaw, and the given yaw survives.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 0, 40}, {90, 320, 0}},
        {{89.9999f, 30, 0}, {89.9999f, 30, 0}},
        {{90.0001f, 30, 0}, {89.9999f, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("euler " + testing::PrintToString(c.in));
        Vector3 e = Quaternion::euler(c.in).euler_angles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(std::signbit(e[i]));
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(near(e, c.out, 2e-3f));
    }
}

TEST(Quaternion, EulerRoundTripKeepsTheRotation) {
    // A sweep including the near-vertical pitches where yaw and roll become hard to separate.
    const float pitches[] = {-179, -90, -89.999f, -89.9f, -45, 0, 0.001f, 45, 89.9f, 89.999f, 90, 135, 270};
    const float others[] = {-170, -30, 0, 60, 179.5f, 300};
    for (float x : pitches) {
        for (float y : others) {
            for (float z : others) {
                Quaternion q = Quaternion::euler(x, y, z);
                Vector3 e = q.euler_angles();
                ASSERT_EQ(Quaternion::euler(e), q)
                    << "euler(" << x << ", " << y << ", " << z << ") read back as " << testing::PrintToString(e);
            }
        }
    }
}

TEST(Quaternion, LookRotationHandlesDegenerateDirections) {
    struct Case {
        std::string name;
        Vector3 forward, up;
    };
    const Case cases[] = {
        {"forward", kFwd, kUp},
        {"right", kRight, kUp},
        {"tilted, long", {3, -2, 7}, kUp},
        {"custom up", kFwd, kRight},
        {"along up", kUp, kUp},
        {"along down", Vector3::down(), kUp},
        {"zero up", kRight, Vector3::zero()},
        {"long up", {1, 0, 1}, kUp * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion q = Quaternion::look_rotation(c.forward, c.up);
        ASSERT_TRUE(math_test::finite(q));
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * kFwd, c.forward.normalized()));
        Vector3 up_dir = c.up.normalized();
        if (Vector3::cross(up_dir, c.forward).sqr_magnitude() > 1e-6f) {
            // The rotated up stays in the plane of forward and the wanted up, on its side.
            Vector3 q_up = q * kUp;
            EXPECT_NEAR(Vector3::dot(q * kRight, up_dir), 0.0f, 1e-5f);
            EXPECT_GT(Vector3::dot(q_up, up_dir), 0.0f);
        }
    }
    EXPECT_EQ(Quaternion::look_rotation(kRight), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(Quaternion::look_rotation(Vector3::zero()), Quaternion::identity());
}

// A forward almost along a tilted up leaves a short, noisy "right" vector; the rotation must
// still look exactly along forward.
TEST(Quaternion, LookRotationKeepsForwardWhenAlmostAlongUp) {
    struct Case {
        Vector3 forward, up;
    };
    std::vector<Case> cases{{{3, -2, -3.99998927f}, {3, -2, -4}}};
    const Vector3 ups[] = {{3, -2, -4}, {1, 1, 0}, {0.2f, 0.9f, -0.4f}};
    const float offsets_deg[] = {1e-1f, 1e-2f, 1e-3f, 1e-4f, 3e-5f};
    for (const Vector3& up : ups) {
        Vector3 side = Vector3::cross(up, kRight).normalized();
        for (float a : offsets_deg) cases.push_back({Quaternion::angle_axis(a, side) * up * 3.0f, up});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward) + " up " + testing::PrintToString(c.up));
        Quaternion q = Quaternion::look_rotation(c.forward, c.up);
        ASSERT_TRUE(math_test::finite(q));
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-6f);
        EXPECT_LT(math_test::exact_angle(math_test::exact_rotate(q, kFwd), c.forward), 1e-4);
    }
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {
        {kFwd, kRight},
        {kFwd, {1, 1, 1}},
        {kFwd, kFwd * 3},
        {kFwd, Vector3::back()},
        {kUp, Vector3::down()},
        {{1, 1, 0}, {-2, -2, 0}},
        {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::from_to_rotation(c.from, c.to);
        ASSERT_TRUE(math_test::finite(q));
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized()))
            << testing::PrintToString(c.from) << " -> " << testing::PrintToString(c.to);
    }
    // Turning round on the spot is a half turn about up, not a somersault.
    EXPECT_TRUE(near(Quaternion::from_to_rotation(kFwd, Vector3::back()) * kUp, kUp));
    EXPECT_EQ(Quaternion::from_to_rotation(Vector3::zero(), kFwd), Quaternion::identity());
    EXPECT_EQ(Quaternion::from_to_rotation(kFwd, Vector3::zero()), Quaternion::identity());
}

// Directions nearly opposite are where a careless half-way formula loses its axis: w = 1 + dot
// is rounding noise there and the cross product cancels. The turn must still land on `to`.
TEST(Quaternion, FromToRotationStaysExactNearOpposite) {
    const Vector3 dirs[] = {{3, -3, 3}, kFwd, {0.3f, -0.2f, 0.9f}, {-1, 5, 2}, {1e-3f, 1, 0}};
    const double offsets_rad[] = {1e-2, 1e-3, 1e-5, 1e-6, 3e-7, 1e-7, 0};
    struct Case {
        Vector3 from, to;
    };
    std::vector<Case> cases{{{3, -3, 3}, {-3.00001f, 3, -2.99999f}}};
    for (const Vector3& d : dirs) {
        // `to` is -d turned by the offset about an axis perpendicular to d, built in double.
        math_test::DVec n = math_test::to_double(d.normalized());
        math_test::DVec p =
            math_test::dcross(n, std::fabs(n.y) < 0.9 ? math_test::DVec{0, 1, 0} : math_test::DVec{1, 0, 0});
        double pl = std::sqrt(math_test::ddot(p, p));
        for (double a : offsets_rad) {
            double c = std::cos(a), s = std::sin(a) / pl;
            Vector3 to{float(2 * (-n.x * c + p.x * s)), float(2 * (-n.y * c + p.y * s)),
                       float(2 * (-n.z * c + p.z * s))};
            cases.push_back({d, to});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        Quaternion q = Quaternion::from_to_rotation(c.from, c.to);
        ASSERT_TRUE(math_test::finite(q));
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-6f);
        EXPECT_LT(math_test::exact_angle(math_test::exact_rotate(q, c.from), c.to), 1e-4);
    }
}

TEST(Quaternion, InterpolationClampsTAndTakesTheShortWay) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    struct Case {
        float t, slerp_heading, lerp_heading;
    };
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 45, 45}, {1, 90, 90}, {2, 90, 90}};
    for (const Case& c : cases) {
        EXPECT_NEAR(heading(Quaternion::slerp(a, b, c.t)), c.slerp_heading, 1e-3f) << "t " << c.t;
        EXPECT_NEAR(heading(Quaternion::lerp(a, b, c.t)), c.lerp_heading, 1e-3f) << "t " << c.t;
    }
    EXPECT_NEAR(heading(Quaternion::slerp_unclamped(a, b, 1.5f)), 135, 1e-3f);
    EXPECT_NEAR(heading(Quaternion::slerp_unclamped(a, b, -0.5f)), -45, 1e-3f);
    EXPECT_NEAR(heading(Quaternion::slerp(a, b, 0.25f)), 22.5f, 1e-3f);  // even speed, unlike lerp

    // 10 and 350 degrees are 20 apart through 0, however the quaternions happen to be signed.
    Quaternion from = Quaternion::euler(0, 10, 0), to = Quaternion::euler(0, 350, 0);
    Quaternion to_flipped{-to.x, -to.y, -to.z, -to.w};
    for (const Quaternion& target : {to, to_flipped}) {
        EXPECT_NEAR(heading(Quaternion::slerp(from, target, 0.5f)), 0, 1e-3f);
        EXPECT_NEAR(heading(Quaternion::lerp(from, target, 0.5f)), 0, 1e-3f);
    }
    Quaternion l = Quaternion::lerp(a, Quaternion::euler(30, 70, 10), 0.3f);
    EXPECT_NEAR(Quaternion::dot(l, l), 1.0f, 1e-5f);
}

TEST(Quaternion, RotateTowardsStepsWithoutPassing) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    EXPECT_NEAR(heading(Quaternion::rotate_towards(a, b, 30)), 30, 1e-3f);
    EXPECT_NEAR(heading(Quaternion::rotate_towards(a, b, 500)), 90, 1e-3f);
    EXPECT_NEAR(heading(Quaternion::rotate_towards(a, b, -30)), -30, 1e-3f);
    EXPECT_EQ(Quaternion::rotate_towards(b, b, 10), b);
}

TEST(Quaternion, AngleBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    const Quaternion q = Quaternion::euler(20, 40, 60);
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::euler(0, 90, 0), 90},
        {Quaternion::identity(), Quaternion::euler(0, 270, 0), 90},  // the short way
        {q, Quaternion{-q.x, -q.y, -q.z, -q.w}, 0},                  // the same rotation
        {Quaternion::identity(), Quaternion::euler(0, 0.01f, 0), 0.01f},
        {q, q * Quaternion::angle_axis(25, {1, 2, 3}), 25},
    };
    for (const Case& c : cases) EXPECT_NEAR(Quaternion::angle(c.a, c.b), c.degrees, 1e-3f) << c.degrees;
}

TEST(Quaternion, EqualityTreatsNegatedAsSameAndNearAsEqual) {
    const Quaternion q = Quaternion::euler(10, 200, -30);
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_EQ(Quaternion::identity(), Quaternion::euler(0, 0.1f, 0));
    EXPECT_NE(Quaternion::identity(), Quaternion::euler(0, 1, 0));
}

TEST(Quaternion, InverseUndoesAndComposesRightToLeft) {
    const Quaternion q = Quaternion::euler(15, -70, 120);
    EXPECT_EQ(q * Quaternion::inverse(q), Quaternion::identity());
    EXPECT_TRUE(near(q.inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3}));
    // (a * b) applies b first: yaw then pitch is not pitch then yaw.
    Quaternion yaw = Quaternion::euler(0, 90, 0), pitch = Quaternion::euler(90, 0, 0);
    EXPECT_TRUE(near((yaw * pitch) * kFwd, Vector3::down()));
    EXPECT_TRUE(near((pitch * yaw) * kFwd, kRight));
}

TEST(Quaternion, AngleAxisRoundTrip) {
    struct Case {
        float degrees;
        Vector3 axis;
        float out_degrees;
        Vector3 out_axis;
    };
    const Case cases[] = {
        {30, {0, 2, 0}, 30, kUp},
        {200, kUp, 200, kUp},
        {0, kUp, 0, kRight},               // no turn: any axis, +X by convention
        {90, Vector3::zero(), 0, kRight},  // no axis: identity
    };
    for (const Case& c : cases) {
        float deg = -1;
        Vector3 axis;
        Quaternion::angle_axis(c.degrees, c.axis).to_angle_axis(deg, axis);
        EXPECT_NEAR(deg, c.out_degrees, 1e-3f) << c.degrees;
        EXPECT_TRUE(near(axis, c.out_axis)) << c.degrees;
    }
}

// Degenerate input of every kind still yields numbers.
TEST(Quaternion, NoNaNFromDegenerateInput) {
    const Quaternion zero{0, 0, 0, 0};
    const std::pair<const char*, std::function<Quaternion()>> cases[] = {
        {"normalized(zero)", [&] { return zero.normalized(); }},
        {"inverse(zero)", [&] { return Quaternion::inverse(zero); }},
        {"slerp(zero, zero)", [&] { return Quaternion::slerp(zero, zero, 0.5f); }},
        {"lerp(zero, zero)", [&] { return Quaternion::lerp(zero, zero, 0.5f); }},
        {"rotate_towards(zero, zero)", [&] { return Quaternion::rotate_towards(zero, zero, 10); }},
        {"slerp(q, -q)",
         [] {
             Quaternion q = Quaternion::euler(0, 90, 0);
             return Quaternion::slerp(q, Quaternion{-q.x, -q.y, -q.z, -q.w}, 0.5f);
         }},
        {"angle_axis(zero axis)", [] { return Quaternion::angle_axis(90, Vector3::zero()); }},
        {"look_rotation(zero, zero)", [] { return Quaternion::look_rotation(Vector3::zero(), Vector3::zero()); }},
        {"from_to_rotation(zero, zero)", [] { return Quaternion::from_to_rotation({}, {}); }},
        {"euler(euler_angles(zero))", [&] { return Quaternion::euler(zero.euler_angles()); }},
    };
    for (const auto& [name, make] : cases) {
        Quaternion q = make();
        EXPECT_TRUE(math_test::finite(q)) << name;
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f) << name;
    }
    EXPECT_FLOAT_EQ(Quaternion::angle(zero, zero), 0.0f);
    float deg = -1;
    Vector3 axis;
    zero.to_angle_axis(deg, axis);
    EXPECT_TRUE(std::isfinite(deg) && math_test::finite(axis));
}

}  // namespace
