#include "platform/kits/first_person/NPCAttack.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/NPCBase.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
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
    if (tracer_) tracer_->set_enabled(false);
    if (flash_) flash_->set_enabled(false);
}

void NPCAttack::on_update() {
    if (effectsOff_ >= 0.0f && world().time().time() >= effectsOff_) {
        effectsOff_ = -1.0f;
        if (tracer_) tracer_->set_enabled(false);
        if (flash_) flash_->set_enabled(false);
    }
}

void NPCAttack::Fire() {
    NPCBase* self = npc.get();
    if (!self || !self->target) return;
    const float now = world().time().time();
    if (fireRate > 0.0f && now - lastShot_ < 1.0f / fireRate) return;
    lastShot_ = now;
    ++shotsFired;
    const Vector3 from = muzzle ? muzzle->position() : self->eye_position();
    Vector3 aim = self->target_aim_point() - from;
    const float length = aim.magnitude();
    Random& random = world().random();
    const float spread = inaccuracy * length / 10.0f;
    aim += Vector3{random.range(-spread, spread), random.range(-spread, spread), random.range(-spread, spread)};
    Vector3 end = from + aim.normalized() * range;
    std::string what = "nothing";
    if (auto* physics = world().system<PhysicsWorld>()) {
        // From the eye the soldier's own capsule is left behind (a ray leaves what it starts in).
        if (const auto hit = physics->raycast(from, aim, range)) {
            end = hit->point;
            GameObject& struck = *hit->game_object;
            what = struck.name();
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
        tracer_->set_enabled(true);
    }
    if (flash_) flash_->set_enabled(true);
    effectsOff_ = now + flashTime;
    if (auto* source = game_object().get<AudioSource>()) {
        if (source->clip) source->play();
    }
}

void NPCAttack::reflect(Registry<NPCAttack>& r) {
    r.field("damage", &NPCAttack::damage)
        .field("fireRate", &NPCAttack::fireRate)
        .field("range", &NPCAttack::range)
        .field("inaccuracy", &NPCAttack::inaccuracy)
        .field("muzzle", &NPCAttack::muzzle)
        .field("flashTime", &NPCAttack::flashTime)
        .field("npc", &NPCAttack::npc)
        .field("shotsFired", &NPCAttack::shotsFired)
        .op("Fire", &NPCAttack::Fire);
}

}  // namespace engine
