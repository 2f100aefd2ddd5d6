/*
 * Gives a box collider's world-aligned bounds and describes its shape for physics. bounds()
 * applies scale and rotation itself, while describe_shape() passes size and centre on as they are
 * set, in the object's own space.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 half = Vector3::scale(size, t.lossy_scale()) * 0.5f;
    const Quaternion q = t.rotation();
    // The box turned by q spans, along each world axis, the sum of its turned half-sizes.
    const Vector3 ax = q * Vector3{half.x, 0, 0}, ay = q * Vector3{0, half.y, 0}, az = q * Vector3{0, 0, half.z};
    // Half sizes of 1 turned 45 degrees about the vertical give 0.707 + 0.707 = 1.414 along x and
    // z, and 1 along y. Taking absolute values also covers negative scales.
    const Vector3 extents{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                          std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                          std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return Bounds{t.transform_point(center), extents};
}

void BoxCollider::describe_shape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::box;
    out.dims = size;
    out.center = center;
    out.trigger = is_trigger;
}

void BoxCollider::reflect(Registry<BoxCollider>& r) { r.base<Collider>().field("size", &BoxCollider::size); }

}  // namespace engine
