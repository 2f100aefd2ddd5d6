// The level sound manager: the gameplay scene's audio sources and the clips the
// other components share (jingles, guard sounds, stones). It silences the
// effects while the pause dialog is open and brings them back on resume.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundManager : public engine::Behaviour {
public:
    // Scene data.
    /// Music; also plays the level-complete and level-failed jingles.
    engine::Ref<engine::AudioSource> GPSource;
    /// One-shot effects: button clicks, the gun pick-up.
    engine::Ref<engine::AudioSource> MiscSource;
    engine::Ref<engine::AudioSource> LoopMiscSource;
    engine::Ref<engine::AudioSource> ThunderSource;
    engine::AssetRef<engine::AudioClip> GPclip;
    engine::AssetRef<engine::AudioClip> LCclip;
    engine::AssetRef<engine::AudioClip> LFclip;
    engine::AssetRef<engine::AudioClip> WeaponPickupClip;
    engine::AssetRef<engine::AudioClip> HitClip;
    engine::AssetRef<engine::AudioClip> DeathClip;
    engine::AssetRef<engine::AudioClip> NeckBreak;
    engine::AssetRef<engine::AudioClip> ButtonSound;
    engine::AssetRef<engine::AudioClip> StoneClip;
    /// The effect sources are on (the game is not paused).
    bool flag = true;

    void on_update() override;

    /// A button click on the effects source.
    void PlayButtonSound();

    static void reflect(engine::Registry<SoundManager>& r);
};
