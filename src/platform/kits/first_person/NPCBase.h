// What the shooter kit knows of an NPC soldier. The game's soldier brain derives from this class:
// the NPC registry picks its targets through these fields, the damage receiver turns it on an
// attacker, the attack component fires at its target from its eye, and the NPC spawner sets up
// the soldiers it places (spawned, hunting or patrolling a waypoint group). The kit never sees
// the rest of the soldier.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

class WaypointGroup;

class NPCBase : public Behaviour {
public:
    /// Placed by an NPC spawner, which starts its spawn routine (the soldier does not start it
    /// itself when enabled); it walks from the first patrol waypoint it reaches on.
    bool spawned = false;
    /// 1 turns on the player only once the player has hurt it; 2 and 3 are hostile to the player.
    int32_t factionNum = 1;
    /// Hits by an NPC of its own faction do it no harm.
    bool ignoreFriendlyFire = false;
    /// The player has hurt it enough to turn it on her.
    bool playerAttacked = false;
    /// Game time of the latest hit.
    float attackedTime = 0.0f;
    /// Hunts the player from its spawn on.
    bool huntPlayer = false;
    /// Patrols at walking speed (else running).
    bool walkOnPatrol = true;
    /// The waypoints it patrols, and the 1-based number of the first one it heads for.
    Ref<WaypointGroup> waypointGroup;
    int32_t firstWaypoint = 1;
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
