/*
 * Keeps a health count for a figure and takes its main body and capsule out of the physics while
 * it is a ragdoll. Damage can ask for the ragdoll by message; the switching methods are registered
 * as ops, to be called by name. Leaving takes two steps: RagdollGettingUp restores the body and
 * capsule, and `ragdolled_` stays true until ResetRagdoll.
 */
#include "player/RagdollStandalone.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace {
const engine::MessageName kActivateRagdoll("ActivateRagdoll");
}

void RagdollStandalone::on_start() {
    currentHealth_ = startHealth;
    // Its bones and the kit's ragdoll bodies move in the same steps.
    if (auto* animator = game_object().get_in_children<engine::Animator>(true))
        animator->update_mode = engine::AnimatorUpdateMode::animate_physics;
    // References from scene data win; the search only fills gaps. Either may still be null, so
    // later uses test again.
    if (!_rigidbody) _rigidbody = game_object().get<engine::PhysicsBody>();
    if (!_capsuleCollider) _capsuleCollider = game_object().get<engine::CapsuleCollider>();
}

void RagdollStandalone::TakeDamage(const engine::Damage& damage) {
    // The count may pass below zero: 10 less a hit of 15 is -5. The ragdoll depends on the
    // record's flag, not on this number.
    currentHealth_ -= static_cast<float>(damage.value);
    if (damage.activeRagdoll) game_object().send_message(kActivateRagdoll, engine::Required::no);
}

void RagdollStandalone::EnableRagdoll() {
    ragdolled_ = true;
    if (_capsuleCollider) _capsuleCollider->set_enabled(false);
    if (_rigidbody) {
        // Kinematic and without gravity, the main body neither falls nor is pushed while the bones
        // move by themselves.
        _rigidbody->is_kinematic = true;
        _rigidbody->use_gravity = false;
    }
}

void RagdollStandalone::RagdollGettingUp() {
    if (_rigidbody) {
        _rigidbody->use_gravity = true;
        _rigidbody->is_kinematic = false;
    }
    if (_capsuleCollider) _capsuleCollider->set_enabled(true);
}

void RagdollStandalone::ResetRagdoll() { ragdolled_ = false; }

void RagdollStandalone::reflect(engine::Registry<RagdollStandalone>& r) {
    r.field("startHealth", &RagdollStandalone::startHealth)
        .field("currentHealth", &RagdollStandalone::currentHealth_)
        .field("ragdolled", &RagdollStandalone::ragdolled_)
        .field("_rigidbody", &RagdollStandalone::_rigidbody)
        .field("_capsuleCollider", &RagdollStandalone::_capsuleCollider)
        .op("TakeDamage", &RagdollStandalone::TakeDamage)
        .op("EnableRagdoll", &RagdollStandalone::EnableRagdoll)
        .op("RagdollGettingUp", &RagdollStandalone::RagdollGettingUp)
        .op("ResetRagdoll", &RagdollStandalone::ResetRagdoll);
}
