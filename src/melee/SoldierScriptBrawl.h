// Keeps a melee enemy only on the levels it belongs to, and plays its death sound once when it
// falls. `pressed` is shared by every such enemy: set when any of them dies, cleared when one
// starts.
#pragma once

#include <vector>

#include "gamestate/PlayerPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class BrawlEnemyScripts;

class SoldierScriptBrawl : public engine::Behaviour {
public:
    std::vector<int32_t> enableOnLevels;
    engine::Ref<BrawlEnemyScripts> script;
    bool calculateScore = false;
    engine::AssetRef<engine::AudioClip> deadSound;
    inline static bool pressed = false;

    void on_start() override;
    void on_update() override;

    static void ResetStatics() { pressed = false; }
    static void reflect(engine::Registry<SoldierScriptBrawl>& r);
};
