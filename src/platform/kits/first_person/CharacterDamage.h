// The damage receiver of a character the player can shoot (an NPC soldier, a paper target).
// ApplyDamage lowers its hit points and counts the hit; the first hit that leaves none kills it:
// a body it stands on is let go under gravity and pushed along the shot, and the object is
// removed removeBodyDelay seconds later (never with a negative delay).
//
// Characters with more to do (the soldiers turn on whoever hurt them) derive from this class and
// override Accepts (a hit it refuses does nothing at all), OnHit, which runs after the hit points
// have been lowered and before a death, and Die.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

/// One hit as the receiver sees it.
struct DamageHit {
    float damage = 0.0f;
    /// Direction of the shot (any length).
    Vector3 direction;
    Vector3 attackerPosition;
    /// The weapon or character that hit; may be empty.
    Ref<Transform> attacker;
    /// The hit came from the player.
    bool isPlayer = false;
};

class CharacterDamage : public Behaviour {
public:
    float hitPoints = 100.0f;
    /// Seconds from death to removal; negative keeps the body.
    float removeBodyDelay = 5.0f;
    /// Push given along the shot to a dead body (metres per second).
    float deathPush = 3.0f;

    // State.
    /// The hit points when the character was created.
    float initialHitPoints = 100.0f;
    bool dead = false;
    int32_t hitsTaken = 0;
    /// Game time of the last hit.
    float lastHitTime = -16.0f;

    /// One hit: `damage` hit points off, then OnHit, then Die when none are left.
    void ApplyDamage(float damage, const Vector3& direction, const Vector3& attackerPosition, Transform* attacker,
                     bool isPlayer);

    void on_create() override;

    static void reflect(Registry<CharacterDamage>& r);

protected:
    /// Whether the hit counts; asked before anything else.
    virtual bool Accepts(const DamageHit& hit) const { return true; }
    /// Every hit of a living character, its hit points already lowered.
    virtual void OnHit(const DamageHit& hit) {}
    /// The hit that left no hit points.
    virtual void Die(const DamageHit& hit);
};

}  // namespace engine
