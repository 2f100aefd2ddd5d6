/*
 * Plays the ending that follows the slate's destruction and handles two smaller jobs beside it.
 * on_update polls global flags set elsewhere: one starts Break, one swaps the boss with his
 * double, one shows a hint. Break begins a chain in which each step starts the next: Break,
 * BossStep after TimeForAnim, then EndStep after the same time again. The time scale is lowered at
 * the start of the chain and restored at its end.
 */
#include "levels/DestroySlate.h"

#include "ai/DoneEnemyAI.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelManager.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kSlowMotion = 0.3f;
constexpr float kDialogueSeconds = 2.0f;
constexpr int32_t kStopped = 1;
const std::string kHint = "Bullets are not effecting him, I should Destroy his source of power, The Golden Slate";
}  // namespace

void DestroySlate::on_start() {
    levels::require(*this, "LM", LM);
    levels::require(*this, "ActualEnemy", ActualEnemy);
    levels::require_all(*this, "SlateParticles", SlateParticles);
    levels::set_active(Camera, false);
    levels::set_active(EnemyCamera, false);
}

void DestroySlate::on_update() {
    // Break clears the global request and sets `hasDestroyed`, so the ending starts once for this
    // object even if the request is raised again.
    if (GameConstants::DestroySlate && !hasDestroyed) Break();

    // The boss's double stands in for him while a cut-scene plays.
    if (DummyEnemy && DummyEnemy->active_self() != GameConstants::isAnimationPlaying) {
        DummyEnemy->set_active(GameConstants::isAnimationPlaying);
        levels::set_active(ActualEnemy, !GameConstants::isAnimationPlaying);
    }

    if (GameConstants::hittingNinja) {
        // Taken even if the panel is already open: hits during the display are dropped, not queued
        // for another showing.
        GameConstants::hittingNinja = false;
        ShowDialogue(kHint);
    }
}

void DestroySlate::Break() {
    GameConstants::DestroySlate = false;
    hasDestroyed = true;
    // Leaves first person before the slate's camera is switched on.
    if (GameConstants::isFps && LM) LM->switchController();
    levels::set_active(ApniZodi, false);
    levels::set_active(Particles, false);
    levels::set_active(Camera, true);
    // The fragments were held in place as kinematic bodies; from here the physics simulation moves
    // them.
    for (const auto& fragment : SlateParticles)
        if (fragment) fragment->is_kinematic = false;
    world().time().set_time_scale(kSlowMotion);
    engine::log_info("Slate broken: slow motion");
    // The wait counts game time, so slow motion stretches it: a TimeForAnim of 3 would last 3 /
    // 0.3 = 10 real seconds.
    start_routine("Boss", BossStep(TimeForAnim));
}

void DestroySlate::ShowDialogue(const std::string& text) {
    // An open panel keeps its text and its running hide timer, so repeated calls neither replace
    // the hint nor prolong it.
    if (!DialogPanel || DialogPanel->active_self()) return;
    DialogPanel->set_active(true);
    if (dialogText) dialogText->set_text(text);
    engine::log_info("Slate hint shown");
    start_routine("HideDialogue", HideDialogue(kDialogueSeconds));
}

engine::Routine DestroySlate::HideDialogue(float seconds) {
    co_await engine::wait_seconds(seconds);
    levels::set_active(DialogPanel, false);
}

engine::Routine DestroySlate::BossStep(float seconds) {
    co_await engine::wait_seconds(seconds);
    levels::set_active(Camera, false);
    levels::set_active(EnemyCamera, true);
    // The boss is marked whatever his state, while the guards below are marked only at 0, so one
    // that already has another value keeps it.
    if (ActualEnemy)
        if (auto* boss = ActualEnemy->get<DoneEnemyAI>()) boss->isdead = kStopped;
    for (const auto& guard : EnemiesToBeKilled)
        if (guard && guard->isdead == 0) guard->isdead = kStopped;
    engine::log_info("Boss stopped");
    // Passes on its own wait, so the boss's camera shows for as long as the slate's did.
    start_routine("End", EndStep(seconds));
}

engine::Routine DestroySlate::EndStep(float seconds) {
    co_await engine::wait_seconds(seconds);
    // Normal speed returns before the level completes, so what follows does not run at 0.3.
    world().time().set_time_scale(1.0f);
    levels::set_active(Camera, false);
    levels::set_active(EnemyCamera, true);
    if (LM) LM->LevelCompleteOn();
    // Comes after LevelCompleteOn so that the button ends up hidden even if that call shows it.
    levels::set_active(ContinueButton, false);
    engine::log_info("Story complete, no continue button");
}

void DestroySlate::reflect(engine::Registry<DestroySlate>& r) {
    r.field("Camera", &DestroySlate::Camera)
        .field("EnemyCamera", &DestroySlate::EnemyCamera)
        .field("LM", &DestroySlate::LM)
        .field("ApniZodi", &DestroySlate::ApniZodi)
        .field("Particles", &DestroySlate::Particles)
        .field("SlateParticles", &DestroySlate::SlateParticles)
        .field("EnemiesToBeKilled", &DestroySlate::EnemiesToBeKilled)
        .field("TimeForAnim", &DestroySlate::TimeForAnim)
        .field("DummyEnemy", &DestroySlate::DummyEnemy)
        .field("ActualEnemy", &DestroySlate::ActualEnemy)
        .field("DialogPanel", &DestroySlate::DialogPanel)
        .field("ContinueButton", &DestroySlate::ContinueButton)
        .field("dialogText", &DestroySlate::dialogText)
        .field("hasDestroyed", &DestroySlate::hasDestroyed);
}
