// A 4x4 float matrix, stored column-major (elements[col * 4 + row]) so that data() uploads to
// OpenGL as is. Points are columns: (a * b) applies b first, then a.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Matrix4x4 {
    // Starts as the identity, so a matrix nobody filled in transforms nothing.
    float elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator()(int row, int col) { return elements[col * 4 + row]; }
    float operator()(int row, int col) const { return elements[col * 4 + row]; }
    float* data() { return elements; }
    const float* data() const { return elements; }

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() { return {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}; }

    /// Scale first, then rotate, then move: the local-to-parent matrix of a transform.
    static Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// Projection for a camera looking down +Z in view space (Y up, X right). Clip space is
    /// OpenGL's: x, y and z all -1..1 after the divide, z = -1 on the near plane and +1 on the
    /// far plane, w = view-space depth. fov_deg is the vertical field of view.
    static Matrix4x4 perspective(float fov_deg, float aspect, float near_plane, float far_plane);
    /// Orthographic projection of the view-space box to the same clip space as perspective().
    static Matrix4x4 orthographic(float left, float right, float bottom, float top, float near_plane, float far_plane);
    /// The world-to-view matrix of a camera at eye looking at target: target ends up on +Z of
    /// the view space that perspective() expects, with up as near to +Y as it can be. It is
    /// inverse(trs(eye, Quaternion::look_rotation(target - eye, up), one)).
    static Matrix4x4 look_at(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up());

    /// Full transform with the perspective divide. A point on the camera plane (w == 0) has no
    /// projection and comes out infinite in every coordinate (the eye itself too).
    Vector3 multiply_point(const Vector3& p) const {
        const float* e = elements;
        float x = e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12];
        float y = e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13];
        float z = e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14];
        float w = e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15];
        // A zero coordinate over w == 0 would be NaN, which no "is it on screen" test rejects.
        if (w == 0.0f)
            return {x == 0.0f ? mathf::infinity : x / w, y == 0.0f ? mathf::infinity : y / w,
                    z == 0.0f ? mathf::infinity : z / w};
        return {x / w, y / w, z / w};
    }
    /// Affine transform of a point (the bottom row is taken as 0 0 0 1): faster, for TRS matrices.
    Vector3 multiply_point3x4(const Vector3& p) const {
        const float* e = elements;
        return {e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]};
    }
    /// A direction: rotated and scaled, not moved.
    Vector3 multiply_vector(const Vector3& v) const {
        const float* e = elements;
        return {e[0] * v.x + e[4] * v.y + e[8] * v.z, e[1] * v.x + e[5] * v.y + e[9] * v.z,
                e[2] * v.x + e[6] * v.y + e[10] * v.z};
    }

    Vector3 get_position() const { return {elements[12], elements[13], elements[14]}; }
    float determinant() const;
    /// The inverse; the zero matrix when there is none (a zero scale, columns that depend on each
    /// other, or an inverse beyond float range), so that a degenerate transform gives zeros
    /// downstream rather than NaN. Tiny and huge scales (1e-13, 1e13) invert fine.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const {
        Matrix4x4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
        return t;
    }
};

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            m.elements[c * 4 + r] = a.elements[r] * b.elements[c * 4] + a.elements[4 + r] * b.elements[c * 4 + 1] +
                                    a.elements[8 + r] * b.elements[c * 4 + 2] +
                                    a.elements[12 + r] * b.elements[c * 4 + 3];
        }
    }
    return m;
}

}  // namespace engine
