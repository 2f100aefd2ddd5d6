#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "MathPrint.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Random.h"

using engine::Random;
using engine::Vector3;

namespace {

std::vector<uint32_t> draws(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next_uint());
    return out;
}

// A recorded session replays only if a seed gives these exact numbers on every build. If this
// fails the generator or its derivations changed and old recordings no longer replay.
TEST(Random, SeedGivesTheSameSequenceOnEveryBuild) {
    Random r(42);
    EXPECT_EQ(draws(r, 4), (std::vector<uint32_t>{3992575617u, 663484459u, 616330932u, 3956720663u}));

    Random q(7);
    EXPECT_EQ(q.value(), 0.78408879f);
    EXPECT_EQ(q.range(0, 100), 62);
    EXPECT_EQ(q.range(-5.0f, 5.0f), 2.23117542f);

    // Where a fused multiply-add would round once instead of twice (-2.85866904).
    Random one(1);
    one.range(-3.0f, 7.0f);
    EXPECT_EQ(one.range(-3.0f, 7.0f), -2.85866880f);
}

uint64_t fnv1a(uint64_t h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 0x100000001b3ULL;
    return h;
}
uint64_t fnv1a(uint64_t h, const Vector3& v) { return fnv1a(fnv1a(fnv1a(h, v.x), v.y), v.z); }

// Seeded runs and recorded sessions replay only when the generator and the vector arithmetic give
// the same bits on every build: no fused multiply-adds, no reordering. This walks a long chain of
// draws through the inline vector, quaternion and matrix code (plain IEEE operations and square
// roots only, whose results are fixed) and pins a hash of every intermediate result.
TEST(Random, LongChainOfDrawsAndVectorMathGivesTheSameBitsOnEveryBuild) {
    using engine::Matrix4x4;
    using engine::Quaternion;
    Random r(20240607);
    uint64_t h = 0xcbf29ce484222325ULL;
    Vector3 pos{1, 2, 3}, velocity;
    Quaternion heading = Quaternion::identity();
    for (int i = 0; i < 20000; ++i) {
        // One draw per statement: the order in which the operands of * are evaluated is the
        // compiler's choice, and GCC and clang choose differently.
        const Vector3 in_ball = r.inside_unit_sphere();
        const Vector3 a = in_ball * r.range(0.5f, 40.0f), b = r.on_unit_sphere();
        Quaternion q = r.rotation();
        heading = (heading * q).normalized();
        Vector3 c = Vector3::cross(a, b) + heading * a - Vector3::project_on_plane(b, a);
        Vector3 d = Vector3::lerp(a, c, r.value()) + Vector3::reflect(b, c.normalized());
        pos = Vector3::smooth_damp(pos, d, velocity, r.range(0.05f, 1.0f), 50.0f, 1.0f / 60);
        pos = Vector3::move_towards(pos, c, r.value()) + Vector3::clamp_magnitude(d, 3.0f) * 0.01f;
        Matrix4x4 m = Matrix4x4::trs(pos, heading, Vector3{1, 2, 0.5f} * r.range(0.1f, 10.0f));
        Vector3 e = m.multiply_point3x4(a) + (m * m).multiply_vector(b) * Vector3::dot(a, b);
        h = fnv1a(fnv1a(fnv1a(fnv1a(h, c), d), pos), e);
        h = fnv1a(fnv1a(h, static_cast<float>(r.range(-1000, 1000))), heading * Vector3::forward());
    }
    EXPECT_EQ(h, 0x305e9076f07683cbULL) << std::hex << h;
}

TEST(Random, ReseedingRestartsAndSeedsDiffer) {
    Random a(123), b(123), c(124), zero;
    std::vector<uint32_t> first = draws(a, 64);
    EXPECT_EQ(first, draws(b, 64));
    EXPECT_NE(first, draws(c, 64));
    EXPECT_NE(first, draws(zero, 64));
    a.seed(123);
    EXPECT_EQ(first, draws(a, 64));
}

TEST(Random, IntRangeExcludesUpperBound) {
    struct Case {
        int lo, hi;
        std::set<int> all_values;  // every value expected to show up in 2000 draws
    };
    const Case cases[] = {
        {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}}, {0, 1, {0}}, {5, 5, {5}},  // empty range: lo
        {5, 2, {5}},                                                           // reversed: lo
    };
    Random r(9);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(r.range(c.lo, c.hi));
        EXPECT_EQ(seen, c.all_values) << "range(" << c.lo << ", " << c.hi << ")";
    }
    // The widest range has no overflow and still never gives the upper bound.
    for (int i = 0; i < 2000; ++i) ASSERT_NE(r.range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, IntRangeIsEven) {
    Random r(2024);
    int counts[10] = {};
    const int n = 100000;
    for (int i = 0; i < n; ++i) ++counts[r.range(0, 10)];
    for (int v = 0; v < 10; ++v) EXPECT_NEAR(counts[v], n / 10, n / 100) << "value " << v;
}

TEST(Random, ValueAndFloatRangeIncludeBothEnds) {
    // Seeds found once whose first draw is the top and the bottom raw value.
    const uint64_t top_seed = 5028255, bottom_seed = 26953157;
    EXPECT_EQ(Random(top_seed).value(), 1.0f);
    EXPECT_EQ(Random(bottom_seed).value(), 0.0f);
    EXPECT_EQ(Random(top_seed).range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random(bottom_seed).range(0.1f, 0.7f), 0.1f);
    EXPECT_EQ(Random(top_seed).range(-3.3f, -1.1f), -1.1f);

    Random r(77);
    for (int i = 0; i < 100000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float f = r.range(0.1f, 0.7f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.7f);
        float rev = r.range(5.0f, -5.0f);
        ASSERT_GE(rev, -5.0f);
        ASSERT_LE(rev, 5.0f);
    }
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, GeometricSamplesStayInShape) {
    Random r(5);
    Vector3 sum_in, sum_on;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vector3 in = r.inside_unit_sphere();
        ASSERT_LE(in.sqr_magnitude(), 1.0f);
        Vector3 on = r.on_unit_sphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(r.inside_unit_circle().sqr_magnitude(), 1.0f);
        engine::Quaternion q = r.rotation();
        ASSERT_NEAR(engine::Quaternion::dot(q, q), 1.0f, 1e-5f);
        sum_in += in;
        sum_on += on;
    }
    // No direction is favoured.
    EXPECT_LT((sum_in / n).magnitude(), 0.02f);
    EXPECT_LT((sum_on / n).magnitude(), 0.02f);
}

}  // namespace
