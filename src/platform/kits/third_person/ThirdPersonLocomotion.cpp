// The heroine's locomotion: her move relative to the camera, turning, speeds, crouching, the
// air, the actions' own motion, and the animator's parameters.
#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/INeckSnapTarget.h"
#include "platform/kits/third_person/ThirdPersonCamera.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float gravity = -9.81f;
/// Held against the ground while she stands, so that she follows a slope down instead of
/// stepping off it into a fall.
constexpr float ground_stick = -2.0f;
/// Falling faster than this, she is in the air even though the ground is just below.
constexpr float falling_speed = -2.0f;

// The animator's parameters, by id.
constexpr int p_input_magnitude = Animator::string_to_hash("InputMagnitude");
constexpr int p_grounded = Animator::string_to_hash("IsGrounded");
constexpr int p_crouching = Animator::string_to_hash("IsCrouching");
constexpr int p_strafing = Animator::string_to_hash("IsStrafing");
constexpr int p_vertical = Animator::string_to_hash("VerticalVelocity");

Vector3 flat(const Vector3& v) { return Vector3{v.x, 0.0f, v.z}; }

}  // namespace

Vector3 ThirdPersonController::move_direction() {
    // Relative to the camera: its forward and right on the ground.
    Vector3 forward = Vector3::forward(), right = Vector3::right();
    if (tpCamera) {
        forward = flat(tpCamera->transform().forward()).normalized();
        right = flat(tpCamera->transform().right()).normalized();
        if (forward == Vector3::zero()) forward = flat(tpCamera->transform().up()).normalized();
    }
    // A camera trigger that swings the view keeps her going the way she went, in the camera's
    // directions from before the change, until the stick is let go.
    static const std::string no_request;
    const std::string& request = cameraRequest.changeCameraState ? cameraRequest.cameraState : no_request;
    const Vector2 stick = input_enabled ? input_.move : Vector2{};
    const bool held = stick.sqr_magnitude() >= 1e-6f;
    if (request != kept_request_) {
        if (cameraRequest.keepDirection && held) keeping_direction_ = true;
        kept_request_ = request;  // only on a change: no copy per step
    }
    if (!held) keeping_direction_ = false;
    if (!keeping_direction_) {
        kept_forward_ = forward;
        kept_right_ = right;
    }
    if (!held) {
        const Vector3 scripted = flat(move_input);
        return scripted.sqr_magnitude() > 1.0f ? scripted.normalized() : scripted;
    }
    return kept_forward_ * stick.y + kept_right_ * stick.x;
}

void ThirdPersonController::turn_toward(const Vector3& direction, float dt) {
    const Vector3 d = flat(direction);
    if (d.sqr_magnitude() < 1e-6f) return;
    const Quaternion wanted = Quaternion::look_rotation(d.normalized());
    transform().set_rotation(Quaternion::rotate_towards(transform().rotation(), wanted, turn_speed * dt));
}

void ThirdPersonController::set_capsule_height(float height) {
    if (!mover_) return;
    mover_->height = height;
    // The capsule keeps its feet where they are.
    mover_->center = Vector3{stand_center_.x, stand_center_.y - (stand_height_ - height) * 0.5f, stand_center_.z};
    // The new capsule takes part at once, or this step's move would push the old one out of the floor.
    if (PhysicsWorld* physics = world().system<PhysicsWorld>()) physics->sync_transforms();
}

bool ThirdPersonController::room_to_stand() const {
    if (!mover_ || mover_->height >= stand_height_) return true;
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics) return true;
    // A sphere of her width swept up from her crouched head to her standing head.
    const float r = mover_->scaled_radius() * 0.95f;
    const Vector3 c = mover_->capsule_center();
    const float top = c.y + mover_->scaled_height() * 0.5f - r;
    const float rise = (stand_height_ - mover_->height) * transform().lossy_scale().y;
    const auto hit = physics->sphere_cast(Vector3{c.x, top, c.z}, r, Vector3::up(), rise + 0.02f,
                                          ~(1 << game_object().layer()) & LayerMask::default_raycast_layers);
    return !hit;
}

void ThirdPersonController::update_crouch() {
    const Crouch& c = actionsController.Crouch;
    const bool was = is_crouching;
    if (c.use && can_act() && !lock_movement) {
        if (c.pressToCrouch) {
            if (input_.crouch.pressed) wants_crouch_ = !wants_crouch_;
        } else {
            wants_crouch_ = input_.crouch.held;
        }
    }
    if (!c.use) wants_crouch_ = false;
    if (wants_crouch_ || !is_grounded) {
        is_crouching = wants_crouch_ && is_grounded;
    } else if (is_crouching) {
        // She stands up only where there is room above her.
        if (room_to_stand()) {
            is_crouching = false;
            stand_refused_ = false;
        } else if (!stand_refused_) {
            stand_refused_ = true;
            log_info("{}: cannot stand up here", name());
        }
        // A press to stand that the ceiling refused is kept: she stands once she is out.
    }
    if (is_crouching != was) {
        if (action_ != Action::roll) set_capsule_height(is_crouching ? crouch_height : stand_height_);
        log_action("Crouch", is_crouching);
    }
}

