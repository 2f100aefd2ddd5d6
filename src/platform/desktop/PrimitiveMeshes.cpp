#include "platform/desktop/PrimitiveMeshes.h"

#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace engine::desktop {
namespace {

// Few facets on purpose: llvmpipe draws every one, and a guard reads as a capsule at 12 sides.
struct Cuts {
    int segments;  // around Y
    int rings;     // pole to pole of a sphere (even)
};
constexpr Cuts full_cuts{12, 8};  // segments a multiple of 4, so the widest points are vertices
constexpr Cuts low_cuts{8, 4};
// For round sides a few pixels across, where a hexagon strays from the circle by under half a
// pixel (and may fall that much short of the extents).
constexpr Cuts tiny_cuts{6, 4};

/// Adds a triangle wound so that cross(b - a, c - a) points the way its vertex normals do: the
/// renderer culls the faces turned away from the camera, so every mesh must be wound alike.
void add_triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    const Vector3 face = Vector3::cross(vb.position - va.position, vc.position - va.position);
    if (Vector3::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void add_quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Vector3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    add_triangle(m, base, base + 1, base + 2);
    add_triangle(m, base, base + 2, base + 3);
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n, u, v;
            n[axis] = side;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vector3 c = n * h;
            add_quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

/// A surface of revolution about Y from a profile of (radius, y, normal radius, normal y) rows,
/// top to bottom, the seam shared. A row of radius 0 is a pole: one vertex, joined to its
/// neighbour row by a fan (no triangles of zero area, which a software rasteriser still sets up).
MeshData lathe(const std::vector<float>& profile, const Cuts& cuts) {
    MeshData m;
    const size_t rows = profile.size() / 4;
    const auto n = static_cast<uint32_t>(cuts.segments);
    std::vector<uint32_t> first(rows);  // each row's first vertex
    std::vector<bool> pole(rows);
    for (size_t r = 0; r < rows; ++r) {
        const float radius = profile[r * 4], y = profile[r * 4 + 1], nr = profile[r * 4 + 2], ny = profile[r * 4 + 3];
        first[r] = static_cast<uint32_t>(m.vertices.size());
        pole[r] = radius <= 0.0f;
        if (pole[r]) {
            m.vertices.push_back({{0.0f, y, 0.0f}, Vector3{0.0f, ny, 0.0f}.normalized()});
            continue;
        }
        for (uint32_t s = 0; s < n; ++s) {
            const float a = 2.0f * mathf::pi * static_cast<float>(s) / static_cast<float>(n);
            const float cx = std::cos(a), sz = std::sin(a);
            m.vertices.push_back({{radius * cx, y, radius * sz}, Vector3{nr * cx, ny, nr * sz}.normalized()});
        }
    }
    for (size_t r = 0; r + 1 < rows; ++r)
        for (uint32_t s = 0; s < n; ++s) {
            const uint32_t t = (s + 1) % n;
            if (pole[r] && pole[r + 1]) break;
            if (pole[r]) {
                add_triangle(m, first[r], first[r + 1] + s, first[r + 1] + t);
            } else if (pole[r + 1]) {
                add_triangle(m, first[r + 1], first[r] + s, first[r] + t);
            } else {
                const uint32_t a = first[r] + s, b = first[r] + t, c = first[r + 1] + s, d = first[r + 1] + t;
                add_triangle(m, a, b, c);
                add_triangle(m, b, d, c);
            }
        }
    return m;
}

/// Rows of a half sphere of `radius` centred at y = `centre`, from the pole down (top) or up.
void hemisphere_rows(std::vector<float>& rows, float radius, float centre, bool top, const Cuts& cuts) {
    const int steps = cuts.rings / 2;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(top ? i : steps - i) / steps;  // 0 at the pole
        const float phi = t * 0.5f * mathf::pi;
        const float ny = std::cos(phi) * (top ? 1.0f : -1.0f), nr = std::sin(phi);
        rows.insert(rows.end(), {radius * nr, centre + radius * ny, nr, ny});
    }
}

/// A flat disc facing `ny` (+1 up, -1 down), as a fan from one rim vertex.
void add_cap(MeshData& m, float y, float radius, float ny, const Cuts& cuts) {
    const auto rim = static_cast<uint32_t>(m.vertices.size());
    const auto n = static_cast<uint32_t>(cuts.segments);
    for (uint32_t s = 0; s < n; ++s) {
        const float a = 2.0f * mathf::pi * static_cast<float>(s) / static_cast<float>(n);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0.0f, ny, 0.0f}});
    }
    for (uint32_t s = 1; s + 1 < n; ++s) add_triangle(m, rim, rim + s, rim + s + 1);
}

}  // namespace

MeshData make_primitive_mesh(PrimitiveMesh mesh, MeshDetail detail) {
    const Cuts& cuts = detail == MeshDetail::tiny ? tiny_cuts : detail == MeshDetail::low ? low_cuts : full_cuts;
    switch (mesh) {
        case PrimitiveMesh::Box:
            return box();
        case PrimitiveMesh::Sphere: {
            std::vector<float> rows;
            hemisphere_rows(rows, 0.5f, 0.0f, true, cuts);
            rows.resize(rows.size() - 4);  // the equator row comes again from the lower half
            hemisphere_rows(rows, 0.5f, 0.0f, false, cuts);
            return lathe(rows, cuts);
        }
        case PrimitiveMesh::Capsule: {
            std::vector<float> rows;
            hemisphere_rows(rows, 0.5f, 0.5f, true, cuts);
            hemisphere_rows(rows, 0.5f, -0.5f, false, cuts);
            return lathe(rows, cuts);
        }
        case PrimitiveMesh::Cylinder: {
            MeshData m = lathe({0.5f, 1.0f, 1.0f, 0.0f, 0.5f, -1.0f, 1.0f, 0.0f}, cuts);
            add_cap(m, 1.0f, 0.5f, 1.0f, cuts);
            add_cap(m, -1.0f, 0.5f, -1.0f, cuts);
            return m;
        }
        case PrimitiveMesh::Plane: {
            MeshData m;
            add_quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, Vector3::up());
            return m;
        }
        case PrimitiveMesh::Quad: {
            MeshData m;
            add_quad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, Vector3::back());
            return m;
        }
        case PrimitiveMesh::None:
            break;
    }
    return {};
}

}  // namespace engine::desktop
