// What the shooter kit knows of an NPC soldier. The game's soldier brain derives from this class:
// the NPC registry picks its targets through these fields, the damage receiver turns it on an
// attacker, and the attack component fires at its target from its eye. The kit never sees the
// rest of the soldier.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

class NPCBase : public Behaviour {
public:
    /// 1 turns on the player only once the player has hurt it; 2 and 3 are hostile to the player.
    int32_t factionNum = 1;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float attackedTime = 0.0f;
    /// Height of the eye above the position along the NPC's up axis.
    float eyeHeight = 0.4f;
    /// The current target: the player, the player's lean object or another NPC; empty when none.
    Ref<Transform> target;
    /// Height of the aim point above the target's position along its up axis.
    float targetEyeHeight = 0.0f;
    /// Set when the target is another NPC.
    Ref<NPCBase> TargetAIComponent;
    Vector3 lastVisibleTargetPosition;
    /// The NPC has turned on an attacker once.
    bool damaged = false;
    bool damagedState = false;

    Vector3 eye_position() const;
    /// The aim point of the current target (its position when there is none).
    Vector3 target_aim_point() const;
    /// Factions 1, 2 and 3 are each hostile to the other two.
    static bool hostile(int32_t a, int32_t b) { return a != b && a >= 1 && a <= 3 && b >= 1 && b <= 3; }

    static void reflect(Registry<NPCBase>& r);
};

}  // namespace engine