void ThirdPersonController::move_by(const Vector3& motion) {
    if (mover_ && mover_->is_active_and_enabled()) {
        mover_->move(motion);
        is_grounded = mover_->is_grounded();
    } else {
        // Without a mover nothing is in the way and there is no ground to find: she keeps her
        // height (her physics body, when she has one, does the rest).
        if (motion.x != 0.0f || motion.z != 0.0f)
            transform().set_position(transform().position() + Vector3{motion.x, 0.0f, motion.z});
        is_grounded = true;
    }
}

void ThirdPersonController::locomotion(float dt) {
    const Sprint& sprint = actionsController.Sprint;
    const Vector3 wanted = lock_movement || attacking_ || is_blocking ? Vector3::zero() : move_direction();
    const float amount = std::min(wanted.magnitude(), 1.0f);
    const bool scripted = input_.move.sqr_magnitude() < 1e-6f && amount > 0.0f;

    // Speed: a half-way stick walks, a full one runs; sprint while the button is held, she moves
    // and stamina lasts.
    // A sprint that ran out of stamina stays over until the button is let go.
    if (!input_.sprint.held) sprint_exhausted_ = false;
    const bool sprinting = sprint.use && input_.sprint.held && !sprint_exhausted_ && amount > 0.1f && is_grounded &&
                           !is_crouching && !is_strafing && current_stamina > 0.0f && !scripted;
    float target = 0.0f;
    if (scripted) {
        target = walk_speed * amount;
    } else if (is_crouching) {
        target = crouch_speed * amount;
    } else if (is_strafing) {
        target = strafe_speed * amount;
    } else if (sprinting) {
        target = sprint_speed;
    } else {
        target = amount <= 0.5f ? walk_speed * amount / 0.5f
                                : walk_speed + (run_speed - walk_speed) * (amount - 0.5f) / 0.5f;
    }
    if (sprinting) {
        spend_stamina(sprint.staminaCost, sprint.recoveryDelay);
        if (current_stamina <= 0.0f) sprint_exhausted_ = true;
    }
    if (sprinting != is_sprinting) {
        is_sprinting = sprinting;
        log_action("Sprint", sprinting);
    }

    if (lock_movement) speed_ = 0.0f;  // frozen on the spot
    if (is_grounded) {
        speed_ = mathf::move_towards(speed_, target, acceleration * dt);
        const Vector3 dir = amount > 1e-3f ? wanted / std::max(wanted.magnitude(), 1e-6f) : flat(transform().forward());
        velocity_ = dir * speed_;
        if (is_strafing) {
            // Locked on, she faces the target (or the camera's way without one) and steps around it.
            Vector3 face = lock_target_ ? lock_target_->position() - transform().position()
                                        : (tpCamera ? tpCamera->transform().forward() : transform().forward());
            turn_toward(face, dt);
        } else if (amount > 1e-3f) {
            turn_toward(wanted, dt);
        }
    } else if (actionsController.Jump.jumpAirControl && amount > 1e-3f) {
        // Steering in the air, up to her air speed (or what she took off with, if more).
        const Vector3 air = flat(velocity_);
        const float top = std::max(air_speed, air.magnitude());
        Vector3 steered = air + wanted * (air_speed * 4.0f * dt);
        if (steered.magnitude() > top) steered = steered.normalized() * top;
        velocity_ = steered;
        turn_toward(wanted, dt);
    }

    // Up and down.
    const bool was_grounded = is_grounded;
    if (!use_gravity) {
        vertical_speed_ = 0.0f;
    } else if (is_grounded && vertical_speed_ <= 0.0f) {
        vertical_speed_ = ground_stick;
    } else {
        vertical_speed_ += gravity * dt;
    }
    move_by(Vector3{velocity_.x * dt, vertical_speed_ * dt, velocity_.z * dt});
    if (mover_ && mover_->is_active_and_enabled()) {
        // The wall she slid along took the rest of her speed.
        const Vector3 moved = flat(mover_->velocity());
        if (is_grounded && moved.sqr_magnitude() < velocity_.sqr_magnitude()) speed_ = moved.magnitude();
        if (has_flag(mover_->collision_flags(), MoverCollision::above) && vertical_speed_ > 0.0f)
            vertical_speed_ = 0.0f;
    }
    if (is_grounded && !was_grounded) {
        if (airborne_logged_) log_action("Jump", false);
        if (falling_logged_) log_action("Fall", false);
        airborne_logged_ = falling_logged_ = false;
        vertical_speed_ = ground_stick;
    }
    if (!is_grounded && was_grounded && vertical_speed_ <= 0.0f) {
        // Walked off an edge: she falls from here.
        vertical_speed_ = 0.0f;
    }
    // A drop that lasts (not a step down) is a fall.
    if (!is_grounded && !airborne_logged_ && !falling_logged_ && vertical_speed_ < falling_speed) {
        falling_logged_ = true;
        log_action("Fall", true);
    }
}

