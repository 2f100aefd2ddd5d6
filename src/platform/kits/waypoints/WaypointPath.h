// A path of ordered waypoints, laid out as scene data: the patrol of a melee enemy, the road of
// the truck. The points are `points` in the path object's own space, or, when that list is
// empty, the path object's children in their order (so a path can be built from marker
// objects and moved as a whole). Whether a mover runs it once, round and round or back and
// forth is the mover's setting, so two movers can share one path.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

class WaypointPath : public Behaviour {
public:
    /// Waypoints in the path object's own space (moved, turned and scaled with it).
    std::vector<Vector3> points;

    int point_count() const;
    /// The world position of waypoint `index` (0 .. point_count() - 1).
    Vector3 point(int index) const;
    /// The waypoint nearest to `position`, or -1 for an empty path.
    int nearest_point(const Vector3& position) const;

    static void reflect(Registry<WaypointPath>& r);
};

}  // namespace engine
