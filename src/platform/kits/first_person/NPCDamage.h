// The damage receiver of an NPC soldier: hit points and death as every shootable character's,
// and the soldier's temper. Every hit stamps attackedTime; the first hit that finds the hit
// points below 0.65 of what they were turns the NPC on its attacker (the player, whom it then
// counts as having attacked it, or the NPC that shot it). Friendly fire from an NPC of its own
// faction is ignored when the soldier says so.
#pragma once

#include "platform/kits/first_person/CharacterDamage.h"

namespace engine {

class NPCBase;

class NPCDamage : public CharacterDamage {
public:
    Ref<NPCBase> npc;

    void on_create() override;

    static void reflect(Registry<NPCDamage>& r);

protected:
    void OnHit(const DamageHit& hit) override;
    void Die(const DamageHit& hit) override;
};

}  // namespace engine
