#include "platform/kits/first_person/NPCDamage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/NPCBase.h"
#include "platform/physics/CharacterMover.h"

namespace engine {

void NPCDamage::on_create() {
    CharacterDamage::on_create();
    if (!npc) npc = game_object().get<NPCBase>();
}

void NPCDamage::OnHit(const DamageHit& hit) {
    NPCBase* self = npc.get();
    if (!self) return;
    self->attackedTime = world().time().time();
    log_info("soldier {} is hit for {:g}: {:g} hit points left", game_object().name(), hit.damage, hitPoints);
    if (self->damaged || hitPoints >= 0.65f * initialHitPoints) return;
    self->damaged = true;
    if (hit.isPlayer) {
        if (auto* player = world().find_object_of_type<FPSPlayerComponent>()) {
            const auto* walker = player->game_object().get<FPSWalkerComponent>();
            self->target = player->transform();
            self->targetEyeHeight = 0.25f * (walker && walker->capsule ? walker->capsule->scaled_height() : 1.8f);
            self->TargetAIComponent = {};
            self->playerAttacked = true;
            log_info("soldier {} turns on the player", game_object().name());
        }
    } else if (Transform* attacker = hit.attacker.get()) {
        if (auto* other = attacker->game_object().get_in_parent<NPCBase>()) {
            self->target = other->transform();
            self->targetEyeHeight = other->eyeHeight;
            self->TargetAIComponent = *other;
        }
    }
}

void NPCDamage::Die(const DamageHit& hit) {
    log_info("soldier {} dies", game_object().name());
    CharacterDamage::Die(hit);
}

void NPCDamage::reflect(Registry<NPCDamage>& r) { r.base<CharacterDamage>().field("npc", &NPCDamage::npc); }

}  // namespace engine
