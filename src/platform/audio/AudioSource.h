// A sound emitter on a game object: one clip with volume, pitch and loop, plus
// any number of overlapping one-shots. Playback time is tracked here the same
// way headless and on the desktop, so "is it still playing?" is game logic
// that tests can rely on.
//
// Time: sources advance by the unscaled frame time x pitch, as common engines
// do. A time scale of 0 (pause) does not stop sounds; the game follows the
// time scale where it wants to by setting pitch (the firearm sets its pitch
// to the time scale) and mutes through the listener volume.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"

namespace engine {

class AudioSystem;
class AudioBackend;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };
enum class AudioVelocityUpdateMode { Auto, Fixed, Dynamic };

class AudioSource : public Behaviour {
public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    /// Playback rate: 2 plays twice as fast (and ends in half the time); negative plays backwards
    /// from the end. Clamped to -3..3 when used.
    float pitch = 1.0f;
    bool loop = false;
    /// Plays the clip whenever the source becomes enabled (and active).
    bool play_on_awake = true;
    float spatial_blend = 0.0f;
    float pan_stereo = 0.0f;
    /// Silent, but time still runs and is_playing() still answers true.
    bool mute = false;
    std::string output_audio_mixer_group;

    // 3D settings the desktop back end uses; logic ignores them.
    float doppler_level = 1.0f;
    float min_distance = 1.0f;
    float max_distance = 500.0f;
    AudioRolloffMode rolloff_mode = AudioRolloffMode::Logarithmic;
    bool bypass_effects = false;
    bool bypass_listener_effects = false;
    bool bypass_reverb_zones = false;
    AudioVelocityUpdateMode velocity_update_mode = AudioVelocityUpdateMode::Auto;

    /// Starts `clip` from its beginning (its end for a negative pitch); replaces what the clip
    /// voice played. One-shots keep playing. Refused with a warning on a disabled source.
    void play();
    /// Plays `shot` once over whatever else sounds, at volume x `volume_scale`; leaves `clip` alone.
    void play_one_shot(const AssetRef<AudioClip>& shot, float volume_scale = 1.0f);
    /// Stops the clip and every one-shot.
    void stop();
    void pause();
    void unpause();
    /// The clip or a one-shot is sounding (paused sources are not playing).
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    /// Seconds into the clip voice (0 when it is not playing).
    float time() const;
    void set_time(float seconds);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<AudioSource>& r);

private:
    friend class AudioSystem;
    struct Voice {
        uint64_t id = 0;
        AssetRef<AudioClip> clip;
        double time = 0.0;
        float scale = 1.0f;
        bool one_shot = false;
    };

    /// Advances every voice by `dt` seconds of playing time; answers whether any still sounds.
    bool advance(double dt, AudioBackend& backend);
    bool start_voice(Voice& v, double offset);
    void end_voice(const Voice& v);
    float effective_pitch() const;
    bool has_voices() const { return main_.id != 0 || !shots_.empty(); }

    AudioSystem* system_ = nullptr;
    Voice main_;  // id 0: the clip voice is silent
    std::vector<Voice> shots_;
    bool paused_ = false;
    bool listed_ = false;  // in the system's list of sounding sources
};

}  // namespace engine
