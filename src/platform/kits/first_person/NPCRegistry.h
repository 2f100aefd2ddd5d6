// The scene's list of NPC soldiers (on the object named "NPC Manager"), and the search for the
// nearest hostile one: each NPC adds itself before its first frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class FPSPlayerComponent;
class NPCBase;

class NPCRegistry : public Behaviour {
public:
    std::vector<Ref<NPCBase>> Npcs;
    /// How near the player must be for an NPC of faction 2 or 3 to pick her.
    float playerDistance = 30.0f;
    /// The first-person player; the scene's one (active or not) when scene data leaves it empty.
    Ref<FPSPlayerComponent> player;

    void on_start() override;
    void Register(NPCBase& npc);
    /// Sets `npc`'s target to the nearest active NPC of a hostile faction within `distance`; for
    /// factions other than 1 the player instead when she is nearer than that NPC (or there is
    /// none) and within playerDistance. Leaves the target as it is when it finds nobody.
    void FindClosestTarget(GameObject& npc, float distance, int32_t myFaction);

    static void reflect(Registry<NPCRegistry>& r);
};

}  // namespace engine
