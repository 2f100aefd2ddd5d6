// An axis-aligned box in world space, kept as centre and half-size (extents).
#pragma once

#include "platform/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center, extents;

    /// The box of the given full size around center.
    static Bounds from_center_size(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }
    static Bounds from_min_max(const Vector3& min, const Vector3& max) {
        Bounds b;
        b.set_min_max(min, max);
        return b;
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void set_min_max(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    /// Inside or on a face.
    bool contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    /// Grows the box just enough to hold p.
    void encapsulate(const Vector3& p) { set_min_max(Vector3::min(min(), p), Vector3::max(max(), p)); }
    void encapsulate(const Bounds& b) { set_min_max(Vector3::min(min(), b.min()), Vector3::max(max(), b.max())); }
    /// The point of the box nearest to p (p itself when inside).
    Vector3 closest_point(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return {mathf::clamp(p.x, lo.x, hi.x), mathf::clamp(p.y, lo.y, hi.y), mathf::clamp(p.z, lo.z, hi.z)};
    }
    float sqr_distance(const Vector3& p) const { return (closest_point(p) - p).sqr_magnitude(); }
    /// Overlapping or touching.
    bool intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
    }
};

}  // namespace engine
