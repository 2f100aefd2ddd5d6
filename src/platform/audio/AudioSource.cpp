/*
 * Keeps the playing time of a source's voices and reports their changes to the back end. Starting
 * a voice takes an id from the audio system, tells the back end and lists the source as sounding.
 * From then on the system calls advance() once per frame, which moves the times, resends the
 * parameters and ends voices that have run out; when it answers false, the source is dropped until
 * it starts something again. Id 0 marks a silent clip voice, and without a system no voice starts.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

constexpr double end_tolerance = 1e-6;  // float frame times summed in double land a hair short of the end

// Warns once per run of the program, not once per object; the atomic exchange lets a single caller
// through even if several threads arrive together.
void warn_no_system(const GameObject& o) {
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        log_warning("object \"{}\": AudioSource without an audio system; it stays silent (call install_audio)",
                    o.name());
}

// Takes a snapshot of the source's settings for one voice. `scale` is the voice's own factor:
// volume 0.5 with a one-shot scale of 0.5 gives 0.25, and a negative volume counts as 0.
VoiceParams params_of(const AudioSource& s, float scale) {
    VoiceParams p;
    p.volume = s.mute ? 0.0f : std::max(s.volume, 0.0f) * scale;
    p.pitch = s.pitch;
    p.pan = std::clamp(s.pan_stereo, -1.0f, 1.0f);
    p.spatial_blend = std::clamp(s.spatial_blend, 0.0f, 1.0f);
    p.loop = s.loop;
    p.position = s.transform().position();
    p.mixer_group = s.output_audio_mixer_group;
    return p;
}

}  // namespace

void AudioSource::reflect(Registry<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::play_on_awake)
        .field("spatialBlend", &AudioSource::spatial_blend)
        .field("panStereo", &AudioSource::pan_stereo)
        .field("mute", &AudioSource::mute)
        .field("outputAudioMixerGroup", &AudioSource::output_audio_mixer_group)
        .field("dopplerLevel", &AudioSource::doppler_level)
        .field("minDistance", &AudioSource::min_distance)
        .field("maxDistance", &AudioSource::max_distance)
        .field("rolloffMode", &AudioSource::rolloff_mode)
        .field("bypassEffects", &AudioSource::bypass_effects)
        .field("bypassListenerEffects", &AudioSource::bypass_listener_effects)
        .field("bypassReverbZones", &AudioSource::bypass_reverb_zones)
        .field("velocityUpdateMode", &AudioSource::velocity_update_mode)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unpause);
}

void AudioSource::on_create() {
    system_ = world().system<AudioSystem>();
    if (!system_) warn_no_system(game_object());
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() { stop(); }

// After on_disable() this finds no voices left to end. The system lists sources by raw pointer, so
// one that is going away must not stay listed.
void AudioSource::on_destroy() { stop(); }

float AudioSource::effective_pitch() const { return std::clamp(pitch, -3.0f, 3.0f); }

bool AudioSource::start_voice(Voice& v, double offset) {
    if (!system_) {
        warn_no_system(game_object());
        return false;
    }
    v.id = system_->next_voice_id();
    v.time = offset;
    system_->backend().voice_started(v.id, *v.clip, params_of(*this, v.scale), offset);
    // A one-shot can start while the source is paused; it is reported as started and then paused,
    // so it waits for unpause() with the others.
    if (paused_) system_->backend().voice_paused(v.id, true);
    system_->add_sounding(*this);
    return true;
}

void AudioSource::end_voice(const Voice& v) {
    if (system_ && v.id != 0) system_->backend().voice_stopped(v.id);
}

void AudioSource::play() {
    // With no clip this returns before the running voice is touched.
    if (!clip) return;
    if (!is_active_and_enabled()) {
        log_warning("object \"{}\": cannot play a disabled audio source", game_object().name());
        return;
    }
    end_voice(main_);
    main_ = Voice{};
    Voice v;
    v.clip = clip;
    paused_ = false;
    // A clip of 0.42 s starts at 0.42 for a negative pitch and counts down to 0. If the voice
    // cannot start, main_ keeps id 0.
    if (start_voice(v, effective_pitch() < 0.0f ? clip->length : 0.0)) main_ = std::move(v);
}

void AudioSource::play_one_shot(const AssetRef<AudioClip>& shot, float volume_scale) {
    if (!shot) {
        log_warning("object \"{}\": play_one_shot was called without a clip", game_object().name());
        return;
    }
    if (!is_active_and_enabled()) {
        log_warning("object \"{}\": cannot play a one-shot on a disabled audio source", game_object().name());
        return;
    }
    Voice v;
    v.clip = shot;
    v.scale = std::max(volume_scale, 0.0f);
    v.one_shot = true;
    if (start_voice(v, effective_pitch() < 0.0f ? shot->length : 0.0)) shots_.push_back(std::move(v));
}

void AudioSource::stop() {
    end_voice(main_);
    main_ = Voice{};
    for (const Voice& v : shots_) end_voice(v);
    shots_.clear();
    paused_ = false;
    if (system_) system_->remove_sounding(*this);
}

void AudioSource::pause() {
    // With nothing sounding the flag stays false, so a later play_one_shot() does not start out
    // held.
    if (paused_ || !has_voices()) return;
    paused_ = true;
    if (!system_) return;
    if (main_.id) system_->backend().voice_paused(main_.id, true);
    for (const Voice& v : shots_) system_->backend().voice_paused(v.id, true);
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    if (!system_) return;
    if (main_.id) system_->backend().voice_paused(main_.id, false);
    for (const Voice& v : shots_) system_->backend().voice_paused(v.id, false);
}

bool AudioSource::is_playing() const { return has_voices() && !paused_; }

float AudioSource::time() const { return main_.id ? static_cast<float>(main_.time) : 0.0f; }

void AudioSource::set_time(float seconds) {
    if (!main_.id) return;
    // main_.clip is set whenever the id is, because play() checks the clip first. One-shots keep
    // their own times.
    main_.time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(main_.clip->length));
}

bool AudioSource::advance(double dt, AudioBackend& backend) {
    // Answering true keeps a paused source listed, so unpause() need not add it again.
    if (paused_) return has_voices();
    const double step = dt * effective_pitch();
    // One voice forward; false once a voice that does not loop has run off either end.
    auto run = [&](Voice& v, bool looping) {
        const double length = v.clip->length;
        v.time += step;
        if (length <= 0.0) return false;  // an empty clip cannot sound, looping or not
        if (step >= 0.0 && v.time >= length - end_tolerance) {
            if (!looping) return false;
            // With length 2, a time of 2.25 wraps to 0.25; keeping the overshoot stops loops from
            // drifting.
            v.time = std::fmod(v.time, length);
        } else if (step < 0.0 && v.time <= end_tolerance) {
            if (!looping) return false;
            // fmod keeps the sign of a negative time: with length 2, -0.25 becomes 2 - 0.25 =
            // 1.75.
            v.time = length + std::fmod(v.time, length);
        }
        return true;
    };
    if (main_.id) {
        if (run(main_, loop)) {
            // Parameters are sent on each advance so that changes to volume, pan or position reach
            // a voice that is already sounding.
            backend.voice_updated(main_.id, params_of(*this, 1.0f));
        } else {
            backend.voice_stopped(main_.id);
            main_ = Voice{};
        }
    }
    std::erase_if(shots_, [&](Voice& v) {
        if (run(v, false)) {
            backend.voice_updated(v.id, params_of(*this, v.scale));
            return false;
        }
        backend.voice_stopped(v.id);
        return true;
    });
    return has_voices();
}

}  // namespace engine
