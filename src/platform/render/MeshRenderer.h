// A renderer of one of the engine's primitive meshes, sized by its transform.
#pragma once

#include "platform/core/Registry.h"
#include "platform/math/Bounds.h"
#include "platform/render/Renderer.h"

namespace engine {

/// The built-in meshes, each centred on its object: a box of 1 x 1 x 1, a sphere of diameter 1,
/// a capsule and a cylinder of height 2 and radius 0.5 standing on Y, a plane of 10 x 10 facing
/// +Y and a quad of 1 x 1 facing -Z.
enum class PrimitiveMesh { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Renderer {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;

    /// Half-size of a primitive in its own space.
    static Vector3 local_extents(PrimitiveMesh mesh);
    /// The world-space box around the mesh as placed by the transform.
    Bounds bounds() const;

    static void reflect(Registry<MeshRenderer>& r);

protected:
    void enlist(RenderSystem& system, bool join) override;
};

}  // namespace engine
