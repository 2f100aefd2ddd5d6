/*
 * Adds a soldier's behaviour to the shared damage receiver by overriding its checks and reactions:
 * which hits count, what a hit does to the soldier's target, and what death switches off. Shooter
 * traces a hit back to an NPC and serves both the friendly-fire check and the choice of a new
 * target. The outcome is written into the NPCBase fields, where NPCAttack and others read it.
 */
#include "platform/kits/first_person/NPCDamage.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/NPCBase.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"

namespace engine {
namespace {
// Hashes of parameter names; they must match the names in the animator controller, or the
// has_parameter checks skip them.
constexpr int kHit = animator_name_hash("Hit");
constexpr int kDead = animator_name_hash("Dead");
constexpr int kDeathType = animator_name_hash("DeathType");
// Below this share of its first hit points the soldier turns on whoever hurt it.
constexpr float kTurnShare = 0.65f;
}  // namespace

void NPCDamage::on_create() {
    CharacterDamage::on_create();
    if (!npc) npc = game_object().get<NPCBase>();
}

// Gives null for the player's hits, for an attacker that is gone and for one that is no NPC. The
// parent search lets the attacker be a child object of the soldier.
NPCBase* NPCDamage::Shooter(const DamageHit& hit) const {
    if (hit.isPlayer) return nullptr;
    const Transform* attacker = hit.attacker.get();
    return attacker ? attacker->game_object().get_in_parent<NPCBase>() : nullptr;
}

bool NPCDamage::Accepts(const DamageHit& hit) const {
    const NPCBase* self = npc.get();
    if (!self || !self->ignoreFriendlyFire) return true;
    const NPCBase* shooter = Shooter(hit);
    // Only a different NPC of the same faction is refused; a hit without an NPC behind it, or by
    // the soldier itself, still counts.
    return !shooter || shooter == self || shooter->factionNum != self->factionNum;
}

void NPCDamage::OnHit(const DamageHit& hit) {
    NPCBase* self = npc.get();
    if (!self) return;
    self->attackedTime = world().time().time();
    log_info("soldier {} is hit for {:g}: {:g} hit points left", game_object().name(), hit.damage, hitPoints);
    // A hit that leaves no hit points sets no trigger, so the hit reaction doesn't compete with
    // the death animation.
    if (hitPoints > 0.0f) {
        if (auto* anim = game_object().get_in_children<Animator>(); anim && anim->has_parameter(kHit))
            anim->set_trigger(kHit);
    }
    // Starting from 100 hit points the limit is 65: a hit that leaves 65 changes nothing, one that
    // leaves 64 turns the soldier. The damaged flag then closes this path, so later hits don't
    // change the target here.
    if (self->damaged || hitPoints >= kTurnShare * initialHitPoints) return;
    self->damaged = true;
    if (hit.isPlayer) {
        // Once in a soldier's life: the player is looked up when she first hurts it badly.
        if (auto* player = world().find_object_of_type<FPSPlayerComponent>()) {
            const auto* walker = player->game_object().get<FPSWalkerComponent>();
            self->target = player->transform();
            // A quarter of the capsule height, or 0.25 * 1.8 = 0.45 without a capsule.
            // NPCRegistry::FindClosestTarget uses the same rule, so change both together.
            self->targetEyeHeight = 0.25f * (walker && walker->capsule ? walker->capsule->scaled_height() : 1.8f);
            // The player is no NPC, so a reference left from an earlier NPC target has to go.
            self->TargetAIComponent = {};
            self->playerAttacked = true;
            log_info("soldier {} turns on the player", game_object().name());
        }
    } else if (NPCBase* other = Shooter(hit); other && other != self) {
        self->target = other->transform();
        self->targetEyeHeight = other->eyeHeight;
        self->TargetAIComponent = *other;
        log_info("soldier {} turns on {}", game_object().name(), other->game_object().name());
    }
}

void NPCDamage::Die(const DamageHit& hit) {
    log_info("soldier {} dies", game_object().name());
    if (auto* agent = game_object().get<NavMeshAgent>()) agent->stop();
    if (auto* anim = game_object().get_in_children<Animator>()) {
        // The upper bound is not drawn: deathTypes 3 gives 0, 1 or 2. The type is set before the
        // Dead flag, so it is in place when the death animation is chosen.
        if (anim->has_parameter(kDeathType) && deathTypes > 1)
            anim->set_int(kDeathType, world().random().range(0, static_cast<int>(deathTypes)));
        if (anim->has_parameter(kDead)) anim->set_bool(kDead, true);
    }
    // Covers the colliders on the soldier's own object, not those of its children; triggers stay
    // on.
    for (Collider* own : game_object().get_all<Collider>())
        if (!own->is_trigger) own->set_enabled(false);
    CharacterDamage::Die(hit);
}

void NPCDamage::reflect(Registry<NPCDamage>& r) {
    r.base<CharacterDamage>().field("npc", &NPCDamage::npc).field("deathTypes", &NPCDamage::deathTypes);
}

}  // namespace engine
