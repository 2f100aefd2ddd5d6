#include "platform/math/Matrix4x4.h"

#include <cstring>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// Both are column-major 4x4 floats, so a copy is the whole conversion.
glm::mat4 to_glm(const Matrix4x4& m) {
    glm::mat4 g;
    std::memcpy(&g[0][0], m.elements, sizeof m.elements);
    return g;
}

Matrix4x4 from_glm(const glm::mat4& g) {
    Matrix4x4 m;
    std::memcpy(m.elements, &g[0][0], sizeof m.elements);
    return m;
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

float Matrix4x4::determinant() const { return glm::determinant(to_glm(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
    float det = determinant();
    if (det == 0.0f || !std::isfinite(det)) return zero();
    return from_glm(glm::inverse(to_glm(*this)));
}

}  // namespace engine
