/*
 * Finds the nearest primitive mesh along a ray by solving each shape exactly instead of walking
 * triangles. raycast_meshes filters the renderers by mesh and layer, carries the ray into each
 * one's local space and hands it to meet, which picks the test for that primitive. Each test
 * answers a ray parameter t, or infinity for a miss, and raycast_meshes keeps the smallest one
 * within range.
 */
#include "platform/render/MeshPicking.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace engine {
namespace {

// Infinity loses every fmin against a real hit, so a shape can combine its parts without checking
// each for a miss.
constexpr float none = std::numeric_limits<float>::infinity();

/// The smallest t >= 0 of a solution of a t^2 + 2 b t + c = 0, or none.
float first_root(float a, float b, float c) {
    if (std::fabs(a) < 1e-12f) return none;
    // Writing the middle term as 2b cancels the usual factors 2 and 4. A ray from z = -2 along +Z
    // at a sphere of radius 0.5 has a = 1, b = -2, c = 3.75, so disc = 0.25 and the roots are 1.5
    // and 2.5.
    const float disc = b * b - a * c;
    if (disc < 0.0f) return none;
    const float s = std::sqrt(disc);
    const float t0 = (-b - s) / a, t1 = (-b + s) / a;
    // Needs a > 0 so that t0 is the nearer root; sphere passes a squared length. From inside the
    // sphere t0 is negative and the exit point t1 is the answer.
    if (t0 >= 0.0f) return t0;
    return t1 >= 0.0f ? t1 : none;
}

float sphere(const Vector3& o, const Vector3& d, const Vector3& centre, float r) {
    const Vector3 oc = o - centre;
    return first_root(Vector3::dot(d, d), Vector3::dot(oc, d), Vector3::dot(oc, oc) - r * r);
}

/// The side of a cylinder on the Y axis, radius r, between y0 and y1.
float tube(const Vector3& o, const Vector3& d, float r, float y0, float y1) {
    const float a = d.x * d.x + d.z * d.z, b = o.x * d.x + o.z * d.z, c = o.x * o.x + o.z * o.z - r * r;
    // A ray parallel to the axis never crosses the side; the end caps are tested in meet.
    if (std::fabs(a) < 1e-12f) return none;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return none;
    const float s = std::sqrt(disc);
    // The far root matters too: a ray that comes in through an open end passes the near root
    // outside y0..y1 and meets the wall from within.
    for (float t : {(-b - s) / a, (-b + s) / a}) {
        const float y = o.y + d.y * t;
        if (t >= 0.0f && y >= y0 && y <= y1) return t;
    }
    return none;
}

/// A flat piece on the plane `axis` = 0, inside |u| <= hu and |v| <= hv of the other two axes.
float flat(const Vector3& o, const Vector3& d, int axis, float hu, float hv) {
    const float oa = axis == 1 ? o.y : o.z, da = axis == 1 ? d.y : d.z;
    if (std::fabs(da) < 1e-12f) return none;
    // The sign of da is not looked at, so a flat piece is met from either side.
    const float t = -oa / da;
    if (t < 0.0f) return none;
    const Vector3 p = o + d * t;
    const float u = p.x, v = axis == 1 ? p.z : p.y;
    return std::fabs(u) <= hu && std::fabs(v) <= hv ? t : none;
}

float box(const Vector3& o, const Vector3& d, const Vector3& half) {
    // lo is the latest entry into the three pairs of faces and hi the earliest exit; the ray is
    // inside the box only while lo <= hi.
    float lo = -none, hi = none;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces is either between them all along or never, so this
        // axis rejects it or sets no limit, and the division by zero is avoided.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (std::fabs(os[i]) > hs[i]) return none;
            continue;
        }
        float t0 = (-hs[i] - os[i]) / ds[i], t1 = (hs[i] - os[i]) / ds[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::fmax(lo, t0);
        hi = std::fmin(hi, t1);
        if (lo > hi) return none;
    }
    if (hi < 0.0f) return none;
    return lo >= 0.0f ? lo : 0.0f;  // from inside, the ray meets it at once
}

/// The ray in the primitive's own space (not normalised, so t stays the world distance).
float meet(PrimitiveMesh mesh, const Vector3& o, const Vector3& d) {
    switch (mesh) {
        case PrimitiveMesh::Box:
            return box(o, d, {0.5f, 0.5f, 0.5f});
        case PrimitiveMesh::Sphere:
            return sphere(o, d, Vector3::zero(), 0.5f);
        case PrimitiveMesh::Capsule:
            return std::fmin(tube(o, d, 0.5f, -0.5f, 0.5f),
                             std::fmin(sphere(o, d, {0, 0.5f, 0}, 0.5f), sphere(o, d, {0, -0.5f, 0}, 0.5f)));
        case PrimitiveMesh::Cylinder: {
            float t = tube(o, d, 0.5f, -1.0f, 1.0f);
            // Both caps share d.y, so a level ray skips the two of them. 0.25 is the radius 0.5
            // squared.
            for (float y : {1.0f, -1.0f}) {
                if (std::fabs(d.y) < 1e-12f) break;
                const float tc = (y - o.y) / d.y;
                const Vector3 p = o + d * tc;
                if (tc >= 0.0f && p.x * p.x + p.z * p.z <= 0.25f) t = std::fmin(t, tc);
            }
            return t;
        }
        case PrimitiveMesh::Plane:
            return flat(o, d, 1, 5.0f, 5.0f);
        case PrimitiveMesh::Quad:
            return flat(o, d, 2, 0.5f, 0.5f);
        case PrimitiveMesh::None:
            break;
    }
    return none;
}

}  // namespace

std::optional<MeshHit> raycast_meshes(const RenderSystem& render, const Ray& ray, float max_distance,
                                      int32_t layer_mask) {
    std::optional<MeshHit> best;
    for (MeshRenderer* r : render.mesh_renderers()) {
        if (r->mesh == PrimitiveMesh::None) continue;
        if (!((static_cast<uint32_t>(layer_mask) >> r->game_object().layer()) & 1u)) continue;
        const Matrix4x4 m = r->transform().local_to_world_matrix();
        // The triple product of these three vectors is the determinant of the 3x3 part. A scale of
        // (1, 1, 0) makes it 0, and such a matrix has no inverse.
        const Vector3 a{m.elements[0], m.elements[1], m.elements[2]}, b{m.elements[4], m.elements[5], m.elements[6]},
            c{m.elements[8], m.elements[9], m.elements[10]};
        if (std::fabs(Vector3::dot(a, Vector3::cross(b, c))) < 1e-12f) continue;  // scaled flat: nothing to meet
        const Matrix4x4 to_local = m.inverse();
        const Vector3 o = to_local.multiply_point3x4(ray.origin);
        // Must stay unnormalised. For a box scaled by 2 whose centre is 10 units ahead, the origin
        // lands at -5 and a unit direction shrinks to 0.5, so t = 4.5 / 0.5 = 9, the true world
        // distance.
        const Vector3 d = to_local.multiply_vector(ray.direction);
        const float t = meet(r->mesh, o, d);
        // The negated test also turns away a NaN. On equal distances the renderer listed first is
        // kept.
        if (!(t <= max_distance) || (best && t >= best->distance)) continue;  // none, or farther
        best = MeshHit{r, ray.get_point(t), t};
    }
    return best;
}

}  // namespace engine
