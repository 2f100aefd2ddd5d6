// Marks a guard's waypoint; the debug view shows it. Nothing at run time.
#pragma once

#include "platform/core/Behaviour.h"

class DoneWayPointGizmo : public engine::Behaviour {
public:
    static void reflect(engine::Registry<DoneWayPointGizmo>&) {}
};
