/*
 * Follows the player's body and turns the view once a frame, after the updates. on_start gathers
 * the player's components, and on_late_update works through them in a fixed order: follow, spring
 * back, add this frame's angles, dip. The camera's own local rotation is the state carried between
 * frames, so whatever was added earlier fades a little before more is added. The landing dip
 * leaves the camera alone and goes to the ironsights component.
 */
#include "firearms/CameraKick.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace {
// While the player rides on something (a truck) the camera keeps close to it.
constexpr float kRidingSmoothTime = 0.025f;
// Multiplied by a clip's rate and the frame time: a rate of 0.2 turns the view by 15 degrees a
// second, before the spring-back takes its share.
constexpr float kClipTurnScale = 75.0f;
// The first second of a level springs kicks back eight times faster (the view settles at once).
constexpr float kSettleSeconds = 1.0f;
constexpr float kSettleReturnSpeed = 32.0f;
constexpr float kReturnSpeed = 4.0f;
constexpr float kLandedFallingDistance = 1.25f;
}  // namespace

void CameraKick::on_start() {
    myTransform = &transform();
    if (playerObj) playerObjTransform = &playerObj->transform();
    if (engine::Camera* main = engine::Camera::main(world())) mainCameraTransform = &main->transform();
    if (!mainCameraTransform) mainCameraTransform = &transform();
    if (playerObj) {
        FPSWalkerComponent = playerObj->get<engine::FPSWalkerComponent>();
        IronsightsComponent = playerObj->get<engine::IronsightsComponent>();
        FPSPlayerComponent = playerObj->get<engine::FPSPlayerComponent>();
    }
    AnimationComponent = game_object().get<engine::ClipPlayer>();
}

