// Vertex data of the engine's primitive meshes, in the sizes MeshRenderer documents: a unit
// box, a sphere of diameter 1, a capsule and a cylinder of height 2 and radius 0.5 standing on
// Y, a 10 x 10 plane facing +Y and a 1 x 1 quad facing -Z, all centred on the origin. Each
// triangle (a, b, c) has cross(b - a, c - a) pointing outwards, along its normals, and the
// solids are closed, so the faces turned from the camera can be culled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"

namespace engine::desktop {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

/// How finely round meshes are cut: far-away things need few facets, and on a software
/// rasteriser every vertex and triangle costs. Tiny is for things a few pixels across.
enum class MeshDetail { full, low, tiny };

/// The triangles of `mesh` (empty for PrimitiveMesh::None).
MeshData make_primitive_mesh(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::full);

}  // namespace engine::desktop
