/*
 * Turns the player's input, movement and weapon state into one aim decision each frame, and lets
 * that decision steer the zoom, the holder's pose, the kick-back, the bob and the sway. Sibling
 * components are collected in on_create, because on_start goes through player_ to find the camera
 * and the weapon holder. Only the eased base position is kept in position_; bob, sway and
 * kick-back are added when the holder is written, so they never feed back into the easing. The
 * kick-back and the bob phase carry over from frame to frame as well.
 */
#include "platform/kits/first_person/IronsightsComponent.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace engine {

void IronsightsComponent::on_create() {
    player_ = game_object().get<FPSPlayerComponent>();
    walker_ = game_object().get<FPSWalkerComponent>();
    input_ = game_object().get<InputComponent>();
}

// A camera or holder set in the scene wins; the player's are used only where the scene left them
// empty.
void IronsightsComponent::on_start() {
    if (player_) {
        if (!camera && player_->cameraObj) camera = player_->cameraObj->get<Camera>();
        weapons_ = player_->PlayerWeaponsComponent.get();
    }
    if (!weaponObj && weapons_) weaponObj = &weapons_->game_object();
    // Easing starts from where the holder was placed, so it doesn't jump on the first frame.
    if (weaponObj) position_ = weaponObj->transform().local_position();
}

void IronsightsComponent::on_update() {
    const float dt = world().time().delta_time();
    // With no time passed nothing is recomputed, so zoom, pose and the player's zoomed flag stay
    // as they were.
    if (dt <= 0.0f || !weaponObj) return;
    const FPSWeapon* weapon = weapons_ ? weapons_->CurrentWeaponBehaviorComponent.get() : nullptr;
    const bool sprinting = walker_ && walker_->sprintActive && walker_->moving;
    const bool switching = weapons_ && weapons_->switching;

    // aim can only be true with a weapon in hand; the unguarded weapon reads under aim further
    // down rely on that.
    const bool aim = input_ && input_->zoomHold && weapon && weapon->canZoom && !weapon->unarmed && !reloading &&
                     !switching && !sprinting;
    if (player_) player_->zoomed = aim;

    if (camera) {
        const float fov = aim ? weapon->zoomFOV : defaultFov;
        // Each frame closes a share of the gap: at 60 frames a second and fovSpeed 10 the share is
        // 1/6, so going from 70 towards 40 the first frame gives 65.
        camera->field_of_view = mathf::lerp(camera->field_of_view, fov, dt * fovSpeed);
    }

    Vector3 target;
    if (weapon) {
        if (sprinting) {
            target = {weapon->weaponSprintXPosition, weapon->weaponSprintYPosition, weapon->weaponSprintZPosition};
        } else if (aim) {
            target = {weapon->weaponZoomXPosition, weapon->weaponZoomYPosition, weapon->weaponZoomZPosition};
        } else {
            target = {weapon->weaponUnzoomXPosition, weapon->weaponUnzoomYPosition, weapon->weaponUnzoomZPosition};
        }
        // A new shot pushes the weapon back; a weapon just drawn starts from rest.
        if (weapon != last_weapon_) {
            last_weapon_ = weapon;
            // Taking over the drawn weapon's last shot time keeps an old shot of that weapon from
            // counting as a new one.
            last_shot_ = weapon->shootStartTime;
        } else if (weapon->shootStartTime != last_shot_) {
            last_shot_ = weapon->shootStartTime;
            // Shots are noticed by the changed start time, and a shot during recovery adds to the
            // push that is left.
            kick_back_ += aim ? weapon->kickBackAmtZoom : weapon->kickBackAmtUnzoom;
        }
    }
    // Lowering the target rather than the final position lets the drop and the return ease like
    // other moves.
    if (switching) target.y -= 0.25f;  // the weapon goes down out of view while the next comes up
    kick_back_ = mathf::lerp(kick_back_, 0.0f, dt * kickBackRecovery);

    // Walk bob and look sway, smaller while aiming.
    const bool walking = walker_ && walker_->moving && walker_->grounded;
    const float bob_x = weapon ? (sprinting ? weapon->sprintBobAmountX : weapon->walkBobAmountX) : 1.0f;
    const float bob_y = weapon ? (sprinting ? weapon->sprintBobAmountY : weapon->walkBobAmountY) : 1.0f;
    const float scale = aim ? 0.2f : 1.0f;
    // bobSpeed counts full cycles a second: 1.8 walking, 1.8 * 1.6 = 2.88 sprinting. The phase
    // holds while the player stands or is in the air, and fade removes the offset meanwhile.
    if (walking) bob_phase_ += dt * bobSpeed * (sprinting ? 1.6f : 1.0f) * 2.0f * mathf::pi;
    const float fade = walking ? 1.0f : 0.0f;
    // One cycle swings sideways once but dips twice, as the cosine's sign is dropped; with
    // positive amounts the weapon never bobs above its rest height.
    const Vector3 bob{std::sin(bob_phase_) * bobAmount * bob_x * scale * fade,
                      -std::fabs(std::cos(bob_phase_)) * bobAmount * bob_y * scale * fade, 0.0f};
    const float sway_scale = weapon ? (aim ? weapon->swayAmountZoomed : weapon->swayAmountUnzoomed) : 1.0f;
    // The minus signs make the weapon trail the look: lookX 10 with a sway amount of 1 gives
    // -0.015 when not aiming. While aiming, the 0.2 scale applies on top of the weapon's own
    // zoomed amount.
    const Vector3 sway =
        input_ ? Vector3{-input_->lookX, -input_->lookY, 0.0f} * (swayAmount * sway_scale * scale) : Vector3::zero();
    // Built from the scaled bob, so the camera's share also shrinks while aiming and is zero when
    // not walking.
    cameraBobAngles = {bob.y * 60.0f, 0.0f, bob.x * 40.0f};

    position_ = Vector3::lerp(position_, target, dt * positionSpeed);
    weaponObj->transform().set_local_position(position_ + bob + sway +
                                              Vector3{0.0f, climbMove * 0.25f + jumpAmt, kick_back_});
}

void IronsightsComponent::reflect(Registry<IronsightsComponent>& r) {
    r.field("weaponObj", &IronsightsComponent::weaponObj)
        .field("camera", &IronsightsComponent::camera)
        .field("defaultFov", &IronsightsComponent::defaultFov)
        .field("fovSpeed", &IronsightsComponent::fovSpeed)
        .field("positionSpeed", &IronsightsComponent::positionSpeed)
        .field("bobSpeed", &IronsightsComponent::bobSpeed)
        .field("bobAmount", &IronsightsComponent::bobAmount)
        .field("swayAmount", &IronsightsComponent::swayAmount)
        .field("kickBackRecovery", &IronsightsComponent::kickBackRecovery)
        .field("sprintStrafeRoll", &IronsightsComponent::sprintStrafeRoll)
        .field("walkStrafeRoll", &IronsightsComponent::walkStrafeRoll)
        .field("reloading", &IronsightsComponent::reloading)
        .field("climbMove", &IronsightsComponent::climbMove)
        .field("jumpAmt", &IronsightsComponent::jumpAmt)
        .field("cameraBobAngles", &IronsightsComponent::cameraBobAngles);
}

}  // namespace engine
