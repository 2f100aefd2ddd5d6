/*
 * Compares the global pause flag with `flag` each frame and touches the audio sources only when
 * they call for a change, so the switching happens once per pause and once per resume. Button
 * clicks play on MiscSource, one of the sources a pause disables.
 */
#include "gamestate/SoundManager.h"

#include "gamestate/GameConstants.h"

void SoundManager::on_update() {
    if (GameConstants::isGamePaused && flag) {
        if (MiscSource) MiscSource->set_enabled(false);
        if (ThunderSource && ThunderSource->enabled()) ThunderSource->set_enabled(false);
        flag = false;
    } else if (!GameConstants::isGamePaused && !flag) {
        // Resuming enables the sources whatever their state was before the pause: a ThunderSource
        // that was off when the pause began is on afterwards.
        flag = true;
        if (GPSource) GPSource->set_enabled(true);
        if (MiscSource) MiscSource->set_enabled(true);
        if (ThunderSource && !ThunderSource->enabled()) ThunderSource->set_enabled(true);
    }
}

void SoundManager::PlayButtonSound() {
    // Without the source or the clip a click is simply silent.
    if (MiscSource && ButtonSound) MiscSource->play_one_shot(ButtonSound);
}

void SoundManager::reflect(engine::Registry<SoundManager>& r) {
    r.field("GPSource", &SoundManager::GPSource)
        .field("MiscSource", &SoundManager::MiscSource)
        .field("LoopMiscSource", &SoundManager::LoopMiscSource)
        .field("ThunderSource", &SoundManager::ThunderSource)
        .field("GPclip", &SoundManager::GPclip)
        .field("LCclip", &SoundManager::LCclip)
        .field("LFclip", &SoundManager::LFclip)
        .field("WeaponPickupClip", &SoundManager::WeaponPickupClip)
        .field("HitClip", &SoundManager::HitClip)
        .field("DeathClip", &SoundManager::DeathClip)
        .field("NeckBreak", &SoundManager::NeckBreak)
        .field("ButtonSound", &SoundManager::ButtonSound)
        .field("StoneClip", &SoundManager::StoneClip)
        .field("flag", &SoundManager::flag)
        .op("PlayButtonSound", &SoundManager::PlayButtonSound);
}
