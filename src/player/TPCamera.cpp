/*
 * Places the third-person camera once per physics step, either orbiting a hidden pivot object or
 * standing at a fixed look point. Init makes the pivot and selects the first state; until a
 * target, a pivot and a selected state exist, the step does nothing. Input calls such as
 * RotateCamera and Zoom only change mouseX, mouseY and currentZoom, and the next step turns those
 * into a position and rotation. currentState is a working copy that BlendState moves toward the
 * list's record, so most code reads the blended copy and not the list. The wall checks return
 * their distance through desiredDistance, which makes the order of steps in CameraMovement matter.
 */
#include "player/TPCamera.h"

#include <cmath>

#include "gamestate/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "player/LockOnTargetControl.h"

using engine::Quaternion;
using engine::Vector3;
using engine::mathf::lerp;

namespace {

// The constant exists for its initialiser, which hands the engine a reset that empties the shared
// instance, so a later instance() call searches the world again.
const bool statics_registered = engine::register_statics_reset("TPCamera", [] { TPCamera::_instance = nullptr; });

const engine::MessageName kFindTargetLockOn("FindTargetLockOn");
const engine::MessageName kLostTargetLockOn("LostTargetLockOn");

// The walls and ceilings are searched a little beyond the camera, so that it stops before
// its near plane touches them.
constexpr float kCullingReach = 0.2f;

/// Brings an angle within -360..360 by whole turns, then clamps it to the limits. Whole turns
/// are taken at once (a long stream of input cannot make this loop).
float ClampAngle(float angle, float min, float max) {
    // Rounding up takes off just enough turns: 725 has 365 too many, which is two turns, and
    // becomes 5; 400 becomes 40. An angle of exactly 360 is left alone.
    if (angle > 360.0f) angle -= 360.0f * std::ceil((angle - 360.0f) / 360.0f);
    // The mirror case: -800 lies 440 below -360, so two turns are added and it becomes -80.
    if (angle < -360.0f) angle += 360.0f * std::ceil((-360.0f - angle) / 360.0f);
    return engine::mathf::clamp(angle, min, max);
}

}  // namespace

// The search runs only while the cached reference is empty. The result is null when the world has
// no such camera.
TPCamera* TPCamera::instance(const engine::World& world) {
    if (!_instance) _instance = world.find_object_of_type<TPCamera>();
    return _instance.get();
}

// The index is checked at both ends on each call, because indexList is a registered field and the
// list can be swapped or be shorter than the index. The pointer leads into the list's vector, so
// don't keep it across a change of that list.
const TPCameraState* TPCamera::lerpState() const {
    if (!CameraStateList || indexList < 0) return nullptr;
    const auto& states = CameraStateList->tpCameraStates;
    return indexList < static_cast<int32_t>(states.size()) ? &states[indexList] : nullptr;
}

// --- set-up ------------------------------------------------------------------------------

void TPCamera::Init() {
    // Without someone to follow the camera stays where the scene put it for good.
    if (!target) return;
    physics_ = world().system<engine::PhysicsWorld>();
    pointer_.bind(world());
    _camera = game_object().get<engine::Camera>();
    currentTarget = target;
    // The smoothed follow point starts on the target, so the first steps don't sweep in from the
    // world origin.
    currentTargetPos = target->position() + Vector3{0.0f, offSetPlayerPivot, 0.0f};

    // The pivot is an object of its own because it carries the orbit's rotation, while the
    // camera's own rotation also contains the state's rotationOffSet.
    engine::GameObject& pivot = world().create_object("targetLookAt");
    pivot.transform().set_position(target->position());
    pivot.transform().set_rotation(target->rotation());
    targetLookAt = pivot.transform();

    // The orbit starts from the way the target faces: its pitch and yaw become the first input
    // angles.
    const Vector3 euler = target->euler_angles();
    mouseY = euler.x;
    mouseX = euler.y;
    if (!CameraStateList || CameraStateList->tpCameraStates.empty())
        engine::log_warning("object \"{}\", TPCamera.CameraStateList: no camera states, so the camera stays still",
                            name());
    // Selected without smoothing, because the lines below read distance and height from
    // currentState straight away.
    ChangeState("Default", false);

    currentZoom = distance = currentState.defaultDistance;
    targetHeight = currentState.height;
    // The selection above left smoothing off; from here on the camera eases into its movements.
    useSmooth = true;
    // The shared flag, which CameraLock also writes, takes precedence over the value the scene
    // gave lockCamera.
    lockCamera = GameConstants::isCamLocked;
}

