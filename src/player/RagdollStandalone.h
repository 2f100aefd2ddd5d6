// A character without the full controller (a training dummy, a simple bystander) that takes melee
// blows and falls as a ragdoll: it answers the controller kit's character interface, so that the
// kit's ragdoll on the same object (Ragdoll) can drive it, and the "TakeDamage" message of the
// melee equipment. Its health may go below zero; nothing else happens there.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/kits/third_person/ICharacter.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"

class RagdollStandalone : public engine::Behaviour, public engine::ICharacter {
public:
    float startHealth = 100.0f;
    engine::Ref<engine::PhysicsBody> _rigidbody;
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;

    // The properties: startingHealth reads startHealth; currentHealth and ragdolled read and write.
    float startingHealth() const override { return startHealth; }
    float currentHealth() const override { return currentHealth_; }
    void set_currentHealth(float health) override { currentHealth_ = health; }
    bool ragdolled() const override { return ragdolled_; }
    void set_ragdolled(bool value) override { ragdolled_ = value; }

    /// Lowers health by the blow; a blow with activeRagdoll sends "ActivateRagdoll" to this object.
    void TakeDamage(const engine::Damage& damage);
    /// The kit's ragdoll takes the body: the capsule goes, the body holds still off gravity.
    void EnableRagdoll() override;
    /// Standing again: the body under gravity and dynamic, the capsule back.
    void RagdollGettingUp() override;
    void ResetRagdoll() override;

    void on_start() override;

    static void reflect(engine::Registry<RagdollStandalone>& r);

private:
    float currentHealth_ = 0.0f;
    bool ragdolled_ = false;
};
