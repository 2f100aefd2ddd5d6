/*
 * Turns the heroine's entry into the trigger into a two-part sequence. Arrest runs at once: it
 * finds her object, forces third person, switches scene objects and freezes her, then starts
 * ArrestRoutine. The routine waits, starts the fade, stores progress and, after a second wait,
 * completes the level. `players_` decides which collider events count as an entry, and `flag` lets
 * only one routine get past the first wait.
 */
#include "levels/ArrestTrigger.h"

#include "ai/DoneLastPlayerSighting.h"
#include "gamestate/GameConstants.h"
#include "gamestate/KilledGuards.h"
#include "gamestate/LevelManager.h"
#include "gamestate/ScreenFadeScript.h"
#include "gamestate/StoredKeys.h"
#include "levels/HeroineControls.h"
#include "levels/SceneRefs.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kArrestSeconds = 10.0f;
constexpr float kCompleteSeconds = 1.0f;
constexpr float kFadeSeconds = 3.0f;
constexpr int32_t kLevelAfterArrest = 6;
constexpr const char* kDontShoot = "DontShoot";
}  // namespace

void ArrestTrigger::on_create() { prefs_ = PlayerPrefs(world(), "ArrestTrigger"); }

void ArrestTrigger::on_start() {
    // These references are tested again where they are used, so a missing one drops its own steps
    // and the rest of the arrest still runs.
    levels::require(*this, "LM", LM);
    levels::require(*this, "SFS", SFS);
    levels::require(*this, "lastPlayerSighting", lastPlayerSighting);
    levels::require_all(*this, "Enemies", Enemies);
}

// Forgets who was inside, so that presence recorded before the disable is not carried into the
// next enable.
void ArrestTrigger::on_disable() { players_.clear(); }

void ArrestTrigger::on_trigger_enter(engine::Collider& other) {
    if (players_.enter(other)) Arrest(other);
}

void ArrestTrigger::on_trigger_exit(engine::Collider& other) { players_.exit(other); }

void ArrestTrigger::Arrest(engine::Collider& other) {
    // Her object is looked up from the collider that entered, through the third-person kit on it
    // or a parent. LevelManager's third-person player is the fallback.
    engine::GameObject* heroine = nullptr;
    if (auto* kit = other.game_object().get_in_parent<engine::ThirdPersonController>()) heroine = &kit->game_object();
    if (!heroine && LM) heroine = LM->tps_Player.get();
    if (GameConstants::isFps) {
        if (LM) LM->switchController();
        // Read again after the switch, because the object found above may not be the one now being
        // played. The freeze below has to reach the current one.
        heroine = GameConstants::currentPlayer.get();
        if (heroine) heroine->transform().set_parent(&transform());
    }
    levels::set_active(ArrestingEnemies, true);
    for (const auto& guard : Enemies)
        if (guard)
            if (auto* animator = guard->get_in_children<engine::Animator>()) animator->set_bool(kDontShoot, true);
    if (LM) {
        levels::set_all_active(LM->TPS_UI_array, false);
        levels::set_active(LM->Joystick, false);
    }
    levels::set_active(TPS_Camera, false);
    levels::set_active(switchButton, false);
    levels::set_active(pauseButton, false);
    // Moves the shared sighting that the world's DoneLastPlayerSighting holds; without that
    // instance or the marker the old position stays.
    if (lastPlayerSighting)
        if (DoneLastPlayerSighting* sighting = DoneLastPlayerSighting::instance(world()))
            sighting->position = lastPlayerSighting->position();
    levels::set_active(Collider, true);
    engine::log_info("Arrest: surrounded");
    // On a keyboard the hidden joystick takes nothing away: she is held where she stands.
    if (levels::set_frozen(heroine, true)) engine::log_info("Controls taken");
    start_routine("Arrest", ArrestRoutine(kArrestSeconds));
}

engine::Routine ArrestTrigger::ArrestRoutine(float seconds) {
    co_await engine::wait_seconds(seconds);
    // Tested after the wait, not before it: if she leaves and enters again within the ten seconds,
    // a second routine may be waiting too, and the first to wake sets `flag` and ends the other
    // here.
    if (flag) co_return;
    if (SFS) SFS->ChangeSceneWithFade(kFadeSeconds);
    flag = true;
    engine::log_info("Arrest: fade");
    // Progress is only ever raised here. A stored 3 becomes 6, and the kills and the lost gun are
    // saved with it; a stored 6 skips the whole block, so the gun entry keeps its value and the
    // saving image stays hidden.
    if (prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault) < kLevelAfterArrest) {
        prefs_.SetInt(StoredKeys::levelNo, kLevelAfterArrest);
        SaveKilledGuards(prefs_, world(), name());
        // The arrested heroine has lost her gun.
        prefs_.SetInt(StoredKeys::Gun, 0);
        levels::set_active(savingImg, true);
        engine::log_info("Arrest: level 6 stored");
    }
    // The fade runs on meanwhile: 3 seconds take 75 steps to full black, so after this second
    // about 50 are done and the level completes before the screen is fully dark.
    co_await engine::wait_seconds(kCompleteSeconds);
    engine::log_info("Arrest complete");
    if (LM) LM->LevelCompleteOn();
    if (ArrestingCamera && ArrestingPosition) {
        engine::Transform& camera = ArrestingCamera->transform();
        const engine::Transform& place = ArrestingPosition->transform();
        // Local values are copied, so the camera stands exactly at the marker only when both have
        // the same parent space.
        camera.set_local_position(place.local_position());
        camera.set_local_euler_angles(place.local_euler_angles());
    }
    levels::set_active(savingImg, false);
}

void ArrestTrigger::reflect(engine::Registry<ArrestTrigger>& r) {
    r.field("ArrestingEnemies", &ArrestTrigger::ArrestingEnemies)
        .field("Enemies", &ArrestTrigger::Enemies)
        .field("lastPlayerSighting", &ArrestTrigger::lastPlayerSighting)
        .field("SFS", &ArrestTrigger::SFS)
        .field("Collider", &ArrestTrigger::Collider)
        .field("TPS_Camera", &ArrestTrigger::TPS_Camera)
        .field("ArrestingCamera", &ArrestTrigger::ArrestingCamera)
        .field("ArrestingPosition", &ArrestTrigger::ArrestingPosition)
        .field("switchButton", &ArrestTrigger::switchButton)
        .field("pauseButton", &ArrestTrigger::pauseButton)
        .field("savingImg", &ArrestTrigger::savingImg)
        .field("LM", &ArrestTrigger::LM)
        .field("flag", &ArrestTrigger::flag);
}
