// Marks a guard's waypoint: the debug view draws a marker there (a small wire ball and a post).
// Nothing at run time.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Transform.h"

class DoneWayPointGizmo : public engine::Behaviour, public engine::IGizmos {
public:
    void draw_gizmos(engine::GizmoPainter& painter) const override {
        const engine::Vector3 p = transform().position();
        painter.sphere(p, 0.25f, engine::Color::cyan());
        painter.line(p, p + engine::Vector3{0.0f, 1.0f, 0.0f}, engine::Color::cyan());
    }
    static void reflect(engine::Registry<DoneWayPointGizmo>&) {}
};
