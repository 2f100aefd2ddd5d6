// An ordered list of waypoints an NPC soldier patrols.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class WaypointGroup : public Behaviour {
public:
    std::vector<Ref<Transform>> wayPoints;

    static void reflect(Registry<WaypointGroup>& r) { r.field("wayPoints", &WaypointGroup::wayPoints); }
};

}  // namespace engine
