// The sound of one footstep: an object that plays one clip and removes itself once the clip
// has ended. AudioSurface makes one per step.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AudioSurfaceControl : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;
    /// A clip has been started; the object goes once it has stopped.
    bool isWorking = false;

    void PlayOneShot(const engine::AssetRef<engine::AudioClip>& clip);
    /// Routes the sound to a mixer group.
    void outputAudioMixerGroup(const std::string& group);

    void on_update() override;

    static void reflect(engine::Registry<AudioSurfaceControl>& r) {
        r.field("source", &AudioSurfaceControl::source).field("isWorking", &AudioSurfaceControl::isWorking);
    }

private:
    engine::AudioSource* Source();
};