// --- states ------------------------------------------------------------------------------

void TPCamera::ChangeState(const std::string& stateName, bool hasSmooth) {
    // Once a state is selected, asking again for the one in use changes nothing (the kit
    // asks every physics step). Before that the working record's name, whatever scene data
    // gave it, must not keep the first selection from happening.
    if (lerpState() && currentState.Name == stateName) return;
    if (!CameraStateList || CameraStateList->tpCameraStates.empty()) return;
    const auto& states = CameraStateList->tpCameraStates;
    // Index 0 doubles as the fallback: a name that isn't in the list selects the first state.
    int32_t index = 0;
    bool found = false;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].Name == stateName) {
            // Where two states share a name, the first one is taken.
            index = static_cast<int32_t>(i);
            found = true;
            break;
        }
    if (!found && missing_state_ != stateName) {
        // Said once per name: the kit repeats its request every step.
        missing_state_ = stateName;
        engine::log_warning("object \"{}\", TPCamera: camera list \"{}\" has no state \"{}\", using \"{}\"", name(),
                            CameraStateList->Name, stateName, states[0].Name);
    }
    SelectState(index, found ? stateName : states[0].Name, hasSmooth);
}

// Smoothing is set even when the state is already in use, so a caller can switch easing on or off,
// or move to another look point of the same state, without a new selection.
void TPCamera::ChangeState(const std::string& stateName, const std::string& pointName, bool hasSmooth) {
    useSmooth = hasSmooth;
    if (!lerpState() || currentState.Name != stateName) ChangeState(stateName, hasSmooth);
    if (currentState.cameraMode == TPCameraMode::FixedPoint) FindLookPoint(pointName);
}

void TPCamera::SelectState(int32_t index, const std::string& takenName, bool hasSmooth) {
    const TPCameraState& taken = CameraStateList->tpCameraStates[index];
    currentStateName = takenName;
    // The mode changes at once even in a smooth change, so RotateCamera and the physics step
    // already branch on the new mode before the first blend has run.
    currentState.cameraMode = taken.cameraMode;
    if (!hasSmooth) currentState = taken;
    indexList = index;
    // Any zoom made in the previous state is dropped; the new state begins at its own default
    // distance.
    currentZoom = taken.defaultDistance;
    // The present view is captured, so that a change into FixedAngle swings from here to the
    // new state's angle while the working state blends.
    currentState.fixedAngle = {mouseX, mouseY};
    useSmooth = hasSmooth;
    indexLookPoint = 0;
}

void TPCamera::ChangePoint(const std::string& pointName) {
    if (!lerpState() || currentState.cameraMode != TPCameraMode::FixedPoint) return;
    FindLookPoint(pointName);
}

void TPCamera::FindLookPoint(const std::string& pointName) {
    // A name that matches no point leaves index 0, the first point of the state.
    indexLookPoint = 0;
    const auto& points = currentState.lookPoints;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].pointName == pointName) {
            indexLookPoint = static_cast<int32_t>(i);
            return;
        }
}

// The blend is a fixed fraction per step, not scaled by time: at 0.05 about half the difference is
// left after 14 steps (0.95 to the 14th is 0.49). Callers must have checked that a state is
// selected, as the pointer is used unchecked.
void TPCamera::BlendState() {
    const TPCameraState* selected = lerpState();
    if (useSmooth) {
        currentState.BlendToward(*selected, smoothBetweenState);
    } else {
        // With smoothing off the record is copied whole, which also replaces the view angle that
        // SelectState captured.
        currentState = *selected;
    }
}

// --- input -------------------------------------------------------------------------------

void TPCamera::Zoom(float scroolValue) {
    // currentZoom accumulates, so a single NaN would stay in it for good.
    if (!std::isfinite(scroolValue)) return;
    // Positive scroll brings the camera closer: 0.1 at the default speed of 10 takes one unit off.
    // The limits are applied later, in CameraMovement, and only for states with useZoom.
    currentZoom -= scrollSpeed * scroolValue;
}

