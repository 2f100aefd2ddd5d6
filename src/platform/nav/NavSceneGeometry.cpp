/*
 * Gathers the triangles and boxes that the navigation mesh is built from, in world space. It goes
 * through the NavMeshStatic markers, takes the area from each marker and sorts the object's
 * colliders by type: boxes and meshes keep their own shape, others become their bounding box. A
 * collider that cannot be used is skipped or cut short with a warning, so one bad object does not
 * stop the collection.
 */
#include "platform/nav/NavSceneGeometry.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"

namespace engine {
namespace {

Vector3 abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

void add_box(NavMeshInput& in, const BoxCollider& box, NavArea area) {
    const Transform& t = box.transform();
    // A negative scale would give negative half sizes; the box is symmetric, so dropping the sign
    // leaves its shape unchanged.
    const Vector3 half = abs(Vector3::scale(box.size, t.lossy_scale())) * 0.5f;
    in.add_box(t.transform_point(box.center), half, t.rotation(), area);
}

void add_mesh(NavMeshInput& in, const MeshCollider& mesh, NavArea area) {
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;
    // A named built-in mesh takes precedence: the component's own vertices and indices are read
    // only when the name is empty.
    if (!mesh.mesh.empty()) {
        if (!MeshCollider::primitive_triangles(mesh.mesh, vertices, indices)) {
            log_warning(
                "object \"{}\": MeshCollider.mesh \"{}\" is not a built-in mesh; left out of the "
                "navigation mesh",
                mesh.name(), mesh.mesh);
            return;
        }
    }
    const std::vector<Vector3>& v = mesh.mesh.empty() ? mesh.vertices : vertices;
    const std::vector<int32_t>& ix = mesh.mesh.empty() ? mesh.indices : indices;
    const Transform& t = mesh.transform();
    // A mirrored object (an odd number of negative scale axes) turns its triangles inside out;
    // swapping two corners keeps its floors facing up.
    const Vector3 s = t.lossy_scale();
    // Scale (-1, 1, 1) has the product -1 and is mirrored; (-1, -1, 1) has the product 1 and is
    // just a half turn, so its winding stays right.
    const bool mirrored = s.x * s.y * s.z < 0;
    const int count = static_cast<int>(v.size());
    // The bound i + 2 ignores one or two indices left over at the end: with 7 indices the loop
    // runs for i = 0 and 3, then stops.
    for (size_t i = 0; i + 2 < ix.size(); i += 3) {
        const int32_t a = ix[i], b = ix[i + 1], c = ix[i + 2];
        // Checked before v is read, for negative indices as well. Triangles added before a bad one
        // stay in the input.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            log_warning(
                "object \"{}\": MeshCollider.indices[{}] points past its {} vertices; the rest of the "
                "mesh is left out of the navigation mesh",
                mesh.name(), i, count);
            return;
        }
        // The centre is added before the transform, so it is scaled and turned along with the
        // vertex.
        const Vector3 pa = t.transform_point(mesh.center + v[a]);
        const Vector3 pb = t.transform_point(mesh.center + v[b]);
        const Vector3 pc = t.transform_point(mesh.center + v[c]);
        if (mirrored)
            in.add_triangle(pa, pc, pb, area);
        else
            in.add_triangle(pa, pb, pc, area);
    }
}

}  // namespace

NavMeshInput collect_nav_geometry(const World& world, const NavMeshSettings& settings) {
    NavMeshInput in;
    in.settings = settings;
    for (NavMeshStatic* marker : world.find_objects_of_type<NavMeshStatic>()) {
        const GameObject& object = marker->game_object();
        const NavArea area = marker->walkable ? NavArea::walkable : NavArea::not_walkable;
        for (Collider* c : object.get_all<Collider>()) {
            // Skipped before the body test, so an object whose colliders are all triggers or
            // disabled gives no warning.
            if (!c->enabled() || c->is_trigger) continue;
            // The answer depends on the object, not on this collider, so the first solid collider
            // settles it for the rest: the break leaves them out too, with a single warning.
            if (object.get_in_parent<PhysicsBody>() != nullptr) {
                log_warning(
                    "object \"{}\": its collider moves with a physics body, so it is left out of the "
                    "navigation mesh (take NavMeshStatic off it, or give it a NavMeshObstacle)",
                    object.name());
                break;
            }
            if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
                add_box(in, *box, area);
            } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
                add_mesh(in, *mesh, area);
            } else {
                // Spheres and capsules in level geometry are posts and boulders: the box round
                // them keeps agents off well enough.
                const Bounds b = c->bounds();
                // These bounds already lie along the world axes, so no rotation is passed.
                in.add_box(b.center, b.extents, area);
            }
        }
    }
    return in;
}

}  // namespace engine
