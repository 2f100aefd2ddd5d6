/*
 * Keeps the list of NPCs and picks targets from it by a plain distance search over all entries.
 * FindClosestTarget returns nothing: it writes its choice into the asking NPC's target fields, and
 * leaves them untouched when nobody fits, so an earlier target stays. The player is not in the
 * list and is weighed separately, with a range of her own.
 */
#include "platform/kits/first_person/NPCRegistry.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/NPCBase.h"
#include "platform/physics/CharacterMover.h"

namespace engine {

void NPCRegistry::on_start() {
    // The first-person player may wait inactive until the view switches to her.
    if (!player) {
        const auto all = world().find_objects_of_type<FPSPlayerComponent>(true);
        if (!all.empty()) player = *all.front();
    }
}

void NPCRegistry::Register(NPCBase& npc) {
    // Destroyed NPCs read empty; drop them as new ones come.
    Npcs.erase(std::remove_if(Npcs.begin(), Npcs.end(), [](const Ref<NPCBase>& n) { return !n; }), Npcs.end());
    // An NPC that registers again is still listed only once.
    if (std::find(Npcs.begin(), Npcs.end(), Ref<NPCBase>(npc)) == Npcs.end()) Npcs.push_back(npc);
}

void NPCRegistry::FindClosestTarget(GameObject& npcObject, float distance, int32_t myFaction) {
    NPCBase* self = npcObject.get<NPCBase>();
    if (!self) return;
    const Vector3 from = npcObject.transform().position();
    NPCBase* best = nullptr;
    // Starting at the search distance makes it the limit: an NPC exactly that far away is not
    // taken, and of two equally near the one registered first wins.
    float bestDistance = distance;
    for (const Ref<NPCBase>& ref : Npcs) {
        NPCBase* other = ref.get();
        if (!other || other == self || !other->is_active_and_enabled()) continue;
        // Goes by the faction passed in, not by the one stored on the asking NPC.
        if (!NPCBase::hostile(myFaction, other->factionNum)) continue;
        const float d = Vector3::distance(from, other->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    // Faction 1 never picks the player here; NPCDamage turns such a soldier on her when she hurts
    // it enough.
    if (myFaction != 1 && player && player->is_active_and_enabled()) {
        const float d = Vector3::distance(from, player->transform().position());
        // The player is measured against playerDistance, not distance, and must be nearer than the
        // best NPC: with an NPC at 12 she is chosen at 10 but not at 15.
        if (d < playerDistance && (!best || d < bestDistance)) {
            const auto* walker = player->game_object().get<FPSWalkerComponent>();
            const float height = walker && walker->capsule ? walker->capsule->scaled_height() : 1.8f;
            self->target = player->transform();
            self->targetEyeHeight = 0.25f * height;
            self->TargetAIComponent = {};
            // Has to follow the target and eye height assignments, because target_aim_point reads
            // both.
            self->lastVisibleTargetPosition = self->target_aim_point();
            return;
        }
    }
    if (!best) return;
    self->target = best->transform();
    self->targetEyeHeight = best->eyeHeight;
    // Set for NPC targets only; the player's branch above clears it, which is how the two kinds
    // are told apart.
    self->TargetAIComponent = *best;
    self->lastVisibleTargetPosition = self->target_aim_point();
}

void NPCRegistry::reflect(Registry<NPCRegistry>& r) {
    r.field("playerDistance", &NPCRegistry::playerDistance).field("player", &NPCRegistry::player);
}

}  // namespace engine
