// The damage receiver of an NPC soldier: hit points and death as every shootable character's, and
// the soldier's temper. Every hit stamps attackedTime; the first hit that finds the hit points below
// 0.65 of what they were turns the NPC on its attacker (the player, whom it then counts as having
// attacked it, or the NPC that shot it). With ignoreFriendlyFire, shots of an NPC of its own faction
// do nothing.
//
// Its animator hears of it: the trigger "Hit" at every hit it lives through, and at death the int
// "DeathType" (one of deathTypes, drawn at random) and the bool "Dead" (parameters the controller
// lacks are left alone). At death the soldier's agent stops and its own capsule stops taking shots
// and blocking sight.
#pragma once

#include <cstdint>

#include "platform/kits/first_person/CharacterDamage.h"

namespace engine {

class NPCBase;

class NPCDamage : public CharacterDamage {
public:
    Ref<NPCBase> npc;
    /// How many death animations the soldier's controller has ("DeathType" 0 .. deathTypes - 1).
    int32_t deathTypes = 3;

    void on_create() override;

    static void reflect(Registry<NPCDamage>& r);

protected:
    bool Accepts(const DamageHit& hit) const override;
    void OnHit(const DamageHit& hit) override;
    void Die(const DamageHit& hit) override;

private:
    /// The NPC whose shot this is (none for the player's).
    NPCBase* Shooter(const DamageHit& hit) const;
};

}  // namespace engine
