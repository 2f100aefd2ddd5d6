// The kit's character interface: what a character that the kit's ragdoll, lock-on and health
// bars work with answers. The heroine's controller is one; a ragdoll dummy (a character without
// the full controller) is another. Components implement it beside their engine base class:
//
//     class RagdollStandalone : public engine::Behaviour, public engine::ICharacter { ... };
//
// and others find it with game_object().get_in_parent<engine::ICharacter>().
#pragma once

namespace engine {

class ICharacter {
public:
    virtual ~ICharacter() = default;

    virtual float startingHealth() const = 0;
    virtual float currentHealth() const = 0;
    virtual void set_currentHealth(float health) = 0;
    /// The kit's ragdoll has the body.
    virtual bool ragdolled() const = 0;
    virtual void set_ragdolled(bool ragdolled) = 0;

    // The three steps of the kit's ragdoll (Ragdoll.h): the body goes limp, the body stands
    // again, the ragdoll is over.
    virtual void EnableRagdoll() = 0;
    virtual void RagdollGettingUp() = 0;
    virtual void ResetRagdoll() = 0;

    /// Lock-on and hit volumes leave dead characters alone.
    bool is_alive() const { return currentHealth() > 0.0f; }
};

}  // namespace engine
