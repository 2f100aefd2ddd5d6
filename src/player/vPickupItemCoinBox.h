// A box of coins: the heroine walking into it earns 50 at once; the box vanishes and its sparkle
// shows for two seconds.
#pragma once

#include "gamestate/PlayerPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class vPickupItemCoinBox : public engine::Behaviour {
public:
    engine::AssetRef<engine::AudioClip> _audioClip;
    engine::Ref<engine::GameObject> _particle;

    void on_create() override;
    void on_trigger_enter(engine::Collider& other) override;
    void CoinsOff();

    static void reflect(engine::Registry<vPickupItemCoinBox>& r);

private:
    PlayerPrefs prefs_;
};