void CameraKick::on_late_update() {
    const engine::Time& time = world().time();
    const float dt = time.delta_time();
    // Bob angles are added below without a frame-time factor, so they would pile up on the view
    // during a pause if this did not return.
    if (time.time_scale() <= 0.0f || dt <= 0.0f) return;
    const float now = time.time();

    // 1. Clip-driven turn rates rest when no clip plays.
    if (!AnimationComponent || !AnimationComponent->is_playing()) CameraYawAmt = CameraPitchAmt = CameraRollAmt = 0.0f;
    if (IronsightsComponent) bobAngles = IronsightsComponent->cameraBobAngles;

    // 2. Smoothing time: shorter while the player rides on something.
    float smoothTarget = kRidingSmoothTime;
    if (playerObjTransform) {
        engine::Transform* parent = playerObjTransform->parent();
        const bool rootRemoved = FPSPlayerComponent && FPSPlayerComponent->removePrefabRoot;
        // The player's usual place is at the top of the scene when the prefab root was removed,
        // and directly under mainObj otherwise. Any other parent counts as a ride and keeps the
        // shorter smoothing time.
        const bool normalPlace = rootRemoved ? parent == nullptr
                                             : FPSWalkerComponent && FPSWalkerComponent->mainObj && parent &&
                                                   &parent->game_object() == FPSWalkerComponent->mainObj.get();
        if (normalPlace) smoothTarget = camSmoothSpeed;
    }
    // The smoothing time itself changes by at most one second per second, so boarding with the
    // default 0.075 reaches 0.025 after 0.05 s instead of jerking the camera.
    lerpSpeedAmt = engine::mathf::move_towards(lerpSpeedAmt, smoothTarget, dt);

    // 3-4. Follow the body with the lean offset; camera and parent go to the same point.
    const float leanPos = FPSWalkerComponent ? FPSWalkerComponent->leanPos : 0.0f;
    if (playerObjTransform) {
        const engine::Vector3 right = playerObjTransform->right();
        // The lean is part of the smoothed target and so lags with the body, while the dampOrigin
        // offsets are added after the smoothing and act at once.
        targetPos = playerObjTransform->position() + right * leanPos;
        if (!followed_) {
            tempLerpPos = targetPos;  // the first frame starts on the player, not at the origin
            followed_ = true;
        }
        tempLerpPos =
            engine::Vector3::smooth_damp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, engine::mathf::infinity, dt);
        const engine::Vector3 p = tempLerpPos + right * dampOriginX + engine::Vector3::up() * dampOriginY;
        // The parent goes first: moving it carries the camera along, so the camera's own position
        // has to be set last to end at the same point.
        if (engine::Transform* parent = transform().parent()) parent->set_position(p);
        transform().set_position(p);
    }

    // 5. Spring-back rate and strafe roll.
    returnSpeed = time.time_since_level_load() < kSettleSeconds ? kSettleReturnSpeed : kReturnSpeed;
    const bool sprinting = FPSWalkerComponent && FPSWalkerComponent->sprintActive;
    if (IronsightsComponent)
        strafeRollAmt = sprinting ? IronsightsComponent->sprintStrafeRoll : IronsightsComponent->walkStrafeRoll;

    // 6. Gun kicks spring back towards rest.
    engine::Transform& cam = transform();
    // Each frame removes a share of what is left: at 60 frames a second about 4/60, or 7%, and
    // during the first second of a level 32/60, or 53%. This comes before the angles are read
    // below, so this frame's additions are not weakened until the next.
    cam.set_local_rotation(
        engine::Quaternion::slerp(cam.local_rotation(), engine::Quaternion::identity(), dt * returnSpeed));

    // 7. Animated, bobbing, lean and strafe angles.
    const float leanAmt = FPSWalkerComponent ? FPSWalkerComponent->leanAmt : 0.0f;
    const float inputX = FPSWalkerComponent ? FPSWalkerComponent->inputX : 0.0f;
    engine::Vector3 e = cam.local_euler_angles();
    e.x = e.x - bobAngles.x + CameraPitchAmt * dt * kClipTurnScale;
    e.y = e.y + bobAngles.y + CameraYawAmt * dt * kClipTurnScale;
    // Lean and strafe use the same dt * returnSpeed factor as the spring, so a held lean settles
    // where the two balance. With leanAmt 1 and nothing else turning the view, that is a roll of
    // -3 degrees, whatever the frame rate or spring speed.
    e.z = e.z - bobAngles.z + CameraRollAmt * dt * kClipTurnScale - 3.0f * leanAmt * dt * returnSpeed -
          inputX * strafeRollAmt * dt * returnSpeed;
    cam.set_local_euler_angles(e);

    // 8. Landing dip.
    landElapsedTime = now - landStartTime;
    // A drop shorter than 1.25 without a jump still counts as on the ground, so steps and kerbs
    // start no dip. Without a walker component this is false.
    const bool onGround = FPSWalkerComponent && FPSWalkerComponent->fallingDistance < kLandedFallingDistance &&
                          !FPSWalkerComponent->jumping;
    if (onGround) {
        if (!landState) {
            landStartTime = now;
            landState = true;
            // The elapsed time above was measured from the previous landing, so it is set to zero
            // for the dip to begin in this same frame.
            landElapsedTime = 0.0f;
        }
    } else if (landState && landElapsedTime >= landTime) {
        // Leaving the ground arms the next dip only once the current one has run its time, so a
        // quick hop during a dip does not restart it.
        landState = false;
    }
    if (landElapsedTime < landTime) {
        // Down for the first half and back up for the second: with landTime 0.35 and landAmt 20
        // the value falls to about -3.5 and returns. Uneven frame times leave a small remainder,
        // which the reset below clears.
        landValue += (landElapsedTime < landTime * 0.5f ? -landAmt : landAmt) * dt;
    } else {
        landValue = 0.0f;
    }

    // 9. The dip handed to the weapon, half as much while aiming.
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    // At the bottom of the default dip this gives about -0.036 from the hip and -0.018 while
    // zoomed.
    gunDown = landValue / (zoomed ? 192.0f : 96.0f);
    if (IronsightsComponent) IronsightsComponent->jumpAmt = gunDown;
}

void CameraKick::reflect(engine::Registry<CameraKick>& r) {
    // The references that on_start looks up and the follow state (tempLerpPos, dampVel, targetPos)
    // are not registered, so scene data cannot set them through these fields.
    r.field("gun", &CameraKick::gun)
        .field("playerObj", &CameraKick::playerObj)
        .field("weaponObj", &CameraKick::weaponObj)
        .field("CameraYawAmt", &CameraKick::CameraYawAmt)
        .field("CameraPitchAmt", &CameraKick::CameraPitchAmt)
        .field("CameraRollAmt", &CameraKick::CameraRollAmt)
        .field("bobAngles", &CameraKick::bobAngles)
        .field("returnSpeed", &CameraKick::returnSpeed)
        .field("landState", &CameraKick::landState)
        .field("landStartTime", &CameraKick::landStartTime)
        .field("landElapsedTime", &CameraKick::landElapsedTime)
        .field("landTime", &CameraKick::landTime)
        .field("landAmt", &CameraKick::landAmt)
        .field("landValue", &CameraKick::landValue)
        .field("gunDown", &CameraKick::gunDown)
        .field("dampOriginX", &CameraKick::dampOriginX)
        .field("dampOriginY", &CameraKick::dampOriginY)
        .field("camSmoothSpeed", &CameraKick::camSmoothSpeed)
        .field("lerpSpeedAmt", &CameraKick::lerpSpeedAmt)
        .field("leanState", &CameraKick::leanState)
        .field("strafeRollAmt", &CameraKick::strafeRollAmt);
}
