/*
 * Registers the scene-data names of PathLoop's three values, then the path component and the mover
 * that has a PathLoop field.
 */
#include "platform/kits/waypoints/WaypointsKit.h"

#include "platform/kits/waypoints/PathMover.h"
#include "platform/kits/waypoints/WaypointPath.h"

namespace engine {

void register_waypoint_types() {
    reflect_enum<PathLoop>({{"Once", PathLoop::once}, {"Loop", PathLoop::loop}, {"PingPong", PathLoop::ping_pong}});
    component_type<WaypointPath>();
    component_type<PathMover>();
}

}  // namespace engine
