// What the audio system tells the machine that makes sound. The logic of
// playback (times, lengths, playing flags) lives in AudioSystem and is the same
// headless and on the desktop; a back end only follows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class AudioClip;

/// The mix settings of one playing voice, as a back end needs them.
struct VoiceParams {
    float volume = 1.0f;  // source volume x one-shot scale, 0 when muted
    float pitch = 1.0f;
    float pan = 0.0f;            // -1 left .. 1 right
    float spatial_blend = 0.0f;  // 0: flat 2D, 1: fully placed in the world
    bool loop = false;
    Vector3 position;
    std::string_view mixer_group;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A voice starts at `offset` seconds into its clip.
    virtual void voice_started(uint64_t voice, const AudioClip& clip, const VoiceParams& params, double offset) = 0;
    /// Once per frame for every voice still sounding.
    virtual void voice_updated(uint64_t voice, const VoiceParams& params) = 0;
    virtual void voice_paused(uint64_t voice, bool paused) = 0;
    /// The voice ended (clip over, stopped, or its source went away).
    virtual void voice_stopped(uint64_t voice) = 0;
    /// Once per frame: the listener's global volume (0..1) and pose.
    virtual void listener_updated(float volume, const Vector3& position, const Quaternion& rotation) = 0;
};

/// Makes no sound and remembers what would be sounding, so tests can look.
class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        VoiceParams params;
        bool paused = false;
    };

    void voice_started(uint64_t voice, const AudioClip& clip, const VoiceParams& params, double offset) override;
    void voice_updated(uint64_t voice, const VoiceParams& params) override;
    void voice_paused(uint64_t voice, bool paused) override;
    void voice_stopped(uint64_t voice) override;
    void listener_updated(float volume, const Vector3& position, const Quaternion& rotation) override;

    const std::unordered_map<uint64_t, Voice>& voices() const { return voices_; }
    int64_t started_count() const { return started_; }
    float listener_volume() const { return listener_volume_; }

private:
    std::unordered_map<uint64_t, Voice> voices_;
    int64_t started_ = 0;
    float listener_volume_ = 1.0f;
};

}  // namespace engine
