// The waypoint movement kit's component classes, known to scene data by name.
#pragma once

namespace engine {

void register_waypoint_types();

}  // namespace engine
