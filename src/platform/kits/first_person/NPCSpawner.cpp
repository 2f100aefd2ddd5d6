/*
 * Places soldiers from a timed routine, which either on_start or the player's entry into the
 * trigger sets going. Both routes set started_, and the trigger checks it, so walking in again
 * starts no second routine. The routine calls SpawnOne until NPCsSpawned reaches NPCCount; a
 * direct call to SpawnOne draws on the same count, so the total holds either way.
 */
#include "platform/kits/first_person/NPCSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/NPCBase.h"
#include "platform/kits/first_person/WaypointGroup.h"
#include "platform/physics/Collider.h"

namespace engine {
namespace {
const MessageName& SpawnMessage() {
    static const MessageName name("SpawnNPC");
    return name;
}
}  // namespace

void NPCSpawner::on_start() {
    if (spawnOnStart) {
        started_ = true;
        start_routine("Spawning", Spawning());
    }
}

void NPCSpawner::on_trigger_enter(Collider& other) {
    if (started_) return;
    GameObject& body = other.game_object();
    // The collider may belong to a child of the player's object, so a "Player" tag on the root
    // counts too.
    if (!body.compare_tag("Player") && !body.transform().root().game_object().compare_tag("Player")) return;
    started_ = true;
    log_info("NPC spawner {}: the player comes in", game_object().name());
    start_routine("Spawning", Spawning());
}

Routine NPCSpawner::Spawning() {
    if (spawnDelay > 0.0f) co_await wait_seconds(spawnDelay);
    while (NPCsSpawned < NPCCount) {
        SpawnOne();
        // Tested again so that no wait follows the last soldier: three soldiers at 2 seconds apart
        // take 4 seconds after the delay, not 6.
        if (NPCsSpawned < NPCCount) co_await wait_seconds(spawnInterval);
    }
}

GameObject* NPCSpawner::SpawnOne() {
    if (NPCsSpawned >= NPCCount) return nullptr;
    const Prefab* prefab = NPCPrefab.get();
    if (!prefab) {
        log_warning("{}.NPCPrefab: empty, so it places nobody", log_place());
        // Filling the count ends the loop in Spawning, so the warning is not repeated at every
        // interval.
        NPCsSpawned = NPCCount;
        return nullptr;
    }
    const Transform* point = nullptr;
    // With 3 points, the fifth soldier (NPCsSpawned is 4) gets index 4 % 3 = 1, the second point.
    // An empty entry falls back to the spawner's own place.
    if (!spawnPoints.empty()) point = spawnPoints[static_cast<size_t>(NPCsSpawned) % spawnPoints.size()].get();
    if (!point) point = &transform();
    GameObject* npc = nullptr;
    {
        // Every field set before the soldier is enabled: it must know it was spawned.
        World::CreationBatch batch(world());
        npc = instantiate(world(), *prefab, point->position(), point->rotation());
        // The count has not moved yet, so Spawning tries again after spawnInterval.
        if (!npc) return nullptr;
        if (!NPCName.empty()) npc->set_name(NPCName);
        if (auto* brain = npc->get<NPCBase>()) {
            brain->spawned = true;
            brain->huntPlayer = huntPlayer;
            brain->waypointGroup = waypointGroup;
            brain->firstWaypoint = firstWaypoint;
            brain->walkOnPatrol = walkOnPatrol;
            if (factionNum != 0) brain->factionNum = factionNum;
        }
    }
    ++NPCsSpawned;
    spawnedNPCs.emplace_back(*npc);
    log_info("NPC spawner {} places {}", game_object().name(), npc->name());
    // Sent after the batch's scope has closed, when the soldier's fields are already set.
    npc->send_message(SpawnMessage(), Required::yes);
    return npc;
}

void NPCSpawner::reflect(Registry<NPCSpawner>& r) {
    r.field("NPCPrefab", &NPCSpawner::NPCPrefab)
        .field("spawnPoints", &NPCSpawner::spawnPoints)
        .field("NPCCount", &NPCSpawner::NPCCount)
        .field("spawnDelay", &NPCSpawner::spawnDelay)
        .field("spawnInterval", &NPCSpawner::spawnInterval)
        .field("spawnOnStart", &NPCSpawner::spawnOnStart)
        .field("huntPlayer", &NPCSpawner::huntPlayer)
        .field("waypointGroup", &NPCSpawner::waypointGroup)
        .field("firstWaypoint", &NPCSpawner::firstWaypoint)
        .field("walkOnPatrol", &NPCSpawner::walkOnPatrol)
        .field("factionNum", &NPCSpawner::factionNum)
        .field("NPCName", &NPCSpawner::NPCName)
        .field("NPCsSpawned", &NPCSpawner::NPCsSpawned);
}

}  // namespace engine
