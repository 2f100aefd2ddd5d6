/*
 * Turns the local centre and radius into world-space bounds, and into a shape description that
 * leaves the scale out.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 s = t.lossy_scale();
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; the absolute values keep the extents from going
    // negative under a mirrored scale.
    const float r = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Bounds{t.transform_point(center), Vector3{r, r, r}};
}

void SphereCollider::describe_shape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::sphere;
    out.dims = Vector3{radius, 0, 0};
    out.center = center;
    out.trigger = is_trigger;
}

void SphereCollider::reflect(Registry<SphereCollider>& r) {
    r.base<Collider>().field("radius", &SphereCollider::radius);
}

}  // namespace engine
