/*
 * Turns a footstep into a sound and, when a particle is set, a spawned effect. PlayRandomClip
 * builds a new object at the foot, draws a clip index from the surface's own shuffle and leaves
 * the object to its AudioSurfaceControl, which destroys it after playback. The shuffle state lives
 * in the asset, so successive steps on this surface continue one sequence.
 */
#include "player/AudioSurface.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/World.h"
#include "player/AudioSurfaceControl.h"

namespace {
const engine::MessageName kStepMark("StepMark");
}  // namespace

void AudioSurface::PlayRandomClip(const engine::FootStepObject& footStepObject) {
    // Without clips the step ends here, so such a surface spawns no particle either.
    if (audioClips.empty() || !footStepObject.sender) return;
    engine::Transform& foot = *footStepObject.sender;
    engine::World& world = foot.world();

    engine::GameObject& audioObject = world.create_object("audioObject");
    audioObject.transform().set_position(foot.position());
    // The source must be on the object before the control is used, because the control looks it up
    // there.
    auto& source = audioObject.add<engine::AudioSource>();
    source.play_on_awake = false;
    auto& control = audioObject.add<AudioSurfaceControl>();
    if (!audioMixerGroup.empty()) control.outputAudioMixerGroup(audioMixerGroup);

    const int32_t index = randomSource.Next(static_cast<int32_t>(audioClips.size()), world.random());

    if (particleObject)
        if (engine::GameObject* particle =
                engine::instantiate(world, *particleObject, foot.position(), foot.rotation()))
            particle->send_message(kStepMark, footStepObject.sender, engine::Required::no);

    control.PlayOneShot(audioClips[index]);
}

void AudioSurface::reflect(engine::RecordRegistry<AudioSurface>& r) {
    r.field("audioMixerGroup", &AudioSurface::audioMixerGroup)
        .field("TextureOrMaterialNames", &AudioSurface::TextureOrMaterialNames)
        .field("audioClips", &AudioSurface::audioClips)
        .field("particleObject", &AudioSurface::particleObject)
        .field("randomSource", &AudioSurface::randomSource);
}
