#include "platform/kits/third_person/ThirdPersonController.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace engine {

void ThirdPersonController::on_physics_step() {
    if (is_dead || lock_movement || !input_enabled) return;
    if (move_input == Vector3::zero()) return;
    transform().set_position(transform().position() + move_input * (walk_speed * world().time().delta_time()));
}

void ThirdPersonController::revive(float health) {
    current_health = health;
    is_dead = false;
    ragdolled = false;
    if (auto* animator = game_object().get<Animator>()) {
        animator->set_enabled(true);
        animator->rebind();
    }
    // Death hands the body to the ragdoll; standing again she is one solid body under gravity.
    if (auto* body_collider = game_object().get<Collider>()) {
        body_collider->is_trigger = false;
        body_collider->set_enabled(true);
    }
    if (auto* body = game_object().get<PhysicsBody>()) {
        body->is_kinematic = false;
        body->use_gravity = true;
    }
    // The melee fighter is game code the kit cannot name; it restarts itself on this message.
    game_object().send_message("OnRevive", Required::no);
}

void ThirdPersonController::reflect(Registry<ThirdPersonController>& r) {
    r.field("starting_health", &ThirdPersonController::starting_health)
        .field("current_health", &ThirdPersonController::current_health)
        .field("is_dead", &ThirdPersonController::is_dead)
        .field("ragdolled", &ThirdPersonController::ragdolled)
        .field("input_enabled", &ThirdPersonController::input_enabled)
        .field("lock_movement", &ThirdPersonController::lock_movement)
        .field("move_input", &ThirdPersonController::move_input)
        .field("walk_speed", &ThirdPersonController::walk_speed)
        .op("revive", &ThirdPersonController::revive)
        .op("take_health", &ThirdPersonController::take_health);
}

}  // namespace engine
