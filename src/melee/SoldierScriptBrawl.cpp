/*
 * Decides at start whether this enemy belongs on the stored level, then watches for its death.
 * calculateScore is the one-shot latch: on_start arms it, and the first frame that finds isDead
 * set clears it, so the death sound is played once.
 */
#include "melee/SoldierScriptBrawl.h"

#include <algorithm>

#include "gamestate/StoredKeys.h"
#include "melee/BrawlEnemyScripts.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
const bool kRegistered = engine::register_statics_reset("SoldierScriptBrawl", &SoldierScriptBrawl::ResetStatics);
}

void SoldierScriptBrawl::on_start() {
    pressed = false;
    script = game_object().get<BrawlEnemyScripts>();
    calculateScore = true;
    // Nothing in the game writes "Level", so it reads 0: a list without 0 keeps the enemy away.
    const int32_t level = PlayerPrefs(world(), "SoldierScriptBrawl").GetInt(StoredKeys::Level);
    // An empty list means no restriction; with {1, 2} and level 0 the object is destroyed.
    if (!enableOnLevels.empty() &&
        std::find(enableOnLevels.begin(), enableOnLevels.end(), level) == enableOnLevels.end())
        world().destroy(game_object());
}

void SoldierScriptBrawl::on_update() {
    if (!calculateScore || !script || !script->isDead) return;
    pressed = true;
    // Cleared even when there is no source or sound, so the death is handled once regardless.
    calculateScore = false;
    if (auto* source = game_object().get<engine::AudioSource>(); source && deadSound) source->play_one_shot(deadSound);
}

void SoldierScriptBrawl::reflect(engine::Registry<SoldierScriptBrawl>& r) {
    r.field("enableOnLevels", &SoldierScriptBrawl::enableOnLevels)
        .field("script", &SoldierScriptBrawl::script)
        .field("calculateScore", &SoldierScriptBrawl::calculateScore)
        .field("deadSound", &SoldierScriptBrawl::deadSound);
}
