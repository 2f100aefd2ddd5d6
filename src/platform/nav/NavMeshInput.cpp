/*
 * Turns simple shapes into one indexed triangle list for the mesh build. Each shape appends its
 * own vertices, uses the vertex count from before as the base for its indices, and adds one area
 * per triangle, so shapes share no vertices. The area list is first sized to the triangles already
 * there, which keeps it in step with the indices. Winding decides which side can be floor, so
 * quads and boxes are turned as needed, while a single triangle keeps the order it is given.
 */
#include "platform/nav/NavMeshInput.h"

#include <array>

namespace engine {
namespace {

// Corner i of a box has the signs of bits 0 (x), 1 (y) and 2 (z).
constexpr std::array<std::array<int, 4>, 6> kBoxFaces = {{
    {0, 2, 6, 4},  // -x
    {1, 3, 7, 5},  // +x
    {0, 1, 5, 4},  // -y
    {2, 3, 7, 6},  // +y
    {0, 1, 3, 2},  // -z
    {4, 5, 7, 6},  // +z
}};

Vector3 tri_normal(const Vector3& a, const Vector3& b, const Vector3& c) { return Vector3::cross(b - a, c - a); }

}  // namespace

void NavMeshInput::add_triangle(const Vector3& a, const Vector3& b, const Vector3& c, NavArea area) {
    // Keep the per-triangle areas in step even if earlier triangles were pushed by hand.
    triangle_areas.resize(indices.size() / 3, NavArea::walkable);
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    triangle_areas.push_back(area);
}

// Reversing the corners flips the normal, so a flat convex quad needs at most one extra call. A
// vertical quad has y = 0 and keeps the given order.
void NavMeshInput::add_quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, NavArea area) {
    if (tri_normal(a, b, c).y < 0) {
        add_quad(d, c, b, a, area);
        return;
    }
    triangle_areas.resize(indices.size() / 3, NavArea::walkable);
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    triangle_areas.insert(triangle_areas.end(), {area, area});
}

void NavMeshInput::add_flat_quad(const Vector3& center, float half_x, float half_z, NavArea area) {
    add_quad(center + Vector3{-half_x, 0, -half_z}, center + Vector3{half_x, 0, -half_z},
             center + Vector3{half_x, 0, half_z}, center + Vector3{-half_x, 0, half_z}, area);
}

void NavMeshInput::add_box(const Vector3& center, const Vector3& half_extents, NavArea area) {
    add_box(center, half_extents, Quaternion::identity(), area);
}

void NavMeshInput::add_box(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation,
                           NavArea area) {
    triangle_areas.resize(indices.size() / 3, NavArea::walkable);
    const auto base = static_cast<int32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? half_extents.x : -half_extents.x, (i & 2) ? half_extents.y : -half_extents.y,
                            (i & 4) ? half_extents.z : -half_extents.z};
        vertices.push_back(center + rotation * local);
    }
    for (const auto& face : kBoxFaces) {
        // These references stay valid because the loop adds indices and areas but no vertices.
        const Vector3& p0 = vertices[base + face[0]];
        const Vector3& p1 = vertices[base + face[1]];
        const Vector3& p2 = vertices[base + face[2]];
        const Vector3& p3 = vertices[base + face[3]];
        const Vector3 face_center = (p0 + p1 + p2 + p3) * 0.25f;
        // Compares the normal with the direction from the box centre to the face, so kBoxFaces
        // needs its corners in ring order but not in the right winding. The +y face starts as 2,
        // 3, 7, which faces down, and is emitted as 2, 7, 3.
        const bool flip = Vector3::dot(tri_normal(p0, p1, p2), face_center - center) < 0;
        const int32_t q[4] = {base + face[0], base + face[1], base + face[2], base + face[3]};
        if (flip) {
            indices.insert(indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
        } else {
            indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
        triangle_areas.insert(triangle_areas.end(), {area, area});
    }
}

// Sorting each axis lets any two opposite corners work: (3, 0, 1) and (1, 2, 5) become (1, 0, 1)
// and (3, 2, 5).
void NavMeshInput::mark_not_walkable(const Vector3& min, const Vector3& max) {
    markers.push_back({Vector3::min(min, max), Vector3::max(min, max)});
}

}  // namespace engine
