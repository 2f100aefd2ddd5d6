/*
 * Publishes a spawn position in shared game state while the player's collider is inside, and
 * resets it to zero on exit.
 */
#include "gamestate/RespawnTrigger.h"

#include "gamestate/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kPlayerTag = "Player";
}  // namespace

void RespawnTrigger::on_start() {
    if (!spawnPos && transform().child_count() > 0) spawnPos = transform().child(0);
}

void RespawnTrigger::on_trigger_enter(engine::Collider& other) {
    // Without a spawn point, entering leaves the shared position untouched.
    if (!other.compare_tag(kPlayerTag) || !spawnPos) return;
    // The position is taken on entry; moving the spawn point afterwards doesn't update it.
    GameConstants::Spawnpos = spawnPos->position();
}

void RespawnTrigger::on_trigger_exit(engine::Collider& other) {
    if (!other.compare_tag(kPlayerTag)) return;
    GameConstants::Spawnpos = engine::Vector3::zero();
}

void RespawnTrigger::reflect(engine::Registry<RespawnTrigger>& r) { r.field("spawnPos", &RespawnTrigger::spawnPos); }
