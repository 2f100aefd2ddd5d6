/*
 * Yields world positions from one of two sources, chosen anew on each call: the points list when
 * it has entries, otherwise the object's children. Count and lookup test the same condition, so
 * their indices agree.
 */
#include "platform/kits/waypoints/WaypointPath.h"

#include "platform/core/Transform.h"

namespace engine {

int WaypointPath::point_count() const {
    return points.empty() ? transform().child_count() : static_cast<int>(points.size());
}

Vector3 WaypointPath::point(int index) const {
    if (points.empty()) return transform().child(index)->position();
    return transform().transform_point(points[static_cast<size_t>(index)]);
}

int WaypointPath::nearest_point(const Vector3& position) const {
    int best = -1;
    float best_distance = 0.0f;
    for (int i = 0, n = point_count(); i < n; ++i) {
        const float d = (point(i) - position).sqr_magnitude();
        // The strict comparison keeps the lowest index when distances tie.
        if (best < 0 || d < best_distance) best = i, best_distance = d;
    }
    return best;
}

void WaypointPath::reflect(Registry<WaypointPath>& r) { r.field("points", &WaypointPath::points); }

}  // namespace engine
