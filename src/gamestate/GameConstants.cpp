/*
 * Finds the scene's component on demand and puts the process-wide statics back; the two share the
 * cached reference, which a reset clears so that the next lookup searches again.
 */
#include "gamestate/GameConstants.h"

#include "platform/core/World.h"
#include "platform/kits/first_person/FPSWeapon.h"

GameConstants* GameConstants::instance(const engine::World& world) {
    // No component registers itself: the first use after a scene load finds the new one.
    if (!_instance) _instance = world.find_object_of_type<GameConstants>();
    return _instance.get();
}

// A static added to the class needs a line here with its initial value, or it carries over into
// the next run.
void GameConstants::ResetStatics() {
    isAnimationPlaying = false;
    PlayerHealth = 100.0f;
    isFps = false;
    unlockedLevels = "levelNo";
    GunStr = "Gun";
    hasGun = false;
    GameOver = false;
    isGamePaused = false;
    isCamLocked = false;
    DestroySlate = false;
    hittingNinja = false;
    Spawnpos = engine::Vector3::zero();
    rateUs = "rateus";
    rateCount = 0;
    HeadShoot = false;
    _instance = nullptr;
    currentPlayer = nullptr;
}

void GameConstants::reflect(engine::Registry<GameConstants>& r) {
    r.field("GunWB", &GameConstants::GunWB).field("MaxEnemies", &GameConstants::MaxEnemies);
}
