/*
 * Synthesises the playing voices as tones or noise and mixes them into stereo float samples for an
 * SDL audio device. The audio system's calls edit a table of voices and the listener's state, and
 * the device's thread reads both in mix, which also moves each sounding voice forward in time and
 * phase. One mutex guards that shared state, so a call may wait while a buffer is mixed. A clip
 * that has run out stays in the table, silent, until voice_stopped removes it.
 */
#include "platform/desktop/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine::desktop {
namespace {

// Many overlapping tones must not clip: each voice is mixed well below full scale.
constexpr float voice_gain = 0.2f;
// Fades at the start and end of a clip, so generated tones do not click.
constexpr double fade_seconds = 0.004;
// Placed sounds keep full loudness within this distance, then fall off with 1/distance.
constexpr float full_volume_distance = 5.0f;

// SDL counts the buffer in bytes while mix counts stereo frames of two floats: 8192 bytes are 1024
// frames.
void audio_callback(void* user, Uint8* stream, int bytes) {
    static_cast<SdlAudioBackend*>(user)->mix(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(2 * sizeof(float)));
}

VoiceParams stored(const VoiceParams& p) {
    VoiceParams out = p;
    out.mixer_group = {};  // the view does not outlive the call
    return out;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>();
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_callback;
    want.userdata = backend.get();
    // Only the rate may differ from what was asked for; SDL converts the rest, so the callback can
    // count on stereo floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("cannot open an audio device: ") + SDL_GetError();
        // The backend dropped here has no device_, so its destructor does not quit the subsystem;
        // this call balances the init above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->rate_ = have.freq;
    backend->device_ = device;
    // A device opens paused, so rate_ is in place before the first callback reads it.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

// The lower bound keeps rate_ above zero, as mix divides by it.
SdlAudioBackend::SdlAudioBackend(int sample_rate) : rate_(std::max(sample_rate, 8000)) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::voice_started(uint64_t voice, const AudioClip& clip, const VoiceParams& params, double offset) {
    Voice v;
    v.frequency = clip.tone_frequency;
    v.shape = clip.tone_shape;
    v.length = std::max(0.0, static_cast<double>(clip.length));
    v.params = stored(params);
    v.time = std::clamp(offset, 0.0, v.length);
    // Mixes the voice's id into the seed, so that noise voices started together do not play the
    // same samples and merely add up louder.
    v.noise ^= static_cast<uint32_t>(voice * 2654435761u);
    std::lock_guard lock(mutex_);
    // An id already in the table starts afresh, with its old time, phase and pause replaced.
    voices_[voice] = v;
}

void SdlAudioBackend::voice_updated(uint64_t voice, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    // An unknown id is ignored, so an update never brings a stopped voice back.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = stored(params);
}

void SdlAudioBackend::voice_paused(uint64_t voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SdlAudioBackend::voice_stopped(uint64_t voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void SdlAudioBackend::listener_updated(float volume, const Vector3& position, const Quaternion& rotation) {
    std::lock_guard lock(mutex_);
    listener_volume_ = mathf::clamp01(volume);
    listener_position_ = position;
    listener_rotation_ = rotation;
}

size_t SdlAudioBackend::voice_count() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void SdlAudioBackend::mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    const double dt = 1.0 / rate_;
    for (auto& [id, v] : voices_) {
        if (v.paused || v.length <= 0.0) continue;
        const float pitch = std::clamp(v.params.pitch, -3.0f, 3.0f);
        if (pitch == 0.0f) continue;
        // Where the sound sits: its pan, and for placed sounds the side and distance from the listener.
        float pan = v.params.pan, gain = std::max(v.params.volume, 0.0f) * listener_volume_ * voice_gain;
        if (v.params.spatial_blend > 0.0f) {
            // Turned into the listener's own axes, x is how far the sound lies to the right, so
            // side runs from -1 to 1. The blend then moves pan and gain from flat to placed: at 10
            // m fall is 0.5, and a blend of 0.5 gives a gain factor of 0.75.
            const Vector3 rel = listener_rotation_.inverse() * (v.params.position - listener_position_);
            const float d = rel.magnitude();
            const float side = d > 1e-4f ? rel.x / d : 0.0f;
            const float fall = d > full_volume_distance ? full_volume_distance / d : 1.0f;
            pan = pan + (side - pan) * v.params.spatial_blend;
            gain *= 1.0f + (fall - 1.0f) * v.params.spatial_blend;
        }
        // Panning only turns down the far side: pan 0.5 leaves the right at full gain and halves
        // the left.
        const float left = gain * std::min(1.0f, 1.0f - pan), right = gain * std::min(1.0f, 1.0f + pan);
        const double step = dt * pitch;
        // A negative pitch runs the clip's time backwards, but the tone's phase still goes
        // forwards.
        const double phase_step = dt * v.frequency * std::fabs(pitch);
        for (int i = 0; i < frames; ++i) {
            if (v.time < 0.0 || v.time > v.length) {
                if (!v.params.loop) break;
                // Wraps from either end: in a 2 s clip, 2.01 becomes 0.01 going forwards and -0.01
                // becomes 1.99 going backwards.
                v.time = pitch > 0 ? std::fmod(v.time, v.length) : v.length + std::fmod(v.time, v.length);
            }
            float s = 0.0f;
            switch (v.shape) {
                case ToneShape::sine:
                    s = std::sin(static_cast<float>(v.phase) * 2.0f * mathf::pi);
                    break;
                case ToneShape::square:
                    s = v.phase < 0.5 ? 0.6f : -0.6f;
                    break;
                case ToneShape::noise:
                    v.noise = v.noise * 1664525u + 1013904223u;
                    // The top 24 bits divided by 2^23 give 0 to just under 2, shifted to -1..1.
                    s = static_cast<float>(v.noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
                    break;
            }
            if (v.shape != ToneShape::noise && v.frequency <= 0.0f) s = 0.0f;
            if (!v.params.loop) {
                // The nearer end of the clip sets the fade, so it works in both directions: 0.002
                // s from an end halves the sample. Loops skip it, or they would dip at every turn.
                const double edge = std::min(v.time, v.length - v.time);
                if (edge < fade_seconds) s *= static_cast<float>(std::max(edge, 0.0) / fade_seconds);
            }
            out[i * 2] += s * left;
            out[i * 2 + 1] += s * right;
            v.time += step;
            v.phase += phase_step;
            v.phase -= std::floor(v.phase);
        }
    }
    // Enough loud voices can still add up beyond full scale, so the sum is cut to the range here.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::desktop