// Only the two angles change here; CameraMovement turns the pivot toward them in the physics step.
// The mode is tested first, then the lock-on, then the locked orbit, and free input comes last.
void TPCamera::RotateCamera(float x, float y) {
    // A broken axis (NaN, infinity) would poison the angles for good; it counts as no input.
    if (!std::isfinite(x)) x = 0.0f;
    if (!std::isfinite(y)) y = 0.0f;
    if (currentState.cameraMode == TPCameraMode::FixedPoint) return;
    if (currentState.cameraMode == TPCameraMode::FixedAngle) {
        // Input is ignored in this mode. fixedAngle itself moves during a smooth change, so
        // following it gives the swing to the new angle.
        mouseX = currentState.fixedAngle.x;
        mouseY = currentState.fixedAngle.y;
    } else if (lockTarget) {
        CalculeLockOnPoint();
    } else {
        mouseX += xMouseSensitivity * x;
        mouseY -= yMouseSensitivity * y;
        if (lockCamera && currentTarget) {
            // The root's angles replace the input added just above, and the state's limits are not
            // applied to them.
            const Vector3 root = currentTarget->root().local_euler_angles();
            mouseY = root.x;
            mouseX = root.y;
        } else {
            mouseY = ClampAngle(mouseY, currentState.yMinLimit, currentState.yMaxLimit);
            // With the default limits of -360 and 360 the yaw never sticks: 365 becomes 5, the
            // same direction, and turning goes on.
            mouseX = ClampAngle(mouseX, currentState.xMinLimit, currentState.xMaxLimit);
        }
    }
}

// Without a collider to aim at, the angles stay as they were. The aim runs from the camera's own
// position, not from the pivot.
void TPCamera::CalculeLockOnPoint() {
    if (!lockCollider_) return;
    const Vector3 aim = lockCollider_->bounds().center;
    const Vector3 euler = Quaternion::look_rotation(aim - transform().position()).euler_angles();
    // Euler angles may come back as 350 where the pitch limits expect -10. Left at 350, the pitch
    // would be clamped to the upper limit (80 by default) as soon as free orbiting resumed.
    mouseY = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    mouseX = euler.y;
}

void TPCamera::CameraLock() {
    lockCamera = !lockCamera;
    GameConstants::isCamLocked = lockCamera;
}

// --- targets -----------------------------------------------------------------------------

void TPCamera::SetTarget(engine::Transform* newTarget) { currentTarget = newTarget ? engine::Ref(newTarget) : target; }

// The followed character is told only about a real target; passing null just clears the lock,
// without a message. The collider is looked up once here. A target without one still counts as
// locked, so look input stays ignored and the angles hold.
void TPCamera::SetTargetLockOn(const engine::Ref<engine::Transform>& newLock) {
    if (newLock && currentTarget)
        currentTarget->game_object().send_message(kFindTargetLockOn, newLock, engine::Required::no);
    lockTarget = newLock;
    lockCollider_ = newLock ? newLock->game_object().get<engine::Collider>() : nullptr;
}

// The lock is dropped before anyone is told, so code that runs in answer to the message already
// finds the camera unlocked. The lock-on control on this object, if there is one, is reset as
// well.
void TPCamera::ClearTargetLockOn() {
    lockTarget = nullptr;
    lockCollider_ = nullptr;
    if (currentTarget) currentTarget->game_object().send_message(kLostTargetLockOn, engine::Required::no);
    if (auto* lockOn = game_object().get<LockOnTargetControl>()) {
        lockOn->inTarget = false;
        lockOn->ResetLockOn();
    }
}

engine::Ray TPCamera::ScreenPointToRay(const Vector3& Point) const {
    return _camera ? _camera->screen_point_to_ray(Point) : engine::Ray();
}

// --- the mouse ------------------------------------------------------------------------------

void TPCamera::on_update() {
    // A time scale of zero counts as a pause too, even when the pause flag is not set.
    pointer_.update(!GameConstants::isGamePaused && !GameConstants::GameOver && world().time().time_scale() > 0.0f);
}

// A disabled camera must not go on holding the mouse.
void TPCamera::on_disable() { pointer_.release(); }

// --- the physics step ----------------------------------------------------------------------

void TPCamera::on_physics_step() {
    // This also covers a camera whose Init returned early for want of a target: it has no pivot,
    // so it stays put.
    if (!target || !targetLookAt || !lerpState()) return;
    if (currentState.cameraMode == TPCameraMode::FixedPoint) {
        CameraFixed();
    } else {
        CameraMovement();
    }
}

