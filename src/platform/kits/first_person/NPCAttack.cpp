/*
 * Carries out a whole shot inside Fire: the rate check, the ray, the damage and the start of the
 * effects. The update only ends the flash, once game time reaches effectsOff_; a negative value
 * there means that no flash is running. Tracer, light, flash object and sound are each optional,
 * and the shot does its damage without them.
 */
#include "platform/kits/first_person/NPCAttack.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/NPCBase.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"

namespace engine {

void NPCAttack::on_create() {
    if (!npc) npc = game_object().get<NPCBase>();
    if (muzzle) {
        tracer_ = muzzle->game_object().get<LineRenderer>();
        flash_ = muzzle->game_object().get<Light>();
    }
    source_ = game_object().get<AudioSource>();
    // Hides a tracer, light or flash object that the scene left switched on.
    ShowEffects(false);
}

void NPCAttack::on_update() {
    if (effectsOff_ >= 0.0f && world().time().time() >= effectsOff_) {
        // Back to the idle value, so the effects are switched off once per flash and not on every
        // later frame.
        effectsOff_ = -1.0f;
        ShowEffects(false);
    }
}

void NPCAttack::ShowEffects(bool on) {
    if (tracer_) tracer_->set_enabled(on);
    if (flash_) flash_->intensity = on ? flashIntensity : 0.0f;
    if (muzzleFlash) muzzleFlash->set_active(on);
}

void NPCAttack::Fire() {
    NPCBase* self = npc.get();
    if (!self || !self->target) return;
    const float now = world().time().time();
    // At fireRate 2 a call within 0.5 seconds of the last shot is refused and changes nothing. A
    // rate of zero or less means no limit, and the test also keeps it out of the division.
    if (fireRate > 0.0f && now - lastShot_ < 1.0f / fireRate) return;
    lastShot_ = now;
    ++shotsFired;
    const Vector3 from = muzzle ? muzzle->position() : self->eye_position();
    Vector3 aim = self->target_aim_point() - from;
    // Spread grows with distance, which keeps the cone the same: inaccuracy 0.2 gives up to 0.2 m
    // per axis at 10 m and 0.6 m at 30 m.
    const float spread = inaccuracy * aim.magnitude() / 10.0f;
    Random& random = world().random();
    aim += Vector3{random.range(-spread, spread), random.range(-spread, spread), random.range(-spread, spread)};
    // A miss draws its tracer to full range; a hit moves the end to the point struck.
    Vector3 end = from + aim.normalized() * range;
    const char* what = "nothing";
    if (auto* physics = world().system<PhysicsWorld>()) {
        if (const auto hit = physics->raycast(from, aim, range)) {
            end = hit->point;
            GameObject& struck = *hit->game_object;
            what = struck.name().c_str();
            // The search goes up through the parents, since the collider struck may sit on a child
            // of the character. The player is tried first and gets only the amount; the other
            // receiver also gets the direction, the origin and this soldier's transform.
            if (auto* player = struck.get_in_parent<FPSPlayerComponent>()) {
                player->ApplyDamage(damage);
            } else if (auto* receiver = struck.get_in_parent<CharacterDamage>()) {
                receiver->ApplyDamage(damage, aim, from, &transform(), false);
            }
        }
    }
    log_info("soldier {} fires at {}: hits {}", game_object().name(), self->target->game_object().name(), what);
    if (tracer_) {
        tracer_->set_position_count(2);
        tracer_->set_position(0, from);
        tracer_->set_position(1, end);
    }
    ShowEffects(true);
    // A shot at time 10 with flashTime 0.06 goes dark at the first update from 10.06 on; another
    // shot before then moves the end back.
    effectsOff_ = now + flashTime;
    if (source_ && fireSound) source_->play_one_shot(fireSound);
}

void NPCAttack::reflect(Registry<NPCAttack>& r) {
    r.field("damage", &NPCAttack::damage)
        .field("fireRate", &NPCAttack::fireRate)
        .field("range", &NPCAttack::range)
        .field("inaccuracy", &NPCAttack::inaccuracy)
        .field("muzzle", &NPCAttack::muzzle)
        .field("muzzleFlash", &NPCAttack::muzzleFlash)
        .field("flashTime", &NPCAttack::flashTime)
        .field("flashIntensity", &NPCAttack::flashIntensity)
        .field("fireSound", &NPCAttack::fireSound)
        .field("npc", &NPCAttack::npc)
        .field("shotsFired", &NPCAttack::shotsFired)
        .op("Fire", &NPCAttack::Fire);
}

}  // namespace engine
