/*
 * Swings a door with two coroutines that share currentAngle, isOpen, isInTransition, invertAngle
 * and stop. Stay events choose the side and start Opening, exit events start Closing, and both
 * routines move the angle once per frame through Step and SetAngle. A stay during the closing sets
 * stop and clears isOpen, which makes Closing end early and lets a later stay start Opening from
 * the angle reached.
 */
#include "levels/SimpleDoor.h"

#include <algorithm>
#include <cmath>

#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"

namespace {

/// Degrees between two directions; 0 when either is too short to have one.
float AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
    const double lengths = static_cast<double>(a.magnitude()) * static_cast<double>(b.magnitude());
    // Guards the division below against a zero length, as when the body stands exactly at the
    // door's position.
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    const double cosine = std::clamp(static_cast<double>(engine::Vector3::dot(a, b)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

/// The angle a door moves by in one frame of its routines, towards `target`, kept between 0 and `limit`.
float Step(float angle, float target, float limit, float degrees) {
    const float moved = engine::mathf::move_towards(angle, target, degrees);
    // The limit may be negative. With a limit of -90 the range is -90 to 0, so a door at +20
    // moving 4 degrees reaches 16 and is clamped to 0, then goes on to the minus side.
    return std::clamp(moved, std::min(0.0f, limit), std::max(0.0f, limit));
}

}  // namespace

void SimpleDoor::on_start() {
    if (!pivot) {
        levels::log_missing(*this, "pivot");
        set_enabled(false);
        return;
    }
    if (!navMeshObstacle) navMeshObstacle = game_object().get_in_children<engine::NavMeshObstacle>(true);
    if (navMeshObstacle) {
        // The obstacle stays off until Opening enables it, so a shut door does not carve the mesh.
        navMeshObstacle->set_enabled(false);
        navMeshObstacle->carving = true;
    }
}

bool SimpleDoor::OpensFor(const engine::Collider& other) const {
    return std::find(tagsToOpen.begin(), tagsToOpen.end(), other.tag()) != tagsToOpen.end();
}

bool SimpleDoor::MayTurnSide() const {
    // A resting door may take either side. With the default limit of 30 a moving door may still
    // change at 29 degrees but not at 30.
    return !isInTransition || (currentAngle.y > -angleToInvert && currentAngle.y < angleToInvert);
}

void SimpleDoor::on_trigger_stay(engine::Collider& other) {
    // on_start disables a door without a pivot, and the trigger handlers must then do nothing.
    if (!is_enabled()) return;
    if (autoOpen && !isOpen && OpensFor(other)) {
        const float a = AngleBetween(transform().forward(), other.transform().position() - transform().position());
        forwardDotVelocity = a;
        // The angle is measured from the door's forward direction: below 60 opens towards
        // +angleOfOpen, 120 and above towards -angleOfOpen, and the range between does not start
        // an opening.
        if (a >= 60.0f && a < 120.0f) {
            canOpen = false;  // at the door's side: it would swing into her
            // An Opening already running is not halted by this return; it goes on to the side
            // chosen before.
            return;
        }
        if (MayTurnSide()) invertAngle = a >= 120.0f;
        canOpen = true;
        // One opening at a time; it reads the side every frame, so a turn of side steers it.
        if (running_routines("Opening") == 0) start_routine("Opening", Opening());
    } else if (isInTransition && isOpen && OpensFor(other)) {
        // Someone is back in the doorway while it shuts: the next stay opens it again.
        stop = true;
        isOpen = false;
    }
}

void SimpleDoor::on_trigger_exit(engine::Collider& other) {
    if (!is_enabled() || !autoClose || !isOpen || !OpensFor(other)) return;
    // The last one to leave sets the wait.
    stop_routines("Closing");
    start_routine("Closing", Closing());
}

void SimpleDoor::SetAngle(float angle) {
    currentAngle.y = angle;
    if (pivot) pivot->set_local_euler_angles({currentAngle.x, angle, currentAngle.z});
}

void SimpleDoor::SetObstacle(bool on) {
    if (navMeshObstacle) navMeshObstacle->set_enabled(on);
}

engine::Routine SimpleDoor::Opening() {
    isInTransition = true;
    SetObstacle(true);
    engine::log_info("Door {} opening", name());
    for (;;) {
        const float target = invertAngle ? -angleOfOpen : angleOfOpen;
        // The exact comparison can succeed because Step clamps at the target, so the angle lands
        // on it and does not pass it.
        if (currentAngle.y == target) break;
        co_await engine::end_of_frame();
        // Read again after the wait, because a stay event may have turned the side meanwhile.
        const float target_now = invertAngle ? -angleOfOpen : angleOfOpen;
        // At speedOpen 2 a frame of 0.02 s moves 2 * 100 * 0.02 = 4 degrees, so 90 degrees take 23
        // steps.
        SetAngle(Step(currentAngle.y, target_now, target_now, speedOpen * 100.0f * world().time().delta_time()));
    }
    isOpen = true;
    isInTransition = false;
    engine::log_info("Door {} open", name());
}

engine::Routine SimpleDoor::Closing() {
    // A body coming back during this wait does not cancel the closing: isInTransition is still
    // false, so the stay handler can break it off only once the door moves.
    co_await engine::wait_seconds(timeToClose);
    isInTransition = true;
    engine::log_info("Door {} closing", name());
    while (!stop && currentAngle.y != 0.0f) {
        co_await engine::end_of_frame();
        // A stay event may have set stop during the frame's wait; leaving here keeps the angle
        // where it is.
        if (stop) break;
        const float side = invertAngle ? -angleOfOpen : angleOfOpen;
        SetAngle(Step(currentAngle.y, 0.0f, side, speedClose * 100.0f * world().time().delta_time()));
    }
    const bool brokenOff = stop;
    // After a break-off the flag stays true, so MayTurnSide still holds the reopening door to its
    // side.
    if (!stop) isInTransition = false;
    stop = false;
    isOpen = false;
    SetObstacle(false);
    if (!brokenOff) engine::log_info("Door {} closed", name());
}

void SimpleDoor::reflect(engine::Registry<SimpleDoor>& r) {
    r.field("pivot", &SimpleDoor::pivot)
        .field("autoOpen", &SimpleDoor::autoOpen)
        .field("autoClose", &SimpleDoor::autoClose)
        .field("angleOfOpen", &SimpleDoor::angleOfOpen)
        .field("angleToInvert", &SimpleDoor::angleToInvert)
        .field("speedClose", &SimpleDoor::speedClose)
        .field("speedOpen", &SimpleDoor::speedOpen)
        .field("timeToClose", &SimpleDoor::timeToClose)
        .field("tagsToOpen", &SimpleDoor::tagsToOpen)
        .field("isOpen", &SimpleDoor::isOpen)
        .field("isInTransition", &SimpleDoor::isInTransition)
        .field("currentAngle", &SimpleDoor::currentAngle)
        .field("forwardDotVelocity", &SimpleDoor::forwardDotVelocity)
        .field("invertAngle", &SimpleDoor::invertAngle)
        .field("canOpen", &SimpleDoor::canOpen)
        .field("stop", &SimpleDoor::stop)
        .field("navMeshObstacle", &SimpleDoor::navMeshObstacle);
}
