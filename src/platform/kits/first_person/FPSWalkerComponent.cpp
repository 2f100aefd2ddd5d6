/*
 * Turns the input component's values into one capsule move per physics step and publishes the
 * resulting state. Each step settles crouching and sprinting first, then the horizontal wish and
 * the vertical speed, moves the capsule once, and only then reads back whether it stands on the
 * ground. Decisions made before the move therefore use grounded from the previous step. Vertical
 * speed, the top of the fall and the sprint wind-down time carry over between steps.
 */
#include "platform/kits/first_person/FPSWalkerComponent.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void FPSWalkerComponent::on_create() {
    input_ = game_object().get<InputComponent>();
    player_ = game_object().get<FPSPlayerComponent>();
    // A capsule already set is kept. If none is found, the warning is the only sign:
    // on_physics_step then returns at once.
    if (!capsule) capsule = game_object().get<CharacterMover>();
    if (!capsule) log_warning("{}: no CharacterMover on the player; it cannot move", log_place());
    if (capsule) capsule->height = standingHeight;
    midPos = standingCamHeight;
}

void FPSWalkerComponent::on_start() {
    // A player without a parent leaves mainObj as it was.
    if (Transform* parent = transform().parent()) mainObj = &parent->game_object();
}

void FPSWalkerComponent::on_physics_step() {
    if (!input_ || !capsule) return;
    const float dt = world().time().delta_time();
    const float now = world().time().time();
    // No time passes in such a step, so the state stays as it is.
    if (dt <= 0.0f) return;

    inputX = input_->moveX;
    inputY = input_->moveY;
    // Input up to 0.1 on both axes counts as standing still for this flag, though it still feeds
    // the motion below.
    moving = std::fabs(inputX) > 0.1f || std::fabs(inputY) > 0.1f;
    const bool zoomed = player_ && player_->zoomed;

    if (input_->crouchPress && grounded) Crouch(!crouched);

    // Sprinting: forward only, standing, on the ground; aiming or letting go winds it down.
    const bool wants_sprint = input_->sprintHold && inputY > 0.1f && !crouched && !zoomed;
    // Starts the wind-down only on the step where a running sprint is no longer wanted. A release
    // at 10.0 s with 0.25 s keeps cancelSprint true until 10.25 s. Leaving the ground with the
    // button still held ends sprintActive without starting it.
    if (was_sprinting_ && !wants_sprint) cancel_until_ = now + cancelSprintTime;
    sprintActive = wants_sprint && grounded;
    cancelSprint = now < cancel_until_ && !sprintActive;
    canRun = sprintActive && moving;
    was_sprinting_ = sprintActive;

    float speed = crouched ? crouchSpeed : (sprintActive ? sprintSpeed : walkSpeed);
    if (zoomed) speed *= zoomSpeedFactor;
    Vector3 forward = transform().forward();
    // Flattening and renormalising keeps a tilted forward axis from lifting the player or
    // shortening the stride.
    forward.y = 0.0f;
    forward = forward.normalized();
    const Vector3 right = Vector3::cross(Vector3::up(), forward);
    Vector3 wish = right * inputX + forward * inputY;
    // Full input on both axes has length 1.41 and is cut to 1, so diagonals are no faster. Shorter
    // input is kept, so a half-pushed stick walks slower.
    if (wish.sqr_magnitude() > 1.0f) wish = wish.normalized();

    if (grounded && input_->jumpPress && !crouched) {
        vertical_speed_ = jumpSpeed;
        jumping = true;
    }
    // Gravity acts in the jump step as well: with a step of 0.02 s, 4.5 becomes 4.2 and the
    // capsule rises 0.084 m.
    vertical_speed_ -= gravity * dt;
    const Vector3 motion = wish * (speed * dt) + Vector3::up() * (vertical_speed_ * dt);
    capsule->move(motion);
    // Saved before the overwrite, so the step that leaves the ground can be recognised below.
    const bool was_grounded = grounded;
    grounded = capsule->is_grounded();
    if (grounded) {
        if (vertical_speed_ < 0.0f) vertical_speed_ = -1.0f;  // keeps the capsule pressed to slopes and steps
        // The mover may still report ground in the step of take-off; jumping survives that because
        // the speed is upward.
        jumping = jumping && vertical_speed_ > 0.0f;
        fallingDistance = 0.0f;
    } else {
        // Restarts the peak for this fall, or a higher place visited earlier would count. With a
        // peak at 1.6 and the player now at 0.6, fallingDistance is 1.0.
        if (was_grounded) fall_top_ = transform().position().y;
        fall_top_ = std::max(fall_top_, transform().position().y);
        fallingDistance = fall_top_ - transform().position().y;
    }
    // A ceiling ends the rise at once; otherwise the capsule would hang there until gravity used
    // up the speed.
    if (has_flag(capsule->collision_flags(), MoverCollision::above) && vertical_speed_ > 0.0f) vertical_speed_ = 0.0f;
    // Eases back at 2 m/s: from 0.5 to 0.7 takes 0.1 s.
    midPos = mathf::move_towards(midPos, standingCamHeight, dt * 2.0f);
}

