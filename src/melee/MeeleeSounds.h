// A named sound player: a request by name plays every clip of that name once on the object's
// audio source (the punches, the weapon swings of the level's SoundManager).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

/// One named clip.
struct SoundType {
    engine::AssetRef<engine::AudioClip> clip;
    std::string name;

    static void reflect(engine::RecordRegistry<SoundType>& r) {
        r.field("clip", &SoundType::clip).field("name", &SoundType::name);
    }
};

class MeeleeSounds : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> aud;
    std::vector<SoundType> audioClips;

    void on_start() override;
    /// Plays every clip named `name` (none when no clip has that name).
    void PlaySound(std::string_view name);

    static void reflect(engine::Registry<MeeleeSounds>& r);
};
