/*
 * Plays a clip through the AudioSource on its own object and later destroys that object; the
 * source is looked up on first use and cached.
 */
#include "player/AudioSurfaceControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

engine::AudioSource* AudioSurfaceControl::Source() {
    if (!source) source = game_object().get<engine::AudioSource>();
    return source.get();
}

void AudioSurfaceControl::PlayOneShot(const engine::AssetRef<engine::AudioClip>& clip) {
    if (engine::AudioSource* s = Source()) s->play_one_shot(clip);
    isWorking = true;
}

void AudioSurfaceControl::outputAudioMixerGroup(const std::string& group) {
    if (engine::AudioSource* s = Source()) s->output_audio_mixer_group = group;
}

void AudioSurfaceControl::on_update() {
    if (!isWorking) return;
    engine::AudioSource* s = source.get();
    // PlayOneShot sets isWorking even when it found no source, so a null source counts as finished
    // and the object still goes.
    if (s && s->is_playing()) return;
    isWorking = false;
    world().destroy(game_object());
}
