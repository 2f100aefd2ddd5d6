// A static triangle mesh: the level's floors, walls and props. Either one of the built-in
// meshes by name ("Cube" or "Box": 1 x 1 x 1; "Plane": 10 x 10 facing up; "Quad": 1 x 1 facing
// -Z) or the triangles given in `vertices` / `indices`. Triangles face the side from which
// cross(b - a, c - a) points; rays hit only that side, so a ray from inside a closed mesh
// leaves it without a hit.
//
// Meshes never move with a body: one under a physics body takes no part (an error says so).
// The triangles are read when the collider joins the simulation; after changing them in place,
// call refresh().
#pragma once

#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    /// A built-in mesh name; when empty, `vertices` and `indices` are used.
    std::string mesh;
    /// Points in the object's own space (scaled with it).
    std::vector<Vector3> vertices;
    /// Three indices into `vertices` per triangle.
    std::vector<int32_t> indices;

    /// Re-reads the triangles at the next physics step (or query).
    void refresh() { ++revision_; }

    Bounds bounds() const override;
    void describe_shape(detail::ShapeDesc& out) const override;

    /// The triangles of a built-in mesh, or false for an unknown name.
    static bool primitive_triangles(const std::string& name, std::vector<Vector3>& vertices,
                                    std::vector<int32_t>& indices);

    static void reflect(Registry<MeshCollider>& r);

private:
    uint32_t revision_ = 0;
};

}  // namespace engine
