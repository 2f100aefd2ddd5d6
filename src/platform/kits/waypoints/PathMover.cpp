/*
 * Walks an object along a path as a small state machine: moving_ and paused_ gate on_update,
 * target_ is the waypoint headed for and step_ the direction through the list. start_move resets
 * them and picks the first target, on_update tests for arrival, and arrive chooses the next index
 * or ends the walk. The agent is looked up anew at each step, so a walk can change between
 * steering it and moving the transform. A timed pause ends through a delayed call to resume by
 * name, which starting, stopping and pausing again cancel.
 */
#include "platform/kits/waypoints/PathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace engine {
namespace {

// How far past its stopping distance an agent may stand and still count as arrived.
constexpr float kStopSlack = 0.1f;

float flat_distance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

void PathMover::on_create() { agent_ = game_object().get<NavMeshAgent>(); }

void PathMover::on_enable() {
    if (play_on_enable && path) start_move();
}

void PathMover::on_disable() { stop(); }

NavMeshAgent* PathMover::steering_agent() const {
    NavMeshAgent* agent = agent_.get();
    return agent && agent->is_active_and_enabled() && agent->is_on_nav_mesh() ? agent : nullptr;
}

void PathMover::set_path(WaypointPath* new_path) {
    stop();
    path = new_path;
    start_move();
}

void PathMover::start_move() {
    cancel_invokes("resume");
    paused_ = false;
    moving_ = false;
    step_ = 1;
    if (!path || path->point_count() == 0) return;
    moving_ = true;
    if (NavMeshAgent* agent = steering_agent()) agent->resume();
    if (move_to_path) {
        // The index is valid here: nearest_point gives -1 only for an empty path, which has
        // already returned above.
        head_for(path->nearest_point(transform().position()));
        return;
    }
    place_at(path->point(0));
    if (path->point_count() == 1) {
        moving_ = false;  // standing on its post already
        return;
    }
    head_for(1);
}

void PathMover::stop() {
    cancel_invokes("resume");
    moving_ = false;
    paused_ = false;
    if (NavMeshAgent* agent = agent_.get(); agent && agent->is_active_and_enabled()) agent->stop();
}

void PathMover::pause(float seconds) {
    paused_ = true;
    // A timer left from an earlier pause would end this one too soon: pause(2) followed by
    // pause(0) has to hold until resume() is called.
    cancel_invokes("resume");
    if (NavMeshAgent* agent = steering_agent()) agent->stop();
    if (seconds > 0.0f) invoke("resume", seconds);
}

void PathMover::resume() {
    const bool was_paused = paused_;
    paused_ = false;
    cancel_invokes("resume");
    NavMeshAgent* agent = steering_agent();
    if (!agent) return;
    agent->resume();
    // Re-sending costs a path search, so only when the agent was sent elsewhere or held.
    if (moving_ && path && target_ < path->point_count()) {
        const Vector3 waypoint = path->point(target_);
        // The comparison ignores height, so a destination that differs from the waypoint only in y
        // does not cause another search.
        if (was_paused || flat_distance(agent->destination(), waypoint) > 0.01f) agent->set_destination(waypoint);
    }
}

void PathMover::head_for(int index) {
    target_ = index;
    if (NavMeshAgent* agent = steering_agent()) agent->set_destination(path->point(index));
}

void PathMover::place_at(const Vector3& position) {
    if (NavMeshAgent* agent = steering_agent()) {
        agent->warp(position);
        return;
    }
    transform().set_position(position);
}

void PathMover::arrive() {
    const int count = path->point_count();
    if (count == 1) {
        moving_ = false;
        return;
    }
    // With four points, target_ 3 and step_ 1 give 4, which is out of range: loop goes to 0, while
    // ping_pong flips step_ to -1 and goes to 2. At least two points exist here, so the turned
    // step lands inside the path.
    int next = target_ + step_;
    if (next >= count || next < 0) {
        switch (loop_type) {
            case PathLoop::once:
                moving_ = false;
                if (NavMeshAgent* agent = steering_agent()) agent->reset_path();
                return;
            case PathLoop::loop:
                next = 0;
                break;
            case PathLoop::ping_pong:
                step_ = -step_;
                next = target_ + step_;
                break;
        }
    }
    head_for(next);
}

void PathMover::on_update() {
    if (!moving_ || paused_) return;
    // arrive() relies on this check, as it uses path and target_ without testing them again.
    if (!path || target_ >= path->point_count()) {
        moving_ = false;  // the path lost waypoints under it
        return;
    }
    const Vector3 waypoint = path->point(target_);
    Transform& t = transform();
    if (NavMeshAgent* agent = steering_agent()) {
        // An agent comes to rest its stopping distance short of where it was sent.
        const float reach = std::max(reach_distance, agent->stopping_distance + kStopSlack);
        // With reach_distance 0.3 and a stopping distance of 0.5 the reach is 0.6; at 0.3 an agent
        // resting 0.5 short would never arrive.
        if (flat_distance(t.position(), waypoint) <= reach) arrive();
        return;
    }
    const Vector3 here = t.position();
    const Vector3 to = waypoint - here;
    const float left = to.magnitude();
    const float step = speed * world().time().delta_time();
    if (orient_to_path && left > 1e-4f) t.set_forward(to);
    // This branch also takes the case of standing on the waypoint, where left is 0, so at a speed
    // of 0 or more the division below never meets a zero. Unused distance is dropped: with a step
    // of 0.5 and 0.2 left, the object moves 0.2 this frame.
    if (step >= left) {
        t.set_position(waypoint);
        arrive();
    } else {
        t.set_position(here + to * (step / left));
    }
}

void PathMover::reflect(Registry<PathMover>& r) {
    r.field("path", &PathMover::path)
        .field("loopType", &PathMover::loop_type)
        .field("speed", &PathMover::speed)
        .field("moveToPath", &PathMover::move_to_path)
        .field("orientToPath", &PathMover::orient_to_path)
        .field("reachDistance", &PathMover::reach_distance)
        .field("playOnEnable", &PathMover::play_on_enable)
        .op("startMove", &PathMover::start_move)
        .op("stop", &PathMover::stop)
        .op("pause", &PathMover::pause)
        .op("resume", &PathMover::resume);
}

}  // namespace engine
