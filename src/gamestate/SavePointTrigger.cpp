/*
 * Turns the player's arrival into stored progress, then into a completed level after a short wait.
 * Progress is written at once, before the wait, so it doesn't depend on the routine finishing. The
 * stored level number decides whether the point is still live, both at start and on entry.
 */
#include "gamestate/SavePointTrigger.h"

#include "gamestate/GameConstants.h"
#include "gamestate/GameEvents.h"
#include "gamestate/KilledGuards.h"
#include "gamestate/LevelManager.h"
#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr float kSavingSeconds = 1.5f;
}  // namespace

void SavePointTrigger::on_create() { prefs_ = PlayerPrefs(world(), "SavePointTrigger"); }

void SavePointTrigger::on_start() {
    // With 2 stored, a point whose levelNo is 2 switches off, while one with 3 stays live.
    if (prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault) >= levelNo) game_object().set_active(false);
}

void SavePointTrigger::on_trigger_enter(engine::Collider& other) {
    if (!other.compare_tag(kPlayerTag)) return;
    // The stored level may have risen since the start. This also stops a second entry during the
    // wait: once 3 is stored, 3 >= 3 returns here.
    if (prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault) >= levelNo) return;
    prefs_.SetInt(StoredKeys::levelNo, levelNo);

    // The guards killed in this run stay dead from now on.
    SaveKilledGuards(prefs_, world(), name());
    // The gun is only ever added here; finishing without one leaves the stored value as it was.
    if (GameConstants::hasGun) prefs_.SetInt(StoredKeys::Gun, 1);

    // The heroine stays frozen; the next level begins with the reload from the level-complete panel.
    engine::ThirdPersonController* heroine = nullptr;
    if (LM && LM->tps_Player) heroine = LM->tps_Player->get<engine::ThirdPersonController>();
    // Falls back to the collider's own object and its parents when the level controller gives no
    // heroine.
    if (!heroine) heroine = other.game_object().get_in_parent<engine::ThirdPersonController>();
    if (heroine) {
        heroine->input_enabled = false;
        heroine->lock_movement = true;
    }

    if (savingImg) savingImg->set_active(true);
    start_routine("Saving", Saving(kSavingSeconds));
    LogGameEvent("GamePlay_LevelComplete");
}

engine::Routine SavePointTrigger::Saving(float seconds) {
    co_await engine::wait_seconds(seconds);
    // LevelCompleteOn adds its own 1.5 s delay, so the panel opens about 3 s after the heroine
    // walked in.
    if (LM) LM->LevelCompleteOn();
    if (savingImg) savingImg->set_active(false);
    game_object().set_active(false);
}

void SavePointTrigger::reflect(engine::Registry<SavePointTrigger>& r) {
    r.field("LM", &SavePointTrigger::LM)
        .field("savingImg", &SavePointTrigger::savingImg)
        .field("levelNo", &SavePointTrigger::levelNo);
}
