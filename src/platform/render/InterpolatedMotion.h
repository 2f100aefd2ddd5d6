// Marks an object that moves in the physics steps (a character on her mover, a camera that
// follows in steps, a falling body) to be drawn in the window between the poses of its last two
// steps, with everything under it when `children` is on (a figure's bones and the parts on
// them). RenderInterpolation.h says how and when the history starts over. Logic, physics and
// headless runs never see the in-between poses; without the window this does nothing.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace engine {

class RenderInterpolation;

class InterpolatedMotion : public Behaviour {
public:
    /// The whole subtree as it stands when enabled, not only the object. A part of it with an
    /// InterpolatedMotion of its own is left to that one.
    bool children = true;
    /// A move longer than this (metres, in the parent's space) within one physics step is a
    /// teleport: it is drawn at once, not swept across.
    float snapDistance = 2.0f;

    /// "Snap": from now on it is drawn where it stands, with no sweep from where it was (for a
    /// teleport inside a physics step shorter than snapDistance).
    void Snap();
    /// Transforms it draws between steps.
    int tracked_count() const { return static_cast<int>(tracks_.size()); }

    void on_enable() override;
    void on_disable() override;

    static void reflect(Registry<InterpolatedMotion>& r) {
        r.field("children", &InterpolatedMotion::children)
            .field("snapDistance", &InterpolatedMotion::snapDistance)
            .op("Snap", &InterpolatedMotion::Snap);
    }

private:
    friend class RenderInterpolation;

    /// One transform's local pose at the end of the last two physics steps.
    struct Track {
        Ref<Transform> transform;
        const Transform* parent = nullptr;
        Transform::LocalPose previous, current;
        /// False until a step has seen it (and after a snap): it is drawn where it stands.
        bool known = false;
    };

    /// Takes its subtree as it stands now, each transform not yet seen by a step.
    void collect();

    std::vector<Track> tracks_;
    RenderInterpolation* system_ = nullptr;
};

}  // namespace engine
