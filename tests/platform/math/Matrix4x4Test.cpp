#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MathPrint.h"
#include "platform/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using math_test::near;

namespace {

testing::AssertionResult near_matrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(a(r, c) - b(r, c)) <= tol))
                return testing::AssertionFailure()
                       << "element (" << r << ", " << c << "): " << a(r, c) << " vs " << b(r, c);
    return testing::AssertionSuccess();
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    // Local forward, doubled, turned to the right, then moved.
    EXPECT_TRUE(near(m.multiply_point3x4({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(near(m.multiply_point({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(near(m.multiply_vector({0, 0, 1}), {2, 0, 0}));
    EXPECT_TRUE(near(m.get_position(), {1, 2, 3}));
    // Column-major, as OpenGL takes it: the translation is elements 12..14.
    EXPECT_EQ(m.data()[12], 1.0f);
    EXPECT_EQ(m.data()[13], 2.0f);
    EXPECT_EQ(m.data()[14], 3.0f);
    EXPECT_EQ(m(0, 3), 1.0f);

    // The product applies the right-hand matrix first.
    const Matrix4x4 t = Matrix4x4::trs({1, 2, 3}, {}, Vector3::one());
    const Matrix4x4 r = Matrix4x4::trs({}, Quaternion::euler(0, 90, 0), Vector3::one());
    const Matrix4x4 s = Matrix4x4::trs({}, {}, {2, 2, 2});
    EXPECT_TRUE(near_matrix(t * r * s, m));
    EXPECT_TRUE(near((r * t).multiply_point3x4({}), {3, 2, -1}));
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    const Matrix4x4 cases[] = {
        Matrix4x4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {1, 2, 0.5f}),
        Matrix4x4::trs({-50, 0, 7}, Quaternion::euler(0, 180, 0), {3, 3, 3}),
        Matrix4x4::perspective(60, 16.0f / 9, 0.3f, 1000),
        Matrix4x4::identity(),
    };
    for (const Matrix4x4& m : cases) {
        EXPECT_TRUE(near_matrix(m * m.inverse(), Matrix4x4::identity()));
        EXPECT_TRUE(near_matrix(m.inverse() * m, Matrix4x4::identity()));
        EXPECT_TRUE(near(m.inverse().multiply_point(m.multiply_point({4, -5, 6})), {4, -5, 6}, 1e-3f));
    }
    EXPECT_TRUE(near_matrix(cases[0].transpose().transpose(), cases[0], 0));
}

// A tiny or huge uniform scale is a perfectly good transform even though its determinant
// (scale cubed) leaves float range: the inverse must still undo it.
TEST(Matrix4x4, InverseOfExtremeScalesUndoesTheTransform) {
    const float scales[] = {1e-13f, 1e-10f, 1e-4f, 1e4f, 1e10f, 1e13f};
    for (float s : scales) {
        SCOPED_TRACE("scale " + std::to_string(s));
        const Matrix4x4 m = Matrix4x4::trs(Vector3{1, -2, 3} * s, Quaternion::euler(10, 70, -30), {s, s, s});
        const Matrix4x4 inv = m.inverse();
        for (float e : inv.elements) ASSERT_TRUE(std::isfinite(e));
        EXPECT_TRUE(near_matrix(inv * m, Matrix4x4::identity()));
        const Matrix4x4 turn_and_scale = Matrix4x4::trs({}, Quaternion::euler(10, 70, -30), {s, s, s});
        EXPECT_TRUE(near_matrix(turn_and_scale * turn_and_scale.inverse(), Matrix4x4::identity()));
        const Vector3 p{0.5f, -0.25f, 2};
        EXPECT_TRUE(near(inv.multiply_point(m.multiply_point(p)), p));
    }
}

TEST(Matrix4x4, PointsOnTheCameraPlaneProjectToInfinity) {
    const Matrix4x4 p = Matrix4x4::perspective(60, 1.5f, 0.3f, 100);
    for (const Vector3& v : {Vector3::zero(), Vector3{2, -1, 0}, Vector3{0, 3, 0}}) {
        const Vector3 out = p.multiply_point(v);
        EXPECT_TRUE(std::isinf(out.x) && std::isinf(out.y) && std::isinf(out.z)) << testing::PrintToString(out);
    }
}

TEST(Matrix4x4, SingularInverseIsZeroNotNaN) {
    const Matrix4x4 flat = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 45, 0), {1, 0, 1});
    EXPECT_TRUE(near_matrix(flat.inverse(), Matrix4x4::zero(), 0));
    EXPECT_TRUE(near_matrix(Matrix4x4::zero().inverse(), Matrix4x4::zero(), 0));
    // Invertible, but the inverse (scale 1e39) is beyond float range: there is none to give.
    const Matrix4x4 too_small = Matrix4x4::trs({}, {}, {1e-39f, 1, 1});
    EXPECT_TRUE(near_matrix(too_small.inverse(), Matrix4x4::zero(), 0));
    // Two equal columns: singular, however large the numbers.
    Matrix4x4 twin = Matrix4x4::trs({}, Quaternion::euler(0, 30, 0), {1e12f, 1e12f, 1e12f});
    for (int r = 0; r < 4; ++r) twin(r, 2) = twin(r, 0);
    EXPECT_TRUE(near_matrix(twin.inverse(), Matrix4x4::zero(), 0));
}

TEST(Matrix4x4, PerspectiveProjectsViewSpaceToGlClipSpace) {
    const float fov = 60, aspect = 2, n = 0.5f, f = 100;
    const Matrix4x4 p = Matrix4x4::perspective(fov, aspect, n, f);
    const float half_h = std::tan(fov * 0.5f * engine::mathf::deg2rad);
    struct Case {
        Vector3 view, ndc;
    };
    const Case cases[] = {
        {{0, 0, n}, {0, 0, -1}},  // near plane -> -1
        {{0, 0, f}, {0, 0, 1}},   // far plane -> +1
        // Top and right edges of the view at some depth land on the edges of the screen.
        {{0, 5 * half_h, 5}, {0, 1, p.multiply_point({0, 0, 5}).z}},
        {{5 * half_h * aspect, 0, 5}, {1, 0, p.multiply_point({0, 0, 5}).z}},
        {{-10 * half_h * aspect, -10 * half_h, 10}, {-1, -1, p.multiply_point({0, 0, 10}).z}},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(p.multiply_point(c.view), c.ndc)) << testing::PrintToString(c.view);
    // Depth grows with distance.
    EXPECT_LT(p.multiply_point({0, 0, 5}).z, p.multiply_point({0, 0, 10}).z);
}

TEST(Matrix4x4, LookAtPutsTheTargetAheadOfTheCamera) {
    const Vector3 eye{10, 5, -3}, target{0, 1, 4};
    const Matrix4x4 view = Matrix4x4::look_at(eye, target);
    EXPECT_TRUE(near(view.multiply_point3x4(target), {0, 0, Vector3::distance(eye, target)}));
    EXPECT_TRUE(near(view.multiply_point3x4(eye), Vector3::zero()));
    // World up stays up on screen.
    EXPECT_GT(view.multiply_vector(Vector3::up()).y, 0.0f);
    const Matrix4x4 camera = Matrix4x4::trs(eye, Quaternion::look_rotation(target - eye), Vector3::one());
    EXPECT_TRUE(near_matrix(view, camera.inverse()));
    // Together with the projection the target is in the middle of the screen.
    const Vector3 ndc = (Matrix4x4::perspective(60, 1.5f, 0.3f, 100) * view).multiply_point(target);
    EXPECT_TRUE(near({ndc.x, ndc.y, 0}, Vector3::zero()));
}

TEST(Matrix4x4, OrthographicMapsTheBoxToClipSpace) {
    const Matrix4x4 o = Matrix4x4::orthographic(0, 800, 0, 600, -1, 1);
    EXPECT_TRUE(near(o.multiply_point({0, 0, -1}), {-1, -1, -1}));
    EXPECT_TRUE(near(o.multiply_point({800, 600, 1}), {1, 1, 1}));
    EXPECT_TRUE(near(o.multiply_point({400, 300, 0}), {0, 0, 0}));
}

}  // namespace
