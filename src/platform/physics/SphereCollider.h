// A sphere collider around `center`; a non-uniform scale uses its largest axis.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Bounds bounds() const override;
    void describe_shape(detail::ShapeDesc& out) const override;

    static void reflect(Registry<SphereCollider>& r);
};

}  // namespace engine
