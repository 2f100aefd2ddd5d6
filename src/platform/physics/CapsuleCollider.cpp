/*
 * Gives a capsule collider its world-space box and its shape description. The box is worked out
 * from the fields and the transform alone, so it needs no physics world, while the description
 * passes the fields on unscaled.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 s = t.lossy_scale();
    // An out-of-range direction is pulled to the nearest axis, so 5 counts as Z; without this
    // s[axis] could index past the vector.
    const int axis = std::clamp(direction, 0, 2);
    const float side =
        axis == 0 ? std::max(std::fabs(s.y), std::fabs(s.z))
                  : (axis == 2 ? std::max(std::fabs(s.x), std::fabs(s.y)) : std::max(std::fabs(s.x), std::fabs(s.z)));
    const float r = std::fabs(radius) * side;
    // Half the segment between the two end spheres' centres. Radius 0.5 and height 2 at scale 1
    // give 1 - 0.5 = 0.5; height 0.6 would give -0.2, so it becomes 0 and leaves a sphere.
    const float half_core = std::max(0.0f, std::fabs(height) * std::fabs(s[axis]) * 0.5f - r);
    Vector3 along;
    along[axis] = half_core;
    const Vector3 core = t.rotation() * along;
    return Bounds{t.transform_point(center),
                  Vector3{std::fabs(core.x) + r, std::fabs(core.y) + r, std::fabs(core.z) + r}};
}

void CapsuleCollider::describe_shape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::capsule;
    out.dims = Vector3{radius, height, 0};
    out.axis = direction;
    out.center = center;
    out.trigger = is_trigger;
}

void CapsuleCollider::reflect(Registry<CapsuleCollider>& r) {
    r.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
