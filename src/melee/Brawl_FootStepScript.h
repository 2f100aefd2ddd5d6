// A melee enemy's footsteps: a foot that touches ground tagged "Terrain", "Tunnel" or "Metal"
// plays a random clip of that ground's range, at most one step every `delay` seconds.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Brawl_FootStepScript : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audSource;
    /// At least 14: 0..4 terrain, 6..9 tunnel, 11..13 metal.
    std::vector<engine::AssetRef<engine::AudioClip>> clips;
    int32_t clipNo = 0;
    bool canPlay = true;
    float delay = 0.3f;

    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void canPlaySound();

    static void reflect(engine::Registry<Brawl_FootStepScript>& r);
};
