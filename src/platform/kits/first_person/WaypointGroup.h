// An ordered list of waypoints that NPC soldiers patrol (on an object of its own, so several
// soldiers may share one).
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
