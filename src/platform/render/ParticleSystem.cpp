/*
 * Simulates an emitter on game time. Each update passes the frame's delta to simulate, which ages,
 * moves and removes particles and then lets spawn add what the emission rate owes. The flags
 * playing_, emitting_ and paused_ carry the state between play, stop and simulate, while
 * cycle_time_ and emit_carry_ hold the progress of the current cycle. The render system is
 * optional: without one the simulation runs the same.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void ParticleSystem::reflect(Registry<ParticleSystem>& r) {
    r.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::play_on_awake)
        .field("startLifetime", &ParticleSystem::start_lifetime)
        .field("startSpeed", &ParticleSystem::start_speed)
        .field("startSize", &ParticleSystem::start_size)
        .field("startColor", &ParticleSystem::start_color)
        .field("emissionRate", &ParticleSystem::emission_rate)
        .field("maxParticles", &ParticleSystem::max_particles)
        .field("worldSpace", &ParticleSystem::world_space)
        .field("material", &ParticleSystem::material)
        .op("Play", &ParticleSystem::play)
        .op_fn("Stop", [](ParticleSystem& p) { p.stop(); })
        .op("Emit", &ParticleSystem::emit)
        .op("Clear", &ParticleSystem::clear);
}

// Looked up once, before on_enable uses it; null when the world has no render system at this
// point.
void ParticleSystem::on_create() { system_ = world().system<RenderSystem>(); }

void ParticleSystem::on_enable() {
    if (system_) system_->add(*this, render_slot_);
    if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
    if (system_) system_->remove(*this, render_slot_);
    // An inactive system shows nothing; it starts clean when it comes back.
    playing_ = emitting_ = paused_ = false;
    particles_.clear();
}

void ParticleSystem::on_destroy() {
    if (system_) system_->remove(*this, render_slot_);
}

void ParticleSystem::on_update() { simulate(world().time().delta_time()); }

// A running system is left alone unless its emission has ended, a paused one goes on with its
// cycle time and carry, and a stopped one starts both from zero. Live particles are kept in every
// case.
void ParticleSystem::play() {
    if (playing_ && !paused_) {
        if (!emitting_) {  // a finished cycle still fading out: start the next one
            emitting_ = true;
            cycle_time_ = 0.0f;
        }
        return;
    }
    if (!paused_) {
        cycle_time_ = 0.0f;
        emit_carry_ = 0.0f;
    }
    playing_ = emitting_ = true;
    paused_ = false;
}

void ParticleSystem::stop(ParticleStopBehavior behavior) {
    // paused_ is cleared as well because simulate does nothing while it is set, and the remaining
    // particles could not finish their lives.
    playing_ = emitting_ = paused_ = false;
    emit_carry_ = 0.0f;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::emit(int count) { spawn(count); }

void ParticleSystem::spawn(int count) {
    // The excess is dropped, not queued: with a limit of 1000 and 995 alive, a request for 10 adds
    // 5. The room turns negative when the limit is lowered below the live count; then nothing is
    // added and nothing removed.
    const int room = std::max(max_particles, 0) - particle_count();
    count = std::min(count, room);
    if (count <= 0) return;
    // Without world_space, positions and velocities are relative to the object, so they start at
    // zero along the local forward axis.
    const Vector3 origin = world_space ? transform().position() : Vector3::zero();
    const Vector3 dir = world_space ? transform().forward() : Vector3::forward();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = dir * start_speed;
        p.lifetime = std::max(start_lifetime, 0.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Runs before spawn so that the dead free their room in the same step, and new particles begin
    // at age 0, unmoved.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Comes after the ageing, so particles left by stop() or made by emit() still live out their
    // time.
    if (!playing_) return;
    if (emitting_) {
        float emit_time = dt;
        cycle_time_ += dt;
        if (cycle_time_ >= duration) {
            if (looping && duration > 0.0f) {
                // A long frame can span several cycles: with a duration of 5, a time of 15.2 wraps
                // to 0.2.
                cycle_time_ = std::fmod(cycle_time_, duration);
            } else {
                // With a duration of 5, a time of 4.9 and dt = 0.3, the overshoot is 0.2 and 0.1
                // seconds still emit. If duration was lowered in mid-cycle the result can be
                // negative, hence the clamp below.
                emit_time -= cycle_time_ - duration;  // only the part of the frame inside the cycle emits
                cycle_time_ = duration;
                emitting_ = false;
            }
        }
        emit_carry_ += std::max(emission_rate, 0.0f) * std::max(emit_time, 0.0f);
        // At 10 per second and dt = 0.016 each frame owes 0.16, so the first particle comes in the
        // seventh frame and 0.12 is carried on.
        const int whole = static_cast<int>(emit_carry_);
        emit_carry_ -= static_cast<float>(whole);
        spawn(whole);
    }
    // A finished cycle stays "playing" until its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Material* ParticleSystem::instance_material() {
    if (!material) return nullptr;
    // Assigning another material makes the next call copy that one. Tinting the copy leaves the
    // shared asset as it was.
    if (material.get() != own_material_) {
        auto own = std::make_shared<Material>(*material);
        own->name += " (Instance)";
        // Taken before the move, which empties own.
        own_material_ = own.get();
        material = std::move(own);
    }
    return material.get();
}

}  // namespace engine
