/*
 * Keeps a record of the live voices, the number started and the last listener volume, without
 * making any sound.
 */
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace engine {

void NullAudioBackend::voice_started(uint64_t voice, const AudioClip& clip, const VoiceParams& params, double) {
    // operator[] makes the entry, or reuses the one already under this id; the start offset is not
    // recorded.
    Voice& v = voices_[voice];
    v.clip = clip.name;
    v.params = params;
    v.params.mixer_group = {};  // the view does not outlive this call
    v.paused = false;
    ++started_;
}

void NullAudioBackend::voice_updated(uint64_t voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    // An unknown id, such as a voice already stopped, is ignored rather than created anew.
    if (it == voices_.end()) return;
    it->second.params = params;
    it->second.params.mixer_group = {};
}

void NullAudioBackend::voice_paused(uint64_t voice, bool paused) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::voice_stopped(uint64_t voice) { voices_.erase(voice); }

void NullAudioBackend::listener_updated(float volume, const Vector3&, const Quaternion&) { listener_volume_ = volume; }

}  // namespace engine
