/*
 * Drives sound once per frame: sample_input() gives the back end the listener's pose and volume,
 * then advances the listed sources and drops those with nothing left. Sources add and remove
 * themselves, and listed_ on the source says whether it counts as sounding. While the list is
 * being walked a removal just clears that flag, and the entry goes after the loop.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace engine {

// backend_ ends up non-null either way, which backend() relies on when it dereferences it.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::set_listener_volume(float volume) { listener_volume_ = mathf::clamp01(volume); }

void AudioSystem::set_listener(AudioListener* listener) { listener_.reset(listener); }

void AudioSystem::add_sounding(AudioSource& source) {
    if (source.listed_) return;
    source.listed_ = true;
    sounding_.push_back(&source);
}

void AudioSystem::remove_sounding(AudioSource& source) {
    if (!source.listed_) return;
    source.listed_ = false;
    // While advancing, the loop below compacts the list itself.
    if (!advancing_) std::erase(sounding_, &source);
}

void AudioSystem::sample_input(World& world) {
    if (AudioListener* l = listener_.get()) {
        backend_->listener_updated(listener_volume_, l->transform().position(), l->transform().rotation());
    } else {
        // Without a listener the volume still has to reach the back end, so it goes out with a
        // pose at the origin.
        backend_->listener_updated(listener_volume_, Vector3::zero(), Quaternion::identity());
    }
    if (app_paused_) return;
    const double dt = world.time().unscaled_delta_time();
    advancing_ = true;
    // The count is fixed up front: a source added during the loop waits for the next frame, and
    // indexing still works when push_back moves the array.
    const size_t n = sounding_.size();
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = sounding_[i];
        if (s->listed_ && !s->advance(dt, *backend_)) s->listed_ = false;
    }
    advancing_ = false;
    std::erase_if(sounding_, [](const AudioSource* s) { return !s->listed_; });
}

}  // namespace engine