// The order matters: blend the state, choose the distance, follow the target, shorten for walls,
// lower the pivot, and only then place and turn the camera. Each part uses results of the ones
// before it.
void TPCamera::CameraMovement() {
    if (!currentTarget) return;
    BlendState();
    const float dt = world().time().delta_time();
    const TPCameraState& state = currentState;

    if (state.useZoom) {
        currentZoom = engine::mathf::clamp(currentZoom, state.minDistance, state.maxDistance);
        // Easing closes a share of 2 * dt of the gap per step, so at a step of 0.02 s it covers 4
        // percent.
        distance = useSmooth ? lerp(distance, currentZoom, 2.0f * dt) : currentZoom;
    } else {
        distance = useSmooth ? lerp(distance, state.defaultDistance, 2.0f * dt) : state.defaultDistance;
        // Keeping the zoom equal to the distance discards scroll input made in a state that
        // doesn't use it.
        currentZoom = distance;
    }
    // The wall check only lowers this value for corners after the first, so it has to start at the
    // wanted distance.
    desiredDistance = distance;

    // The pivot's axes as they stand before this step turns it.
    engine::Transform& pivot = *targetLookAt;
    // With the default weights -1 and 0.35 the direction is about 0.94 back and 0.33 to the right;
    // at distance 1.5 the camera sits 1.42 behind and 0.50 to the side.
    const Vector3 dir = (pivot.forward() * state.forward + pivot.right() * state.right).normalized();

    const Vector3 targetPos = currentTarget->position() + Vector3{0.0f, offSetPlayerPivot, 0.0f};
    currentTargetPos =
        useSmooth ? Vector3::lerp(currentTargetPos, targetPos, lerpState()->smoothFollow * dt) : targetPos;
    cPos = currentTargetPos + Vector3{0.0f, targetHeight, 0.0f};
    // The head check uses the unsmoothed position and the state's full height, so it keeps testing
    // whether the pivot could stand at full height even while it is lowered.
    oldTargetPos = targetPos + Vector3{0.0f, state.height, 0.0f};

    // The corners use the camera's rotation from the previous step, since the new one is set only
    // at the end.
    const ClipPlanePoints planePoints = NearClipPlanePoints(cPos + dir * distance);
    const ClipPlanePoints oldPoints = NearClipPlanePoints(oldTargetPos + dir * oldDistance);
    DrawGizmos(planePoints, oldPoints);

    // A wall between her and the camera brings the camera in front of it.
    if (CullingRayCast(cPos, planePoints, distance + kCullingReach)) distance = desiredDistance;

    // Something above her head: the pivot comes down toward cullingHeight, the more the
    // closer the camera has had to come.
    if (CullingRayCast(oldTargetPos, oldPoints, oldDistance + kCullingReach)) {
        // With distance 1.5, cullingMinDist 0.1 and heights 1.0 and 1.5, t is 1.2 / 1.4, about
        // 0.86, and the pivot stands at 1.43. At distance 0.3, t is 0 and the height is 1.0.
        const float span = distance - state.cullingMinDist;
        // With no span left the camera is as close as it gets: the pivot is all the way down.
        const float t =
            span > 1e-6f ? engine::mathf::clamp01((distance - kCullingReach - state.cullingMinDist) / span) : 0.0f;
        targetHeight = lerp(state.cullingHeight, state.height, t);
        cPos = currentTargetPos + Vector3{0.0f, targetHeight, 0.0f};
    } else {
        // oldDistance moves only while the space is free. Holding it during a block keeps the
        // length of the head check steady while the camera itself is drawn in.
        oldDistance = useSmooth ? lerp(oldDistance, distance, 2.0f * dt) : distance;
        targetHeight = useSmooth ? lerp(targetHeight, state.height, 2.0f * dt) : state.height;
    }

    // Taken before the pivot turns, so that it matches the axes dir was built from; mixing old and
    // new axes would tilt the view.
    const Vector3 lookRight = pivot.right();
    pivot.set_position(cPos);
    const Quaternion newRot = Quaternion::euler(mouseY, mouseX, 0.0f);
    pivot.set_rotation(useSmooth ? Quaternion::slerp(pivot.rotation(), newRot, smoothCameraRotation * dt) : newRot);

    const Vector3 offset = dir * distance;
    const Vector3 cameraPos = cPos + offset;
    transform().set_position(cameraPos);
    // Looking at the pivot moved sideways by the shoulder offset keeps the view parallel to
    // the pivot's forward axis while the camera sits off to one side.
    const Vector3 lookPoint = cPos + lookRight * Vector3::dot(offset, lookRight);
    const Vector3 euler = Quaternion::look_rotation(lookPoint - cameraPos).euler_angles();
    transform().set_rotation(Quaternion::euler(euler + state.rotationOffSet));
}

