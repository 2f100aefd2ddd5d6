// The scene's list of NPC soldiers (on the object named "NPC Manager"), and the search for the
// nearest hostile one: each NPC adds itself before its first frame.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class FPSPlayerComponent;
class NPCBase;

class NPCRegistry : public Behaviour {
public:
    std::vector<Ref<NPCBase>> Npcs;
    /// How near the player must be for an NPC of faction 2 or 3 to pick her instead.
    float playerDistance = 30.0f;
    Ref<FPSPlayerComponent> player;

    void on_create() override;
    void Register(NPCBase& npc);
    /// Sets `npc`'s target to the nearest active NPC of a hostile faction within `distance`, or,
    /// for factions other than 1, the player when she is nearer and within playerDistance.
    /// Leaves the target as it is when it finds nobody.
    void FindClosestTarget(GameObject& npc, float distance, int32_t myFaction);

    static void reflect(Registry<NPCRegistry>& r);
};

}  // namespace engine
