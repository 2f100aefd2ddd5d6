// A half-line for casts and picking: an origin and a unit direction.
#pragma once

#include "platform/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin, direction;

    Ray() = default;
    /// The direction is normalised here, so distances along the ray are in world units; a
    /// zero direction stays zero (a ray that goes nowhere).
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.normalized()) {}

    Vector3 get_point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
