// The ears of the scene, usually on the camera, and the global volume every
// source is heard at (the game mutes everything at game over and pause with it).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"

namespace engine {

class AudioSystem;
class World;

class AudioListener : public Behaviour {
public:
    /// Global volume 0..1 of the world's audio (1 at start).
    static float volume(const World& world);
    static void set_volume(World& world, float volume);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    static void reflect(Registry<AudioListener>&) {}

private:
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