// No wall checks are made here: the position comes from the look point alone, and the zoom and
// rotationOffSet play no part.
void TPCamera::CameraFixed() {
    BlendState();
    if (!currentTarget) return;
    const float dt = world().time().delta_time();
    const TPCameraState& state = currentState;

    const Vector3 targetPos = currentTarget->position() + Vector3{0.0f, offSetPlayerPivot + state.height, 0.0f};
    // Unlike the orbit's proportional easing this moves at a capped speed: with smoothFollow 10
    // and a step of 0.02 s, at most 0.2 units.
    currentTargetPos =
        useSmooth ? Vector3::move_towards(currentTargetPos, targetPos, state.smoothFollow * dt) : targetPos;
    cPos = currentTargetPos;

    const bool valid = isValidFixedPoint();
    const LookPoint* point = valid ? &state.lookPoints[indexLookPoint] : nullptr;
    // Without a valid point the goal is the present position, so the camera stands still, and the
    // rotation below is skipped too.
    const Vector3 goal = point ? point->positionPoint : transform().position();
    transform().set_position(useSmooth ? Vector3::lerp(transform().position(), goal, state.smoothFollow * dt) : goal);
    // The pivot goes on following her, so an orbit state selected later starts from where she is.
    targetLookAt->set_position(cPos);

    if (point && point->freeRotation) {
        const Quaternion rot = Quaternion::euler(point->eulerAngle);
        transform().set_rotation(
            useSmooth ? Quaternion::slerp(transform().rotation(), rot, state.smoothFollow * 0.5f * dt) : rot);
    } else if (point) {
        // The view turns toward the unsmoothed target, seen from the position the camera has just
        // moved to.
        const Quaternion rot = Quaternion::look_rotation(targetPos - transform().position());
        transform().set_rotation(useSmooth ? Quaternion::slerp(transform().rotation(), rot, state.smoothFollow * dt)
                                           : rot);
    }
}

bool TPCamera::isValidFixedPoint() const {
    return currentState.cameraMode == TPCameraMode::FixedPoint && indexLookPoint >= 0 &&
           indexLookPoint < static_cast<int32_t>(currentState.lookPoints.size());
}

// --- wall checks ---------------------------------------------------------------------------

ClipPlanePoints TPCamera::NearClipPlanePoints(const Vector3& pos) const {
    // Without a camera component the four corners coincide, and the wall check becomes one central
    // line.
    ClipPlanePoints points{pos, pos, pos, pos};
    if (!_camera) return points;
    const float n = _camera->near_clip_plane;
    // Half the view angle gives half the height: a near plane at 0.3 with a 60 degree field has
    // 0.3 * tan 30, about 0.17. The width follows from the aspect ratio.
    const float halfHeight = n * std::tan(_camera->field_of_view * 0.5f * engine::mathf::deg2rad);
    const float h = halfHeight * (1.0f + clipPlaneMargin);
    const float w = halfHeight * _camera->aspect() * (1.0f + clipPlaneMargin);
    const engine::Transform& t = transform();
    const Vector3 right = t.right() * w, up = t.up() * h, ahead = t.forward() * n;
    points.UpperLeft = pos - right + up + ahead;
    points.UpperRight = pos + right + up + ahead;
    points.LowerLeft = pos - right - up + ahead;
    points.LowerRight = pos + right - up + ahead;
    return points;
}

