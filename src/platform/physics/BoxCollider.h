// A box collider: `size` along the object's own axes, around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Full size of the box in the object's own space (scaled with it).
    Vector3 size = Vector3::one();

    Bounds bounds() const override;
    void describe_shape(detail::ShapeDesc& out) const override;

    static void reflect(Registry<BoxCollider>& r);
};

}  // namespace engine
