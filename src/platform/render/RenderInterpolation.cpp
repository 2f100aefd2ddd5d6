/*
 * Remembers the local poses of each tracked transform at the end of the last two physics steps and
 * lends it a blend of them while a frame is drawn. begin_physics_step catches moves made between
 * steps, and end_physics_step shifts the current pose to the previous one and notes the time.
 * apply writes the blends and lists them in written_, from which restore puts the current poses
 * back; Shown ties that pair to a scope. written_ points into the components' track lists, so
 * these must not change between the two calls.
 */
#include "platform/render/RenderInterpolation.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
namespace {

/// Bit for bit (a pose the game wrote again with the same values counts as unmoved).
bool same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// No tolerance is needed, since the remembered poses are plain copies of what the transform
// reported; the smallest real move counts.
bool same(const Transform::LocalPose& a, const Transform::LocalPose& b) {
    return same(a.position, b.position) && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w && same(a.scale, b.scale);
}

}  // namespace

Transform::LocalPose RenderInterpolation::between(const Transform::LocalPose& a, const Transform::LocalPose& b,
                                                  float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    return {Vector3::lerp(a.position, b.position, share), Quaternion::slerp(a.rotation, b.rotation, share),
            Vector3::lerp(a.scale, b.scale, share)};
}

float RenderInterpolation::fraction(const World& world) const {
    if (!stepped_) return 1.0f;
    // Subtracted in double and narrowed afterwards, so a long-running clock loses no precision.
    // With a step of 0.02, a clock 0.015 past the last step gives 0.75.
    const double since = world.time().time_seconds() - last_step_time_;
    return std::clamp(static_cast<float>(since / Time::fixed_delta_time), 0.0f, 1.0f);
}

void RenderInterpolation::add(InterpolatedMotion& motion) {
    // Collects even when the component is already listed, so adding it again refreshes its tracks
    // without a second entry.
    motion.collect();
    motion.system_ = this;
    if (std::find(motions_.begin(), motions_.end(), &motion) == motions_.end()) motions_.push_back(&motion);
}

void RenderInterpolation::remove(InterpolatedMotion& motion) { std::erase(motions_, &motion); }

void RenderInterpolation::begin_physics_step(World&) {
    for (InterpolatedMotion* m : motions_)
        for (Track& track : m->tracks_) {
            const Transform* t = track.transform.get();
            if (!t) continue;
            const Transform::LocalPose now = t->local_pose();
            // Moved since the last step ended (or never seen): the step starts from here.
            if (!track.known || t->parent() != track.parent || !same(now, track.current)) {
                // end_physics_step copies current into previous, so setting it here makes the
                // blend start from the new place and not sweep across the jump.
                track.previous = track.current = now;
                track.parent = t->parent();
                track.known = true;
            }
        }
}

void RenderInterpolation::end_physics_step(World& world) {
    for (InterpolatedMotion* m : motions_) {
        // Compared with a squared length, which saves the root: a snapDistance of 2 gives 4. Only
        // position counts, measured in the parent's space.
        const float snap = m->snapDistance * m->snapDistance;
        for (Track& track : m->tracks_) {
            const Transform* t = track.transform.get();
            if (!t) continue;
            const Transform::LocalPose now = t->local_pose();
            // Local poses under different parents cannot be blended, so the history starts again
            // under the new one.
            if (!track.known || t->parent() != track.parent) {
                track.previous = track.current = now;
                track.parent = t->parent();
                track.known = true;
                continue;
            }
            track.previous = track.current;
            track.current = now;
            // Equal ends make apply skip the track, so it is drawn at its new place at once.
            if ((now.position - track.previous.position).sqr_magnitude() > snap) track.previous = now;
        }
    }
    last_step_time_ = world.time().time_seconds();
    stepped_ = true;
}

void RenderInterpolation::apply(float share) {
    // Without this a second apply() in a row would take the blended pose for a move by the game
    // and store it as current, losing the real one. It stands before the enabled check so that
    // switching off leaves no blend behind.
    restore();
    if (!enabled) return;
    for (InterpolatedMotion* m : motions_)
        for (Track& track : m->tracks_) {
            Transform* t = track.transform.get();
            if (!t || !track.known) continue;
            const Transform::LocalPose now = t->local_pose();
            if (t->parent() != track.parent || !same(now, track.current)) {
                // Moved after the last step: drawn where it is, and the history starts here.
                track.previous = track.current = now;
                track.parent = t->parent();
                continue;
            }
            if (same(track.previous, track.current)) continue;
            t->restore_local_pose(between(track.previous, track.current, share));
            written_.push_back(&track);
        }
}

void RenderInterpolation::restore() {
    // current is the real pose here, because apply lists a track only after finding the transform
    // exactly at it.
    for (Track* track : written_)
        if (Transform* t = track->transform.get()) t->restore_local_pose(track->current);
    written_.clear();
}

// A null system makes the guard do nothing, so a world without interpolation can be drawn through
// the same code.
RenderInterpolation::Shown::Shown(RenderInterpolation* system, const World& world) : system_(system) {
    if (system_) system_->apply(system_->fraction(world));
}

RenderInterpolation::Shown::~Shown() {
    if (system_) system_->restore();
}

RenderInterpolation& install_render_interpolation(World& world) {
    if (RenderInterpolation* existing = world.system<RenderInterpolation>()) return *existing;
    RenderInterpolation& system = world.add_system<RenderInterpolation>();
    // What was enabled before the window opened (the first scene) joins now.
    for (InterpolatedMotion* m : world.find_objects_of_type<InterpolatedMotion>())
        if (m->is_active_and_enabled()) system.add(*m);
    return system;
}

}  // namespace engine
