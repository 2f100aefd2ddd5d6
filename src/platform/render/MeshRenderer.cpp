/*
 * Describes the primitive mesh field to scene data, joins or leaves the render system's list, and
 * works out the mesh's world box from its half-size and the transform's matrix.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void MeshRenderer::reflect(Registry<MeshRenderer>& r) { r.base<Renderer>().field("mesh", &MeshRenderer::mesh); }

void MeshRenderer::enlist(RenderSystem& system, bool join) {
    join ? system.add(*this, render_slot_) : system.remove(*this, render_slot_);
}

Vector3 MeshRenderer::local_extents(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box:
            return {0.5f, 0.5f, 0.5f};
        case PrimitiveMesh::Sphere:
            return {0.5f, 0.5f, 0.5f};
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case PrimitiveMesh::Plane:
            return {5.0f, 0.0f, 5.0f};
        case PrimitiveMesh::Quad:
            return {0.5f, 0.5f, 0.0f};
        case PrimitiveMesh::None:
            break;
    }
    return Vector3::zero();
}

Bounds MeshRenderer::bounds() const {
    // The eight corners of the local box, carried into the world.
    const Matrix4x4 m = transform().local_to_world_matrix();
    const Vector3 e = local_extents(mesh);
    // Starts as a point at the mesh's own centre, which lies inside the final box; starting at the
    // world origin would stretch the box to there.
    Bounds b{m.multiply_point3x4(Vector3::zero()), Vector3::zero()};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 gives (+x, -y, +z). All eight are needed because a
        // rotation can make any corner the outermost.
        Vector3 corner{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
        b.encapsulate(m.multiply_point3x4(corner));
    }
    return b;
}

}  // namespace engine
