// A kind of ground as footsteps hear it, a data asset of the catalogue ("AudioSurface"): the
// names of the materials or textures that select it, its clips, and an optional particle that
// leaves a step mark. Each step plays a random clip through a short-lived "audioObject" at the
// foot, never the same clip twice in a row across passes of its shuffle.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Prefab.h"
#include "platform/kits/third_person/FootSteps.h"
#include "player/FisherYatesRandom.h"

class AudioSurface : public engine::StepSurface {
public:
    /// The mixer group the steps play through ("" for the default).
    std::string audioMixerGroup;
    std::vector<engine::AssetRef<engine::AudioClip>> audioClips;
    /// Placed at the foot on every step and sent "StepMark" (optional).
    engine::AssetRef<engine::Prefab> particleObject;
    FisherYatesRandom randomSource;

    void PlayRandomClip(const engine::FootStepObject& footStepObject) override;

    static void reflect(engine::RecordRegistry<AudioSurface>& r);
};
