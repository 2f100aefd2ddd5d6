/*
 * Sets up the bare-handed fight on each enable, then polls the fighter's isDead every frame. Once
 * playGameOver has dropped to false it stays so until the next enable, even if isDead is cleared
 * meanwhile.
 */
#include "melee/PlayerScriptBrawl.h"

#include "melee/BrawlPlayerScripts.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

void PlayerScriptBrawl::on_enable() {
    BrawlPlayer = game_object().get<BrawlPlayerScripts>();
    playGameOver = true;
    weapon = 0;
    if (auto* anim = game_object().get<engine::Animator>()) anim->set_bool("Punch", true);
}

void PlayerScriptBrawl::on_update() {
    if (BrawlPlayer && BrawlPlayer->isDead) playGameOver = false;
}

void PlayerScriptBrawl::reflect(engine::Registry<PlayerScriptBrawl>& r) {
    r.field("BrawlPlayer", &PlayerScriptBrawl::BrawlPlayer)
        .field("weapon", &PlayerScriptBrawl::weapon)
        .field("playGameOver", &PlayerScriptBrawl::playGameOver);
}
