/*
 * Passes an enemy limb's contact on to the heroine's fighter. The contact must come from an
 * enabled collider with an enemy above it in the hierarchy, and its name must be in the blow
 * table; then the limb is switched off, the guard is asked, and the remaining damage goes to
 * SetReaction. The fighter and the guard are looked up once, on the root object, in on_create.
 */
#include "melee/PlayerBodyPart.h"

#include <string_view>

#include "melee/BrawlEnemyScripts.h"
#include "melee/BrawlPlayerScripts.h"
#include "melee/MeeleeSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kits/third_person/MeleeCombat.h"

namespace {

constexpr int kMaxSteps = 20;

struct Blow {
    std::string_view collider;
    int32_t reaction;
};
// The enemies' striking volumes and the reaction each plays on the heroine.
constexpr Blow kBlows[] = {{"LeftHand", 901}, {"RighteHand", 900}, {"RightToe_End", 902}};
constexpr const char* kBlowSound = "Punch";

// Tests the given transform first and then its parents, 21 transforms at most, and returns the
// nearest enemy or nullptr.
BrawlEnemyScripts* EnemyAbove(engine::Transform* t) {
    for (int i = 0; t != nullptr && i <= kMaxSteps; ++i, t = t->parent())
        if (auto* enemy = t->game_object().get<BrawlEnemyScripts>()) return enemy;
    return nullptr;
}

}  // namespace

void PlayerBodyPart::on_create() {
    rootParent = transform().root().game_object().get<BrawlPlayerScripts>();
    guard_ = transform().root().game_object().get<engine::MeleeCombat>();
    collider = game_object().get<engine::Collider>();
}

void PlayerBodyPart::on_trigger_enter(engine::Collider& other) {
    // Several volumes can report one limb in the same physics step; the first one switched it off.
    if (!other.enabled() || !rootParent) return;
    BrawlEnemyScripts* enemy = EnemyAbove(&other.transform());
    if (!enemy) return;
    if (useDebug) engine::log_info("{}", enemy->name());
    if (rootParent->isDead) return;
    if (useDebug) engine::log_info("Player is Attacking");
    for (const Blow& blow : kBlows) {
        // A collider whose name is not in the table stays enabled and causes no reaction.
        if (other.name() != blow.collider) continue;
        const int32_t damage = enemy->enemyAttackDamage;
        if (useDebug) engine::log_info("PlayerTrigger: {}", other.name());
        other.set_enabled(false);
        engine::log_info("{} strikes {} with {}", enemy->name(), rootParent->name(), other.name());
        // Her raised shield takes the blow when the enemy stands in front of it.
        if (guard_ && guard_->blocks(enemy->transform())) {
            const int32_t through = guard_->take_on_guard(enemy->transform(), damage);
            // With damage 10 from "LeftHand", a result of 4 gives SetReaction(901, "LeftHand", 4);
            // a result of 0 gives no reaction at all.
            if (through > 0) rootParent->SetReaction(blow.reaction, other.name(), through);
        } else {
            rootParent->SetReaction(blow.reaction, other.name(), damage);
        }
        // Reached by blocked blows too, so a fully absorbed one is still heard.
        if (sounds) sounds->PlaySound(kBlowSound);
        return;
    }
}

void PlayerBodyPart::reflect(engine::Registry<PlayerBodyPart>& r) {
    r.field("rootParent", &PlayerBodyPart::rootParent)
        .field("collider", &PlayerBodyPart::collider)
        .field("sounds", &PlayerBodyPart::sounds)
        .field("useDebug", &PlayerBodyPart::useDebug);
}
