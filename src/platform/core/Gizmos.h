// Markers a component draws over the scene for whoever inspects it: the debug view (F1 in the
// window) asks every component that implements IGizmos to draw, while it is open and its "gizmos"
// box is ticked; the running game never asks. Components implement it beside their engine base:
//
//     class Lamp : public engine::Behaviour, public engine::IGizmos {
//         void draw_gizmos(engine::GizmoPainter& g) const override { g.sphere(transform().position(), 0.2f, ...); }
//     };
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

/// What gizmos are drawn with: lines and wire spheres in world space.
class GizmoPainter {
public:
    virtual ~GizmoPainter() = default;
    virtual void line(const Vector3& from, const Vector3& to, const Color& color) = 0;
    virtual void sphere(const Vector3& centre, float radius, const Color& color) = 0;
};

class IGizmos {
public:
    virtual ~IGizmos() = default;
    virtual void draw_gizmos(GizmoPainter& painter) const = 0;
};

}  // namespace engine
