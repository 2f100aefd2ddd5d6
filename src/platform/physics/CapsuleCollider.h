// A capsule collider: a cylinder with half-sphere ends along one of the object's own axes.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    /// Total height, ends included; a height below 2 * radius gives a sphere.
    float height = 2.0f;
    /// The axis the capsule stands on: 0 = X, 1 = Y, 2 = Z.
    int32_t direction = 1;

    Bounds bounds() const override;
    void describe_shape(detail::ShapeDesc& out) const override;

    static void reflect(Registry<CapsuleCollider>& r);
};

}  // namespace engine
