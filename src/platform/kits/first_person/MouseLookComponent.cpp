/*
 * Keeps two sets of angles: targets that input and recoil move at once, and the rotationX /
 * rotationY that follow them and are written to the transforms. Each update first tells the
 * pointer lock whether to hold the mouse, then adds input and recoil to the targets, limits the
 * pitch, smooths and turns both objects. Enabling takes the yaw from the player's body, so the
 * body must be turned before this component is enabled.
 */
#include "platform/kits/first_person/MouseLookComponent.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/math/Mathf.h"

namespace engine {

void MouseLookComponent::on_create() {
    pointer_.bind(world());
    if (playerObj) {
        player_ = playerObj->get<FPSPlayerComponent>();
        input_ = playerObj->get<InputComponent>();
    }
}

void MouseLookComponent::on_enable() {
    // Whoever brought the player in (a view switch) turned its body: the view starts there.
    if (playerObj) rotationX = target_x_ = playerObj->transform().euler_angles().y;
    // Leftover smoothing speed would carry the view past its new start. The pitch is kept from
    // before.
    velocity_x_ = velocity_y_ = 0.0f;
}

void MouseLookComponent::on_disable() { pointer_.release(); }

void MouseLookComponent::on_update() {
    const bool looking = !(player_ && player_->dead);
    // Comes before the early return, so that the pointer lock also hears of a pause, when the time
    // scale is zero.
    pointer_.update(looking && world().time().time_scale() > 0.0f);
    const float dt = world().time().delta_time();
    if (dt <= 0.0f) return;
    float sensitivity = 1.0f;
    if (player_ && player_->zoomed && player_->PlayerWeaponsComponent)
        if (const FPSWeapon* w = player_->PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get())
            sensitivity = w->zoomSensitivity;
    if (input_ && looking) {
        target_x_ += input_->lookX * sensitivityX * sensitivity;
        target_y_ += input_->lookY * sensitivityY * sensitivity;
    }
    // View climb: a share of what is left each frame.
    const float take = std::min(1.0f, dt * recoilSpeed);
    // What leaves recoilX / recoilY goes into the targets, so the climb stays. With recoilSpeed 10
    // at 60 frames a second, 3 degrees give 0.5 now and leave 2.5; the cap at 1 keeps a long frame
    // from overshooting.
    const float climb_x = recoilX * take, climb_y = recoilY * take;
    recoilX -= climb_x;
    recoilY -= climb_y;
    target_x_ += climb_x;
    // Limiting the target rather than the smoothed angle stops input from piling up beyond the
    // limit, so looking back responds at once.
    target_y_ = std::clamp(target_y_ + climb_y, minimumY, maximumY);

    if (smoothTime > 0.0f) {
        // The yaw target is never wrapped: turning 20 degrees on from 350 gives 370, and plain
        // smoothing takes the short way.
        rotationX = mathf::smooth_damp(rotationX, target_x_, velocity_x_, smoothTime, mathf::infinity, dt);
        rotationY = mathf::smooth_damp(rotationY, target_y_, velocity_y_, smoothTime, mathf::infinity, dt);
    } else {
        rotationX = target_x_;
        rotationY = target_y_;
    }
    // Pitch is kept up-positive and negated for the rotation; the body gets the yaw alone and
    // stays upright.
    transform().set_rotation(Quaternion::euler(-rotationY, rotationX, 0.0f));
    if (playerObj) playerObj->transform().set_rotation(Quaternion::euler(0.0f, rotationX, 0.0f));
}

void MouseLookComponent::reflect(Registry<MouseLookComponent>& r) {
    r.field("playerObj", &MouseLookComponent::playerObj)
        .field("sensitivityX", &MouseLookComponent::sensitivityX)
        .field("sensitivityY", &MouseLookComponent::sensitivityY)
        .field("smoothTime", &MouseLookComponent::smoothTime)
        .field("minimumY", &MouseLookComponent::minimumY)
        .field("maximumY", &MouseLookComponent::maximumY)
        .field("recoilSpeed", &MouseLookComponent::recoilSpeed)
        .field("recoilX", &MouseLookComponent::recoilX)
        .field("recoilY", &MouseLookComponent::recoilY)
        .field("rotationX", &MouseLookComponent::rotationX)
        .field("rotationY", &MouseLookComponent::rotationY);
}

}  // namespace engine
