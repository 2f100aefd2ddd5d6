// Marks the heroine as a bare-handed fighter when the fight starts ("Punch" on her animator), and
// notes when her fight is lost.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class BrawlPlayerScripts;

class PlayerScriptBrawl : public engine::Behaviour {
public:
    engine::Ref<BrawlPlayerScripts> BrawlPlayer;
    /// 0: bare hands.
    int32_t weapon = 0;
    bool playGameOver = false;

    void on_enable() override;
    void on_update() override;

    static void reflect(engine::Registry<PlayerScriptBrawl>& r);
};
