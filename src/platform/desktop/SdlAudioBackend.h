// Sound through SDL audio. Until the game has recorded sounds, every clip plays as a generated
// tone (sine or square at its tone frequency) or as noise, for as long as the clip lasts, at
// its source's volume, pitch, pan and loop and the listener's volume. With
// SDL_AUDIODRIVER=dummy the device opens and plays into nothing, which is what CI uses.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace engine::desktop {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default output device and starts it; nullptr with `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    /// A back end that mixes only when asked (tests); no device.
    explicit SdlAudioBackend(int sample_rate = 48000);
    ~SdlAudioBackend() override;

    void voice_started(uint64_t voice, const AudioClip& clip, const VoiceParams& params, double offset) override;
    void voice_updated(uint64_t voice, const VoiceParams& params) override;
    void voice_paused(uint64_t voice, bool paused) override;
    void voice_stopped(uint64_t voice) override;
    void listener_updated(float volume, const Vector3& position, const Quaternion& rotation) override;

    /// Voices known (playing, paused, or finished but not yet stopped by the audio system).
    size_t voice_count() const;
    int sample_rate() const { return rate_; }
    /// Fills `frames` interleaved stereo frames with the mix of every voice (the device's
    /// thread calls this; tests call it directly).
    void mix(float* out, int frames);

private:
    struct Voice {
        float frequency = 0.0f;
        ToneShape shape = ToneShape::sine;
        double length = 0.0;
        VoiceParams params;
        bool paused = false;
        double time = 0.0;   // seconds into the clip
        double phase = 0.0;  // 0..1 of the tone's period
        uint32_t noise = 0x9e3779b9u;
    };

    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, Voice> voices_;
    float listener_volume_ = 1.0f;
    Vector3 listener_position_;
    Quaternion listener_rotation_;
    int rate_ = 48000;
    uint32_t device_ = 0;
};

}  // namespace engine::desktop
