/*
 * A tagged body entering the volume switches the pick-up off, then the shared hasGun flag decides
 * what it gives: the gun when the flag is clear, rounds when it is set. Both references are
 * reported at start if missing and tested again at each use, so a missing one costs only its own
 * step.
 */
#include "levels/PickUpWeaponTrigger.h"

#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/SoundManager.h"
#include "levels/PlayerPresence.h"
#include "levels/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void PickUpWeaponTrigger::on_start() {
    levels::require(*this, "WB", WB);
    levels::require(*this, "SM", SM);
}

void PickUpWeaponTrigger::on_trigger_enter(engine::Collider& other) {
    // Her second body in the same step finds the pick-up gone.
    if (!is_active_and_enabled() || !other.compare_tag(levels::kPlayerTag)) return;
    engine::log_info("In Player tag");
    game_object().set_active(false);
    if (GameConstants::hasGun) {
        if (WB) WB->ammo += AmmoCount;
        engine::log_info("Ammunition picked up: +{}", AmmoCount);
    } else {
        // Set even when WB is missing, so the next pick-up takes the ammunition branch.
        GameConstants::hasGun = true;
        if (WB) WB->haveWeapon = true;
        engine::log_info("Gun picked up");
    }
    if (SM && SM->MiscSource && !SM->MiscSource->is_playing()) SM->MiscSource->play_one_shot(SM->WeaponPickupClip);
}

void PickUpWeaponTrigger::reflect(engine::Registry<PickUpWeaponTrigger>& r) {
    r.field("WB", &PickUpWeaponTrigger::WB)
        .field("SM", &PickUpWeaponTrigger::SM)
        .field("AmmoCount", &PickUpWeaponTrigger::AmmoCount);
}
