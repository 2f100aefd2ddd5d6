/*
 * Shows shots with two fixed pools, tracers and impact marks, each used as a ring. BulletTracers
 * takes the next slot of each and stamps the tracer with the game time; on_update fades tracers by
 * their age and hides them when their time is up. A negative shown_at means a free tracer, and
 * live_tracers_ counts the others, so each place that changes one must change the other. Marks
 * have no timer and stay until their slot is reused.
 */
#include "platform/kits/first_person/WeaponEffectsComponent.h"

#include <optional>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

void WeaponEffectsComponent::on_create() {
    // The pools are root objects: marks stay on the walls whatever this object does.
    for (int i = 0; i < tracerCount; ++i) {
        GameObject& o = world().create_object("Tracer");
        o.set_layer(LayerMask::ignore_raycast_layer);
        LineRenderer& line = o.add<LineRenderer>();
        line.set_position_count(2);
        line.start_width = line.end_width = tracerWidth;
        line.set_enabled(false);
        // The -1 marks the slot as free, which on_update and on_disable skip.
        tracers_.push_back({&line, -1.0f});
    }
    for (int i = 0; i < markCount; ++i) {
        GameObject& o = world().create_object("Impact Mark");
        o.set_layer(LayerMask::ignore_raycast_layer);
        MeshRenderer& mesh = o.add<MeshRenderer>();
        mesh.mesh = PrimitiveMesh::Quad;
        if (markMaterial) mesh.set_material(markMaterial);
        o.transform().set_local_scale(Vector3::one() * markSize);
        o.set_active(false);
        marks_.push_back(&o);
    }
}

void WeaponEffectsComponent::BulletTracers(const Vector3& direction, const Transform* muzzle) {
    if (!muzzle) return;
    std::optional<RaycastHit> hit;
    if (PhysicsWorld* physics = world().system<PhysicsWorld>())
        hit = physics->raycast(muzzle->position(), direction, tracerRange, tracerMask);
    // The pointer refers to the local hit, which lives until this call returns.
    BulletTracers(direction, muzzle, hit ? &*hit : nullptr);
}

void WeaponEffectsComponent::BulletTracers(const Vector3& direction, const Transform* muzzle, const RaycastHit* hit) {
    // An empty tracer pool also ends the call before marks and particles, and keeps the modulo
    // below from dividing by zero.
    if (!muzzle || tracers_.empty()) return;
    const Vector3 from = muzzle->position();
    // Normalizing makes the length of direction irrelevant: (0, 0, 2) still ends 200 units away at
    // the default range, not 400.
    const Vector3 to = hit ? hit->point : from + direction.normalized() * tracerRange;
    if (hit) {
        if (!marks_.empty()) {
            GameObject* mark = marks_[next_mark_];
            // With 32 marks, the 33rd hit moves the first one.
            next_mark_ = (next_mark_ + 1) % marks_.size();
            // The quad faces -Z: turn it to face out of the surface, a hair above it.
            mark->transform().set_position(hit->point + hit->normal * 0.005f);
            mark->transform().set_rotation(Quaternion::look_rotation(-hit->normal));
            mark->set_active(true);
        }
        if (impactParticles) {
            impactParticles->transform().set_position(hit->point + hit->normal * 0.02f);
            impactParticles->emit(impactParticleCount);
        }
    }
    Tracer& t = tracers_[next_tracer_];
    next_tracer_ = (next_tracer_ + 1) % tracers_.size();
    // A slot reused while still visible is already counted, so only a free one adds to the total.
    if (t.shown_at < 0.0f) ++live_tracers_;
    t.shown_at = world().time().time();
    t.line->set_position(0, from);
    t.line->set_position(1, to);
    t.line->start_color = t.line->end_color = tracerColor;
    // The far end is fainter: 0.9 * 0.3 = 0.27 alpha with the default colour.
    t.line->end_color.a = tracerColor.a * 0.3f;
    t.line->set_enabled(true);
    ++tracers_drawn_;
}

void WeaponEffectsComponent::on_update() {
    // Skips the pool scan on frames with no visible tracer.
    if (live_tracers_ == 0) return;
    const float now = world().time().time();
    for (Tracer& t : tracers_) {
        if (t.shown_at < 0.0f) continue;
        const float age = now - t.shown_at;
        if (age >= tracerTime) {
            t.line->set_enabled(false);
            t.shown_at = -1.0f;
            --live_tracers_;
            continue;
        }
        // The expiry test above guarantees that tracerTime is not zero here. At age 0.02 of 0.08,
        // fade is 0.75, so the default start alpha falls from 0.9 to 0.675.
        const float fade = 1.0f - age / tracerTime;
        t.line->start_color.a = tracerColor.a * fade;
        t.line->end_color.a = tracerColor.a * 0.3f * fade;
    }
}

// The tracers are root objects that only this component's frame fades and hides: with the rig away
// they would hang in the air as they were.
void WeaponEffectsComponent::on_disable() {
    // Frees the slots as expiry does, so a later shot counts them afresh.
    for (Tracer& t : tracers_) {
        if (t.shown_at < 0.0f) continue;
        t.line->set_enabled(false);
        t.shown_at = -1.0f;
    }
    live_tracers_ = 0;
}

// The pool sizes are read in on_create alone, so changing tracerCount or markCount afterwards does
// not resize the pools.
void WeaponEffectsComponent::reflect(Registry<WeaponEffectsComponent>& r) {
    r.field("tracerCount", &WeaponEffectsComponent::tracerCount)
        .field("tracerTime", &WeaponEffectsComponent::tracerTime)
        .field("tracerWidth", &WeaponEffectsComponent::tracerWidth)
        .field("tracerColor", &WeaponEffectsComponent::tracerColor)
        .field("tracerRange", &WeaponEffectsComponent::tracerRange)
        .field("tracerMask", &WeaponEffectsComponent::tracerMask)
        .field("markCount", &WeaponEffectsComponent::markCount)
        .field("markSize", &WeaponEffectsComponent::markSize)
        .field("markMaterial", &WeaponEffectsComponent::markMaterial)
        .field("impactParticles", &WeaponEffectsComponent::impactParticles)
        .field("impactParticleCount", &WeaponEffectsComponent::impactParticleCount);
}

}  // namespace engine