// Resizes the capsule and shifts its centre by half the height difference, which keeps the feet in
// place. From 1.8 to 1.1 the centre drops 0.35, and the feet go from 0.9 to 0.55 below it.
void FPSWalkerComponent::Crouch(bool down) {
    const float drop = (standingHeight - crouchingHeight) * 0.5f;
    if (!down) {
        // Standing up needs the room the capsule grows into.
        if (PhysicsWorld* physics = world().system<PhysicsWorld>()) {
            // Centre of the capsule's upper cap while crouched. The cast covers the full height
            // difference, 0.7 with the defaults, and its slightly smaller radius keeps it from
            // catching on walls alongside. A hit returns before anything has changed, so the
            // player stays crouched.
            const Vector3 top = transform().position() + Vector3::up() * (crouchingHeight * 0.5f - capsule->radius);
            if (physics->sphere_cast(top, capsule->radius * 0.9f, Vector3::up(), drop * 2.0f)) return;
        }
    }
    crouched = down;
    capsule->height = down ? crouchingHeight : standingHeight;
    transform().set_position(transform().position() + Vector3::up() * (down ? -drop : drop));
    // The new capsule takes part at once, or this step's move would push the old one out of the floor.
    if (PhysicsWorld* physics = world().system<PhysicsWorld>()) physics->sync_transforms();
    playerHeightMod = down ? 0.5f : 0.0f;
}

// Covers settings and state alike. Some state, such as canRun, moving and midPos, is left out and
// can be reached only through the C++ members.
void FPSWalkerComponent::reflect(Registry<FPSWalkerComponent>& r) {
    r.field("walkSpeed", &FPSWalkerComponent::walkSpeed)
        .field("sprintSpeed", &FPSWalkerComponent::sprintSpeed)
        .field("crouchSpeed", &FPSWalkerComponent::crouchSpeed)
        .field("zoomSpeedFactor", &FPSWalkerComponent::zoomSpeedFactor)
        .field("jumpSpeed", &FPSWalkerComponent::jumpSpeed)
        .field("gravity", &FPSWalkerComponent::gravity)
        .field("standingHeight", &FPSWalkerComponent::standingHeight)
        .field("crouchingHeight", &FPSWalkerComponent::crouchingHeight)
        .field("standingCamHeight", &FPSWalkerComponent::standingCamHeight)
        .field("cancelSprintTime", &FPSWalkerComponent::cancelSprintTime)
        .field("leanObj", &FPSWalkerComponent::leanObj)
        .field("leanCol", &FPSWalkerComponent::leanCol)
        .field("inputX", &FPSWalkerComponent::inputX)
        .field("inputY", &FPSWalkerComponent::inputY)
        .field("crouched", &FPSWalkerComponent::crouched)
        .field("prone", &FPSWalkerComponent::prone)
        .field("holdingBreath", &FPSWalkerComponent::holdingBreath)
        .field("lowerGunForSwim", &FPSWalkerComponent::lowerGunForSwim)
        .field("lowerGunForClimb", &FPSWalkerComponent::lowerGunForClimb)
        .field("hideWeapon", &FPSWalkerComponent::hideWeapon)
        .field("sprintActive", &FPSWalkerComponent::sprintActive)
        .field("grounded", &FPSWalkerComponent::grounded)
        .field("jumping", &FPSWalkerComponent::jumping)
        .field("fallingDistance", &FPSWalkerComponent::fallingDistance)
        .field("leanPos", &FPSWalkerComponent::leanPos)
        .field("leanAmt", &FPSWalkerComponent::leanAmt)
        .field("mainObj", &FPSWalkerComponent::mainObj)
        .field("capsule", &FPSWalkerComponent::capsule);
}

}  // namespace engine