// Besides the answer, a hit changes desiredDistance, so a caller that needs the distance must read
// it before the next call. CameraMovement does so for the wall check and uses only the yes or no
// of the head check. Without a physics system the view counts as clear.
bool TPCamera::CullingRayCast(const Vector3& from, const ClipPlanePoints& to, float rayLength) {
    if (!physics_) return false;
    bool hit = false;
    const Vector3* corners[] = {&to.LowerLeft, &to.LowerRight, &to.UpperLeft, &to.UpperRight};
    for (int i = 0; i < 4; ++i) {
        auto h = physics_->raycast(from, *corners[i] - from, rayLength, cullingLayer);
        if (!h) continue;
        // The first ray sets the distance; the others only bring it closer.
        if (i == 0 || h->distance < desiredDistance) desiredDistance = h->distance;
        hit = true;
    }
    return hit;
}

namespace {

/// One line through the four rays and the corner rectangle (two edges drawn twice).
void DrawRays(engine::Ref<engine::LineRenderer>& gizmo, engine::World& world, const char* gizmoName,
              const engine::Color& colour, const Vector3& from, const ClipPlanePoints& to) {
    // The line object is made on first use and kept through the caller's reference, so later steps
    // only move its points.
    if (!gizmo) {
        auto& line = world.create_object(gizmoName).add<engine::LineRenderer>();
        line.start_width = line.end_width = 0.002f;
        line.start_color = line.end_color = colour;
        line.set_position_count(10);
        gizmo = line;
    }
    if (!gizmo->enabled()) gizmo->set_enabled(true);
    // The order lets one unbroken line cover everything: ten points make nine segments, four of
    // them rays and five along the rectangle, where the top edge is passed twice.
    const Vector3 points[10] = {to.LowerLeft, from,          to.LowerRight, to.LowerLeft,  to.UpperLeft,
                                from,         to.UpperRight, to.UpperLeft,  to.UpperRight, to.LowerRight};
    for (int i = 0; i < 10; ++i) gizmo->set_position(i, points[i]);
}

}  // namespace

void TPCamera::DrawGizmos(const ClipPlanePoints& wallPoints, const ClipPlanePoints& heightPoints) {
    if (!showGizmos) {
        // Switching the display off hides the lines but keeps the objects for the next time;
        // before first use there is nothing to hide.
        if (wallGizmo_ && wallGizmo_->enabled()) wallGizmo_->set_enabled(false);
        if (heightGizmo_ && heightGizmo_->enabled()) heightGizmo_->set_enabled(false);
        return;
    }
    DrawRays(wallGizmo_, world(), "wallCheckRays", {0.2f, 1.0f, 0.3f, 1.0f}, cPos, wallPoints);
    DrawRays(heightGizmo_, world(), "heightCheckRays", {1.0f, 0.8f, 0.2f, 1.0f}, oldTargetPos, heightPoints);
}

// --- registration --------------------------------------------------------------------------

void TPCamera::reflect(engine::Registry<TPCamera>& r) {
    // The strings are the names by which data and callers reach these members, so renaming a
    // member should leave its string alone. Internal values such as oldDistance and targetHeight
    // are not registered.
    r.base<engine::ThirdPersonCamera>()
        .field("xMouseSensitivity", &TPCamera::xMouseSensitivity)
        .field("yMouseSensitivity", &TPCamera::yMouseSensitivity)
        .field("smoothBetweenState", &TPCamera::smoothBetweenState)
        .field("smoothCameraRotation", &TPCamera::smoothCameraRotation)
        .field("scrollSpeed", &TPCamera::scrollSpeed)
        .field("cullingLayer", &TPCamera::cullingLayer)
        .field("clipPlaneMargin", &TPCamera::clipPlaneMargin)
        .field("showGizmos", &TPCamera::showGizmos)
        .field("lockCamera", &TPCamera::lockCamera)
        .field("indexList", &TPCamera::indexList)
        .field("indexLookPoint", &TPCamera::indexLookPoint)
        .field("currentStateName", &TPCamera::currentStateName)
        .field("currentTarget", &TPCamera::currentTarget)
        .field("currentState", &TPCamera::currentState)
        .field("CameraStateList", &TPCamera::CameraStateList)
        .field("lockTarget", &TPCamera::lockTarget)
        .field("distance", &TPCamera::distance)
        .field("mouseY", &TPCamera::mouseY)
        .field("mouseX", &TPCamera::mouseX)
        .op("SetTargetLockOn", &TPCamera::SetTargetLockOn)
        .op("ClearTargetLockOn", &TPCamera::ClearTargetLockOn)
        .op("CameraLock", &TPCamera::CameraLock)
        .op("ChangePoint", &TPCamera::ChangePoint);
}
