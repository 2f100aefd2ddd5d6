// A particle emitter simulated as data: how many particles live, how old they
// are and where they fly, so game logic (smoke that must stop, sparks that
// must finish) behaves the same headless. Particles follow game time.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

namespace engine {

class RenderSystem;

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    /// Seconds of one emission cycle.
    float duration = 5.0f;
    /// Starts the cycle again when it ends; otherwise emission stops after `duration`.
    bool looping = true;
    bool play_on_awake = true;
    float start_lifetime = 5.0f;
    /// Speed along the object's forward axis at emission, units per second.
    float start_speed = 5.0f;
    float start_size = 1.0f;
    Color start_color = Color::white();
    /// Particles per second while emitting.
    float emission_rate = 10.0f;
    int32_t max_particles = 1000;
    /// Particles are left behind in the world; otherwise they move with the object.
    bool world_space = false;
    AssetRef<Material> material;

    /// Starts (or restarts) the emission cycle.
    void play();
    /// Ends emission; live particles finish their lives unless `StopEmittingAndClear`.
    void stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Emits `count` particles at once, whether or not the system is playing.
    void emit(int count);
    void clear() { particles_.clear(); }
    void pause() { paused_ = true; }

    /// Between play() and stop() (or the end of a non-looping cycle once its particles are gone).
    bool is_playing() const { return playing_ && !paused_; }
    bool is_emitting() const { return playing_ && emitting_ && !paused_; }
    bool is_paused() const { return paused_; }
    /// Playing or with particles still alive.
    bool is_alive() const { return is_playing() || !particles_.empty(); }
    int particle_count() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return cycle_time_; }

    /// This system's own copy of its material, made on first use (nullptr without one).
    Material* instance_material();

    /// Advances the simulation by `dt` game seconds (the frame update does this).
    void simulate(float dt);

    void on_create() override;
    void on_enable() override;
    void on_update() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<ParticleSystem>& r);

private:
    void spawn(int count);

    std::vector<Particle> particles_;
    float cycle_time_ = 0.0f;
    float emit_carry_ = 0.0f;  // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    const Material* own_material_ = nullptr;
    RenderSystem* system_ = nullptr;
    int32_t render_slot_ = -1;  // on the render system's list while enabled
};

}  // namespace engine
