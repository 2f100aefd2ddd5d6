/*
 * The first player collider to enter starts the looping sound at once, together with a routine
 * that shows the stones and later stops the sound. The presence list filters out further
 * colliders, and the active state of the stones tells whether they have already been let go.
 * Disabling the zone empties the list, so the next entry counts as a first one.
 */
#include "levels/StoneTrigger.h"

#include "gamestate/SoundManager.h"
#include "levels/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kReleaseSeconds = 1.0f;
// Counted from the release, so the sound ends about 1 + 10 = 11 seconds after the entry.
constexpr float kSoundSeconds = 10.0f;
}  // namespace

void StoneTrigger::on_start() {
    levels::require(*this, "Stone", Stone);
    levels::require(*this, "SM", SM);
}

void StoneTrigger::on_disable() { players_.clear(); }

void StoneTrigger::on_trigger_enter(engine::Collider& other) {
    if (!players_.enter(other)) return;
    engine::log_info("in trigger");
    if (Stone && Stone->active_in_hierarchy()) return;
    start_routine("Release", Release(kReleaseSeconds));
    if (SM && SM->LoopMiscSource) {
        engine::AudioSource& loop = *SM->LoopMiscSource;
        loop.clip = SM->StoneClip;
        loop.loop = true;
        loop.play();
    }
}

void StoneTrigger::on_trigger_exit(engine::Collider& other) { players_.exit(other); }

engine::Routine StoneTrigger::Release(float seconds) {
    co_await engine::wait_seconds(seconds);
    // A second entry within the first second waits here too; the stones go once.
    if (Stone && !Stone->active_self()) {
        Stone->set_active(true);
        engine::log_info("activated");
    }
    // Reached even when the stones are missing or already out, so the loop is still stopped.
    co_await engine::wait_seconds(kSoundSeconds);
    if (SM && SM->LoopMiscSource) SM->LoopMiscSource->stop();
    engine::log_info("Stone sound stopped");
}

void StoneTrigger::reflect(engine::Registry<StoneTrigger>& r) {
    r.field("Stone", &StoneTrigger::Stone).field("SM", &StoneTrigger::SM);
}
