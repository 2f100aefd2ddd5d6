/*
 * Runs the intro as a small state machine stepped by on_update. on_enable decides whether it plays
 * and raises GameConstants::isAnimationPlaying, on_start gathers the shots, and each nextScene
 * request taken then moves index on by one. Running out of shots or SkipCutScene lowers the flag,
 * and a later on_update sees that and clears the scene once. playing_ remembers that this script
 * raised the shared flag, so that on_destroy can lower it.
 */
#include "levels/L1Script.h"

#include "ai/DoneLastPlayerSighting.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelManager.h"
#include "gamestate/ScreenFadeScript.h"
#include "gamestate/StoredKeys.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/ui/Image.h"

namespace {

// The first-person player's parent is switched off as a whole; a missing player or parent is
// skipped.
void HideFirstPersonTools(LevelManager& lm) {
    levels::set_active(lm.fps_UI, false);
    if (!lm.fps_Player) return;
    if (engine::Transform* rig = lm.fps_Player->transform().parent()) rig->game_object().set_active(false);
    if (auto* fps = lm.fps_Player->get<engine::FPSPlayerComponent>()) fps->crosshairEnabled = false;
}

}  // namespace

void L1Script::on_create() { prefs_ = PlayerPrefs(world(), "L1Script"); }

LevelManager* L1Script::Controller() const {
    engine::Transform* parent = transform().parent();
    return parent ? parent->game_object().get<LevelManager>() : nullptr;
}

void L1Script::on_enable() {
    // Done before the level check, so the sighting is set whichever level is stored.
    if (LastSightingTransform)
        if (DoneLastPlayerSighting* sighting = DoneLastPlayerSighting::instance(world()))
            sighting->position = LastSightingTransform->position();
    if (prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault) != 1) {
        levels::set_active(SceneCam, false);
        return;
    }
    GameConstants::isAnimationPlaying = true;
    // Set before the controller lookup, which may return early, so on_destroy can still release
    // the flag.
    playing_ = true;
    engine::log_info("Intro started");
    LevelManager* lm = Controller();
    if (!lm) {
        levels::log_missing(*this, "level controller on the parent object");
        return;
    }
    HideFirstPersonTools(*lm);
    for (const auto* hidden :
         {&lm->tps_UI, &lm->tps_Player, &lm->tpsCamera, &lm->HealthBar, &lm->StaminaBar, &lm->Joystick})
        levels::set_active(*hidden, false);
    levels::set_active(lm->skipButton, true);
}

void L1Script::on_start() {
    childScenes.clear();
    // With no Scene1Parent, count stays 0, and the first step of a playing intro then ends it, as
    // index 0 is not below 0.
    count = 0;
    if (!levels::require(*this, "Scene1Parent", Scene1Parent)) return;
    engine::Transform& parent = Scene1Parent->transform();
    count = parent.child_count();
    childScenes.reserve(count);
    for (int i = 0; i < count; ++i) childScenes.emplace_back(parent.child(i)->game_object());
}

void L1Script::on_update() {
    if (nextScene && GameConstants::isAnimationPlaying) {
        nextScene = false;
        levels::set_active(SceneCam, true);
        index += 1;
        // With three shots, indexes 0 to 2 show one each, and the fourth request makes index 3 and
        // ends the intro.
        if (index < count) {
            levels::set_active(childScenes[index], true);
            if (childScenes[index]) engine::log_info("Intro shot {}: {}", index, childScenes[index]->name());
        } else {
            GameConstants::isAnimationPlaying = false;
            playing_ = false;
            engine::log_info("Intro ended");
        }
    } else if (!GameConstants::isAnimationPlaying && flag) {
        // Reached once, since flag drops here. With a stored level other than 1 the first frame
        // can come straight here, which hides the shots that the level does not use.
        levels::set_active(SceneCam, false);
        if (LevelManager* lm = Controller()) levels::set_active(lm->skipButton, false);
        levels::set_active(Scene1Parent, false);
        flag = false;
        playing_ = false;
        engine::log_info("Intro cleared");
    }
}

void L1Script::on_destroy() {
    // An intro left by a scene load mid-way (home, restart) would hold the next level's heroine back.
    if (playing_ && GameConstants::isAnimationPlaying) GameConstants::isAnimationPlaying = false;
}

void L1Script::nextCutScene() {
    engine::log_info("in func");
    nextScene = true;
}

void L1Script::SkipCutScene() {
    if (GameConstants::isAnimationPlaying) engine::log_info("Intro skipped");
    // Lowering the flag is enough to end the shots: the next on_update does the clearing, and a
    // pending nextScene is ignored.
    GameConstants::isAnimationPlaying = false;
    playing_ = false;
    if (ScreenFadeScript* fade = ScreenFadeScript::instance.get()) {
        fade->ResetData();
        // A fade stopped half way would leave the level dark for good.
        if (fade->img && fade->img->color.a > 0.0f) fade->BlackOut(0);
    }
}

void L1Script::reflect(engine::Registry<L1Script>& r) {
    r.field("LastSightingTransform", &L1Script::LastSightingTransform)
        .field("SceneCam", &L1Script::SceneCam)
        .field("Scene1Parent", &L1Script::Scene1Parent)
        .field("childScenes", &L1Script::childScenes)
        .field("nextScene", &L1Script::nextScene)
        .field("index", &L1Script::index)
        .field("count", &L1Script::count)
        .field("flag", &L1Script::flag)
        .op("nextCutScene", &L1Script::nextCutScene)
        .op("SkipCutScene", &L1Script::SkipCutScene);
}
