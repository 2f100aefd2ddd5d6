/*
 * Ties a listener component to its world's audio system, which is looked up once in on_create and
 * so has to be there by then, and offers the volume through calls that need only the world.
 */
#include "platform/audio/AudioListener.h"

#include <atomic>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

void warn_no_system() {
    static std::atomic<bool> warned{false};
    // exchange lets only the first caller log, once per process, whichever thread or world it
    // comes from.
    if (!warned.exchange(true))
        log_warning("audio listener: no audio system in this world; the volume stays 1 (call install_audio)");
}

}  // namespace

float AudioListener::volume(const World& world) {
    const AudioSystem* audio = world.system<AudioSystem>();
    return audio ? audio->listener_volume() : 1.0f;
}

void AudioListener::set_volume(World& world, float volume) {
    AudioSystem* audio = world.system<AudioSystem>();
    if (!audio) {
        warn_no_system();
        return;
    }
    audio->set_listener_volume(volume);
}

void AudioListener::on_create() {
    system_ = world().system<AudioSystem>();
    if (!system_) warn_no_system();
}

void AudioListener::on_enable() {
    if (system_) system_->set_listener(this);
}

void AudioListener::on_disable() {
    // Clears only its own registration, since a listener enabled later may have replaced it.
    if (system_ && system_->listener() == this) system_->set_listener(nullptr);
}

}  // namespace engine