void ThirdPersonController::action_motion(float dt) {
    action_time_ += dt;
    const float t = std::min(action_time_ / action_length_, 1.0f);
    switch (action_) {
        case Action::roll: {
            // Fast through the middle of the roll, slowing as she comes up.
            const float pace = t < 0.75f ? 1.0f : 1.0f - (t - 0.75f) / 0.25f * 0.7f;
            velocity_ = action_direction_ * (roll_speed * pace);
            vertical_speed_ = is_grounded ? ground_stick : vertical_speed_ + gravity * dt;
            move_by(Vector3{velocity_.x * dt, vertical_speed_ * dt, velocity_.z * dt});
            break;
        }
        case Action::climb: {
            // Up the ledge first, then onto it.
            const float up = mathf::clamp01((t - 0.05f) / 0.55f);
            const float over = mathf::clamp01((t - 0.45f) / 0.4f);
            const Vector3 p{mathf::lerp(action_from_.x, action_to_.x, over),
                            mathf::lerp(action_from_.y, action_to_.y, up * up * (3.0f - 2.0f * up)),
                            mathf::lerp(action_from_.z, action_to_.z, over)};
            transform().set_position(p);
            velocity_ = Vector3::zero();
            vertical_speed_ = 0.0f;
            break;
        }
        case Action::jump_over: {
            // Across in an arc that clears the obstacle.
            const float s = mathf::clamp01((t - 0.1f) / 0.75f);
            Vector3 p = Vector3::lerp(action_from_, action_to_, s);
            p.y += std::sin(s * mathf::pi) * 0.6f;
            transform().set_position(p);
            velocity_ = Vector3::zero();
            vertical_speed_ = 0.0f;
            break;
        }
        case Action::snap_neck: {
            // The snap lands between 0.1 and 0.3 of the state; every frame of that window calls the
            // guard, which counts the first call only.
            const AnimatorStateInfo* state = animator_ ? &animator_->get_current_state_info(0) : nullptr;
            const bool in_state = state && state->is_name("Action.SnapNeck");
            const float nt = in_state ? state->normalized_time : t;
            if (nt > 0.1f && nt < 0.3f) {
                use_gravity = false;
                if (mover_) mover_->is_trigger = true;
                if (neck_snap_target_)
                    if (auto* guard = neck_snap_target_->get<INeckSnapTarget>()) guard->TakeDamageNeck();
            }
            velocity_ = Vector3::zero();
            break;
        }
        case Action::hit_reaction:
        case Action::recoil:
            velocity_ = velocity_ * std::max(0.0f, 1.0f - 8.0f * dt);
            vertical_speed_ = is_grounded ? ground_stick : vertical_speed_ + gravity * dt;
            move_by(Vector3{velocity_.x * dt, vertical_speed_ * dt, velocity_.z * dt});
            break;
        case Action::none:
            break;
    }
    if (action_time_ >= action_length_) {
        if (action_ == Action::climb || action_ == Action::jump_over) {
            transform().set_position(action_to_);
            is_grounded = true;
        }
        finish_action();
    }
}

void ThirdPersonController::update_animator(float dt) {
    Animator* a = animator_.get();
    if (!a || !a->is_active_and_enabled()) return;
    // 0.5 walks, 1 runs, 1.5 sprints: the locomotion blend's thresholds.
    const float speed = flat(velocity_).magnitude();
    float m = 0.0f;
    if (is_crouching || is_strafing) {
        const float top = is_crouching ? crouch_speed : strafe_speed;
        m = top > 0.0f ? 0.5f * std::min(speed / top, 1.0f) : 0.0f;
    } else if (speed <= walk_speed) {
        m = walk_speed > 0.0f ? 0.5f * speed / walk_speed : 0.0f;
    } else if (speed <= run_speed) {
        m = 0.5f + 0.5f * (speed - walk_speed) / std::max(run_speed - walk_speed, 1e-3f);
    } else {
        m = 1.0f + 0.5f * std::min((speed - run_speed) / std::max(sprint_speed - run_speed, 1e-3f), 1.0f);
    }
    if (action_ == Action::roll) m = 0.0f;
    if (a->has_parameter(p_input_magnitude)) a->set_float(p_input_magnitude, m, 0.08f, dt);
    if (a->has_parameter(p_grounded)) a->set_bool(p_grounded, is_grounded);
    if (a->has_parameter(p_crouching)) a->set_bool(p_crouching, is_crouching);
    if (a->has_parameter(p_strafing)) a->set_bool(p_strafing, is_strafing);
    if (a->has_parameter(p_vertical)) a->set_float(p_vertical, vertical_speed_);
}

}  // namespace engine
