// Advances every sounding source once per frame (phase 1, by that frame's
// unscaled time) and keeps the back end informed; holds the listener volume.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public System {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    /// The null back end, when that is what this system runs on (headless); else nullptr.
    NullAudioBackend* null_backend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

    float listener_volume() const { return listener_volume_; }
    /// Clamped to 0..1.
    void set_listener_volume(float volume);
    /// The listener whose pose the back end hears from (the last enabled one).
    AudioListener* listener() const { return listener_.get(); }
    /// Sources with something sounding, in the order they started.
    size_t sounding_sources() const { return sounding_.size(); }

    void sample_input(World& world) override;
    void app_pause(World& world, bool paused) override { app_paused_ = paused; }

    // Called by sources and listeners.
    uint64_t next_voice_id() { return next_voice_++; }
    void add_sounding(AudioSource& source);
    void remove_sounding(AudioSource& source);
    void set_listener(AudioListener* listener);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sounding_;
    Ref<AudioListener> listener_;
    float listener_volume_ = 1.0f;
    uint64_t next_voice_ = 1;
    bool app_paused_ = false;  // the application is in the background: time stands still
    bool advancing_ = false;
};

}  // namespace engine
