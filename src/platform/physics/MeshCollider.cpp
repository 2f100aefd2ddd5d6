/*
 * Supplies a mesh collider's triangles, box and shape description. A non-empty mesh name selects a
 * generated built-in shape and takes precedence over the collider's own vertices in bounds().
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {
namespace {

// One face of a box or a flat mesh: corners centre +- u +- v, wound so that it faces cross(u, v).
void add_quad(std::vector<Vector3>& vertices, std::vector<int32_t>& indices, const Vector3& centre, const Vector3& u,
              const Vector3& v) {
    // Indices count from the vertices already there: a second quad starts at 4 and adds 4, 5, 6
    // and 4, 6, 7.
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.push_back(centre - u - v);
    vertices.push_back(centre + u - v);
    vertices.push_back(centre + u + v);
    vertices.push_back(centre - u + v);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Replaces whatever the two vectors held. An unknown name returns false and leaves both empty,
// which bounds() relies on.
bool MeshCollider::primitive_triangles(const std::string& name, std::vector<Vector3>& vertices,
                                       std::vector<int32_t>& indices) {
    vertices.clear();
    indices.clear();
    const Vector3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    if (name == "Cube" || name == "Box") {
        // In each call u and v are ordered so that their cross product points the same way as the
        // centre offset, making the faces look outward. Corners are not shared, so the cube has 24
        // vertices and 36 indices.
        add_quad(vertices, indices, x, y, z);
        add_quad(vertices, indices, -x, y, -z);
        add_quad(vertices, indices, y, z, x);
        add_quad(vertices, indices, -y, z, -x);
        add_quad(vertices, indices, z, x, y);
        add_quad(vertices, indices, -z, x, -y);
        return true;
    }
    if (name == "Plane") {
        // A 10 by 10 square in the XZ plane; Z cross X makes it face +Y.
        add_quad(vertices, indices, Vector3::zero(), Vector3{0, 0, 5}, Vector3{5, 0, 0});
        return true;
    }
    if (name == "Quad") {
        // A unit square in the XY plane; X cross -Y makes it face -Z.
        add_quad(vertices, indices, Vector3::zero(), x, -y * 1.0f);
        return true;
    }
    return false;
}

Bounds MeshCollider::bounds() const {
    const Transform& t = transform();
    std::vector<Vector3> built_in;
    std::vector<int32_t> unused;
    const std::vector<Vector3>* points = &vertices;
    if (!mesh.empty()) {
        primitive_triangles(mesh, built_in, unused);
        points = &built_in;
    }
    // Reached with no vertices or an unknown mesh name; the box then shrinks to a point, and the
    // [0] below stays in range.
    if (points->empty()) return Bounds{t.transform_point(center), Vector3::zero()};
    // Starting from a real vertex keeps the object's origin out of the box when the mesh lies away
    // from it.
    Bounds b{t.transform_point((*points)[0] + center), Vector3::zero()};
    for (const Vector3& p : *points) b.encapsulate(t.transform_point(p + center));
    return b;
}

void MeshCollider::describe_shape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::mesh;
    out.center = center;
    out.trigger = is_trigger;
    // The description borrows pointers into this collider and carries only the array sizes, so it
    // must not outlive the collider.
    out.mesh = this;
    out.mesh_name = &mesh;
    out.vertex_count = vertices.size();
    out.index_count = indices.size();
    out.revision = revision_;
}

void MeshCollider::reflect(Registry<MeshCollider>& r) {
    r.base<Collider>()
        .field("mesh", &MeshCollider::mesh)
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices);
}

}  // namespace engine
