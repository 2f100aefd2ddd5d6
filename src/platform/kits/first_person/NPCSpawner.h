// Places NPC soldiers from a prefab: NPCCount of them, the first spawnDelay seconds after it starts
// (or after the player first walks into its trigger volume, with spawnOnStart off), one every
// spawnInterval seconds after that, at its spawn points in turn (its own place when it has none).
// Each soldier comes marked `spawned`, with the spawner's hunting, waypoint group and faction, and
// the spawner starts its spawn routine by the named message "SpawnNPC".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace engine {

class WaypointGroup;

class NPCSpawner : public Behaviour {
public:
    AssetRef<Prefab> NPCPrefab;
    std::vector<Ref<Transform>> spawnPoints;
    int32_t NPCCount = 1;
    float spawnDelay = 0.0f;
    float spawnInterval = 2.0f;
    /// Spawns from the start; off, it waits for the player (an object tagged "Player") in its trigger.
    bool spawnOnStart = true;
    /// What the soldiers it places do: hunt the player, or patrol this group from firstWaypoint.
    bool huntPlayer = false;
    Ref<WaypointGroup> waypointGroup;
    int32_t firstWaypoint = 1;
    bool walkOnPatrol = false;
    /// The soldiers' faction; 0 keeps the prefab's.
    int32_t factionNum = 0;
    /// The placed soldiers' name; the prefab's when empty.
    std::string NPCName;

    // State.
    int32_t NPCsSpawned = 0;
    std::vector<Ref<GameObject>> spawnedNPCs;

    void on_start() override;
    void on_trigger_enter(Collider& other) override;
    /// Places one soldier now (when any are left to place); answers it, or nullptr.
    GameObject* SpawnOne();

    static void reflect(Registry<NPCSpawner>& r);

private:
    Routine Spawning();
    bool started_ = false;
};

}  // namespace engine
