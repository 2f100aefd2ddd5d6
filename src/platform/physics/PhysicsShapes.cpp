// Bullet shapes built from the colliders' fields and scale, and the exact inside and overlap
// tests the queries use to leave out colliders they start in.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"

namespace engine::detail {
namespace {

// Floor for box half extents and for sphere and capsule radii, so a zero field or a zero scale
// still gives a shape with some thickness.
constexpr float smallest_size = 1e-4f;

// Sizes use the scale without its sign: a mirrored box, sphere or capsule is as large as the
// unmirrored one. Meshes use the signed scale instead.
Vector3 abs_of(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The larger scale across the capsule's axis, since its round section cannot become an ellipse. A
// scale of (2, 3, 4) with axis 1 gives 4.
float max_other_axes(const Vector3& s, int axis) {
    switch (axis) {
        case 0:
            return std::max(s.y, s.z);
        case 2:
            return std::max(s.x, s.y);
        default:
            return std::max(s.x, s.z);
    }
}

// Closest point to p on triangle abc (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 closest_on_triangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The tests go through corner a, corner b, edge ab, corner c, edge ac and edge bc; a point
    // that passes them all projects into the face. Later tests reuse the dot products of earlier
    // ones, so the order matters.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // vc, vb and va are the unscaled weights of c, b and a; one that is not positive puts p on the
    // outer side of the opposite edge. With a (0,0,0), b (1,0,0), c (0,1,0) and p (0.5,-1,0), vc
    // is -1 and the fraction 0.5 / (0.5 + 0.5) gives (0.5,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // For the same triangle and p (0.25,0.25,1) the weights are va 0.5, vb 0.25 and vc 0.25, so
    // the result is (0.25,0.25,0).
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Squared distance from p to the capsule's core segment along `axis`.
btScalar segment_distance2(const btVector3& p, int axis, float half_height) {
    btVector3 q(0, 0, 0);
    // Past an end the nearest point is the end itself, which gives the round caps: with
    // half_height 0.5, a point on the axis at 0.8 is 0.3 away.
    q[axis] = std::clamp<btScalar>(p[axis], -half_height, half_height);
    return (p - q).length2();
}

// Needs rec.shape to be filled in already. A built-in mesh name wins over the component's own
// lists, and an unknown name fails instead of falling back on them.
bool read_triangles(const ColliderRec& rec, std::vector<Vector3>& vertices, std::vector<int32_t>& indices) {
    const MeshCollider& mesh = *rec.shape.mesh;
    const std::string& name = mesh.game_object().name();
    if (!mesh.mesh.empty()) {
        if (MeshCollider::primitive_triangles(mesh.mesh, vertices, indices)) return true;
        log_error(
            "object \"{}\", MeshCollider.mesh: no built-in mesh is named \"{}\" (Cube, Box, Plane, Quad); "
            "the collider takes no part",
            name, mesh.mesh);
        return false;
    }
    vertices = mesh.vertices;
    indices = mesh.indices;
    // Zero divides by 3 without a remainder, so an empty list needs its own test.
    if (indices.empty() || indices.size() % 3 != 0) {
        log_error(
            "object \"{}\", MeshCollider.indices: {} indices is no whole number of triangles; "
            "the collider takes no part",
            name, indices.size());
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        // Later code looks up vertices by these indices without checking again.
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            log_error(
                "object \"{}\", MeshCollider.indices[{}]: {} is outside the {} vertices; "
                "the collider takes no part",
                name, i, indices[i], vertices.size());
            return false;
        }
    }
    return true;
}

}  // namespace

void PhysicsScene::build_shape(ColliderRec& rec) {
    Collider& c = *rec.collider;
    ShapeDesc desc;
    c.describe_shape(desc);
    // Stored before a mesh can fail: sync_in compares the collider with this description and scale
    // to decide on a rebuild.
    rec.shape = desc;
    rec.scale = c.transform().lossy_scale();
    // The Bullet shape goes before the mesh data, because a triangle mesh shape points into it.
    rec.bt_shape.reset();
    rec.mesh.reset();
    rec.shape_valid = false;
    const Vector3 s = abs_of(rec.scale);

    switch (desc.kind) {
        case ShapeDesc::Kind::box: {
            // The dims are full edge lengths. Dims (1, 2, 0) with scale (-2, 1, 1) give half
            // extents (1, 1, 0.0001).
            const Vector3 half = Vector3::max(abs_of(Vector3::scale(desc.dims, s)) * 0.5f,
                                              Vector3{smallest_size, smallest_size, smallest_size});
            auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
            // Bullet keeps its margin inside the box and rounds the edges by it; a centimetre keeps
            // sphere casts and the mover true to the box (small boxes get a smaller one).
            box->setMargin(std::min(0.01f, 0.5f * std::min({half.x, half.y, half.z})));
            rec.half_extents = half;
            rec.bt_shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::sphere: {
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with
            // scale (1, 3, 2) becomes 1.5.
            rec.radius = std::max(std::fabs(desc.dims.x) * std::max({s.x, s.y, s.z}), smallest_size);
            rec.bt_shape = std::make_unique<btSphereShape>(rec.radius);
            break;
        }
        case ShapeDesc::Kind::capsule: {
            const int axis = std::clamp(desc.axis, 0, 2);
            rec.shape.axis = axis;
            rec.radius = std::max(std::fabs(desc.dims.x) * max_other_axes(s, axis), smallest_size);
            const float height = std::fabs(desc.dims.y) * s[axis];
            // The height field includes both caps, while Bullet wants only the cylinder between
            // them. Height 2 and radius 0.5 leave half_height 0.5 and a cylinder of 1; a height
            // below the diameter leaves a sphere.
            rec.half_height = std::max(0.0f, height * 0.5f - rec.radius);
            const float cylinder = rec.half_height * 2.0f;
            if (axis == 0) {
                rec.bt_shape = std::make_unique<btCapsuleShapeX>(rec.radius, cylinder);
            } else if (axis == 2) {
                rec.bt_shape = std::make_unique<btCapsuleShapeZ>(rec.radius, cylinder);
            } else {
                rec.bt_shape = std::make_unique<btCapsuleShape>(rec.radius, cylinder);
            }
            break;
        }
        case ShapeDesc::Kind::mesh: {
            std::vector<Vector3> vertices;
            std::vector<int32_t> indices;
            // Leaves with no Bullet shape and shape_valid still false.
            if (!read_triangles(rec, vertices, indices)) return;
            auto data = std::make_unique<MeshData>();
            data->vertices.reserve(vertices.size() * 3);
            for (const Vector3& v : vertices) {
                // The center is baked into the vertices, which is why collider_pose adds no offset
                // for meshes.
                const Vector3 p = Vector3::scale(v + desc.center, rec.scale);
                data->vertices.insert(data->vertices.end(), {p.x, p.y, p.z});
            }
            // A mirroring scale turns the triangles over; turn them back so they face the same way.
            const bool mirrored = rec.scale.x * rec.scale.y * rec.scale.z < 0.0f;
            data->indices.reserve(indices.size());
            for (size_t i = 0; i < indices.size(); i += 3) {
                data->indices.push_back(indices[i]);
                data->indices.push_back(indices[mirrored ? i + 2 : i + 1]);
                data->indices.push_back(indices[mirrored ? i + 1 : i + 2]);
            }
            // Bullet keeps pointers into these two vectors and copies nothing, so they must not
            // grow or be freed while the shape lives.
            data->array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(vertices.size()), data->vertices.data(), static_cast<int>(3 * sizeof(float)));
            rec.bt_shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
            // Moving the owner leaves the MeshData at its address, so the shape's pointers stay
            // good.
            rec.mesh = std::move(data);
            break;
        }
    }
    rec.shape_valid = true;
}

bool PhysicsScene::contains_point(const ColliderRec& rec, const btVector3& world_point) const {
    btTransform tr;
    world_transform_of(rec, tr);
    // Size and scale are already in the stored extents, so undoing rotation and position is
    // enough. The comparisons below are strict: a point exactly on the surface is outside.
    const btVector3 p = tr.invXform(world_point);
    switch (rec.shape.kind) {
        case ShapeDesc::Kind::box:
            return std::fabs(p.x()) < rec.half_extents.x && std::fabs(p.y()) < rec.half_extents.y &&
                   std::fabs(p.z()) < rec.half_extents.z;
        case ShapeDesc::Kind::sphere:
            return p.length2() < rec.radius * rec.radius;
        case ShapeDesc::Kind::capsule:
            return segment_distance2(p, rec.shape.axis, rec.half_height) < rec.radius * rec.radius;
        case ShapeDesc::Kind::mesh:
            return false;  // a surface has no inside
    }
    return false;
}

// Touching without depth is no overlap. The triangle number matters only for meshes, where just
// that one triangle is tested.
bool PhysicsScene::sphere_overlaps(const ColliderRec& rec, const btVector3& center, float radius, int triangle) const {
    btTransform tr;
    world_transform_of(rec, tr);
    const btVector3 p = tr.invXform(center);
    const btScalar r2 = radius * radius;
    switch (rec.shape.kind) {
        case ShapeDesc::Kind::box: {
            const btVector3 q(std::clamp<btScalar>(p.x(), -rec.half_extents.x, rec.half_extents.x),
                              std::clamp<btScalar>(p.y(), -rec.half_extents.y, rec.half_extents.y),
                              std::clamp<btScalar>(p.z(), -rec.half_extents.z, rec.half_extents.z));
            // A center inside the box clamps to itself, so the distance is 0 and any radius above
            // zero overlaps.
            return (p - q).length2() < r2;
        }
        case ShapeDesc::Kind::sphere:
            return p.length() < rec.radius + radius;
        case ShapeDesc::Kind::capsule:
            return std::sqrt(segment_distance2(p, rec.shape.axis, rec.half_height)) < rec.radius + radius;
        case ShapeDesc::Kind::mesh: {
            // With 12 indices, triangle 3 ends at index 11 and passes; triangle 4 would end at 14
            // and is refused.
            if (!rec.mesh || triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= rec.mesh->indices.size())
                return false;
            auto vertex = [&](int k) {
                const float* v = &rec.mesh->vertices[static_cast<size_t>(rec.mesh->indices[triangle * 3 + k]) * 3];
                return btVector3(v[0], v[1], v[2]);
            };
            // Only the surface counts: a sphere wholly inside a closed mesh, clear of this
            // triangle, does not overlap it.
            return (closest_on_triangle(p, vertex(0), vertex(1), vertex(2)) - p).length2() < r2;
        }
    }
    return false;
}

}  // namespace engine::detail
