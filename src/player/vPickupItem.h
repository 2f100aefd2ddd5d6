// A single coin: each time the heroine walks into it she earns 5; it vanishes at once, chimes,
// and is removed a clip's length after its two-second sparkle. Its volume stays meanwhile, so
// walking in again before then pays again.
#pragma once

#include "gamestate/PlayerPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class vPickupItem : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetRef<engine::AudioClip> _audioClip;
    engine::Ref<engine::GameObject> _particle;

    void on_create() override;
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void CoinsOff();

    static void reflect(engine::Registry<vPickupItem>& r);

private:
    PlayerPrefs prefs_;
};
