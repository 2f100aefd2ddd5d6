#include "platform/math/Matrix4x4.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// Both are column-major 4x4 matrices, element for element.
glm::dmat4 to_glm_double(const Matrix4x4& m) {
    glm::dmat4 g;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) g[c][r] = m(r, c);
    return g;
}

}  // namespace

Matrix4x4 Matrix4x4::trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Vector3 x = rotation * Vector3{scale.x, 0, 0};
    Vector3 y = rotation * Vector3{0, scale.y, 0};
    Vector3 z = rotation * Vector3{0, 0, scale.z};
    return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1}};
}

Matrix4x4 Matrix4x4::perspective(float fov_deg, float aspect, float near_plane, float far_plane) {
    float f = 1.0f / std::tan(fov_deg * mathf::deg2rad * 0.5f);
    float depth = far_plane - near_plane;
    Matrix4x4 m = zero();
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    m(2, 2) = (far_plane + near_plane) / depth;
    m(2, 3) = -2.0f * far_plane * near_plane / depth;
    m(3, 2) = 1.0f;  // clip w is the view-space depth along +Z
    return m;
}

Matrix4x4 Matrix4x4::orthographic(float left, float right, float bottom, float top, float near_plane, float far_plane) {
    Matrix4x4 m;
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = 2.0f / (far_plane - near_plane);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(far_plane + near_plane) / (far_plane - near_plane);
    return m;
}

Matrix4x4 Matrix4x4::look_at(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The camera's rotation is orthonormal, so its inverse is its transpose: the view matrix
    // has the camera's axes as rows and moves the eye to the origin.
    Quaternion q = Quaternion::look_rotation(target - eye, up);
    Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    Matrix4x4 m;
    for (int c = 0; c < 3; ++c) {
        m(0, c) = x[c];
        m(1, c) = y[c];
        m(2, c) = z[c];
    }
    m(0, 3) = -Vector3::dot(x, eye);
    m(1, 3) = -Vector3::dot(y, eye);
    m(2, 3) = -Vector3::dot(z, eye);
    return m;
}

float Matrix4x4::determinant() const { return static_cast<float>(glm::determinant(to_glm_double(*this))); }

namespace {

// Singular is judged relative to the size of the columns, not by det == 0: |det| can be no more
// than the column lengths multiplied, and a matrix whose columns depend on each other up to
// rounding has a determinant that is rounding noise, and an "inverse" made of that noise. The
// ratio does not change when a column is scaled, so a tiny or huge scale is no reason to refuse.
template <typename M>
bool invertible(const M& m) {
    double column_lengths = 1.0;
    for (int c = 0; c < M::length(); ++c) column_lengths *= glm::length(m[c]);
    return std::fabs(glm::determinant(m)) > 1e-12 * column_lengths;
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
    // In double, where the determinant of any float matrix fits: a transform scaled by 1e-13 has
    // a determinant of 1e-39, a denormal in float, yet a perfectly good inverse.
    const glm::dmat4 m = to_glm_double(*this);
    glm::dmat4 inv;
    if (m[0][3] == 0.0 && m[1][3] == 0.0 && m[2][3] == 0.0 && m[3][3] == 1.0) {
        // A transform (bottom row 0 0 0 1): its translation has no say in whether it inverts, so
        // only the linear part is judged, and the inverse moves back by the inverted linear part.
        const glm::dmat3 linear(m);
        if (!invertible(linear)) return zero();
        const glm::dmat3 inv_linear = glm::inverse(linear);
        inv = glm::dmat4(inv_linear);
        inv[3] = glm::dvec4(-(inv_linear * glm::dvec3(m[3])), 1.0);
    } else {
        if (!invertible(m)) return zero();
        inv = glm::inverse(m);
    }
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            const float e = static_cast<float>(inv[c][r]);
            // An inverse beyond float range is none that float code can use.
            if (!std::isfinite(e)) return zero();
            out(r, c) = e;
        }
    }
    return out;
}

}  // namespace engine
