// Which drawn mesh a ray meets first: the primitives of the enabled mesh renderers, as their
// transforms place them (so a stretched sphere is met as the ellipsoid it is drawn as). For
// picking what a pointer is over; physics ray casts see colliders, this sees what is drawn.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace engine {

class MeshRenderer;
class RenderSystem;

struct MeshHit {
    MeshRenderer* renderer = nullptr;
    Vector3 point;
    /// Along the ray, in world units.
    float distance = 0.0f;
};

/// The nearest mesh the ray meets within `max_distance` among the render system's mesh
/// renderers on the layers of `layer_mask`; nullopt when it meets none.
std::optional<MeshHit> raycast_meshes(const RenderSystem& render, const Ray& ray, float max_distance,
                                      int32_t layer_mask = -1);

}  // namespace engine
