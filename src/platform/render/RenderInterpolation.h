// Smooth motion in the window. Characters, cameras and bodies move in the fixed 50 Hz physics
// steps, so at 60 frames a second one frame in six would show no movement at all, and turning
// would judder. The window therefore draws what an InterpolatedMotion marks at its local pose
// between the last two steps, by the share of a step that the clock has run past the last one
// (the standard fixed-step interpolation: the picture trails the simulation by up to a step).
// A child posed relative to a drawn-between parent follows it, bones included.
//
// Only drawing sees it: the window's render calls apply() just before it draws and restore()
// just after, which puts every pose back bit for bit, so logic, physics queries, replays and
// headless runs (which never install this system) see the real poses. Headless it costs nothing.
//
// A transform is drawn where it really stands, and its history starts over (nothing is swept
// across a jump), when:
//   - it was moved outside a physics step (a respawn, a view switch, a script's set_position, a
//     move in a frame update): at the start of a step, or when drawn, it is not where the last
//     step left it. What moves every frame is therefore simply drawn as it is;
//   - one step moved it farther than its component's snapDistance (a teleport inside a step),
//     or gave it another parent;
//   - its component was just enabled (a scene load, an object switched on) or told Snap().
#pragma once

#include <vector>

#include "platform/core/System.h"
#include "platform/core/Transform.h"
#include "platform/render/InterpolatedMotion.h"

namespace engine {

class World;

class RenderInterpolation final : public System {
public:
    /// Off: apply() draws everything where it stands (to compare, in benchmarks).
    bool enabled = true;

    /// The pose `share` (0..1) of the way from a to b: position and scale along the line, the
    /// rotation along the shorter arc.
    static Transform::LocalPose between(const Transform::LocalPose& a, const Transform::LocalPose& b, float share);

    /// How far the clock has run from the last physics step toward the next, 0..1 (1 before the
    /// first step: everything stands where it is).
    float fraction(const World& world) const;
    /// Puts every tracked transform that moved in the last step at its in-between pose for
    /// `share`. restore() puts the real poses back; the two always pair up, with nothing but
    /// drawing between them.
    void apply(float share);
    void restore();
    /// Transforms the last apply() placed between two steps.
    int shown_between() const { return static_cast<int>(written_.size()); }

    /// The in-between poses for as long as it lives (the window's render).
    class Shown {
    public:
        Shown(RenderInterpolation* system, const World& world);
        ~Shown();
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;

    private:
        RenderInterpolation* system_;
    };

    // Called by the components: add takes the component's subtree as it stands now.
    void add(InterpolatedMotion& motion);
    void remove(InterpolatedMotion& motion);

    void begin_physics_step(World& world) override;
    void end_physics_step(World& world) override;

private:
    using Track = InterpolatedMotion::Track;

    std::vector<InterpolatedMotion*> motions_;
    std::vector<Track*> written_;
    double last_step_time_ = 0.0;
    bool stepped_ = false;
};

/// Adds the system to a world (once; later calls answer the same one), with every enabled
/// InterpolatedMotion the world already has. The window does this.
RenderInterpolation& install_render_interpolation(World& world);

}  // namespace engine
