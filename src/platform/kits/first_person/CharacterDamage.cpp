/*
 * Takes hits for a character and carries out its death. A hit passes the dead check and Accepts,
 * lowers the hit points, reaches OnHit and may end in Die, which frees the physics body and
 * schedules removal.
 */
#include "platform/kits/first_person/CharacterDamage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"

namespace engine {

// Replaces whatever the field held with the hit points at creation.
void CharacterDamage::on_create() { initialHitPoints = hitPoints; }

void CharacterDamage::ApplyDamage(float damage, const Vector3& direction, const Vector3& attackerPosition,
                                  Transform* attacker, bool isPlayer) {
    if (dead) return;
    const DamageHit hit{damage, direction, attackerPosition, Ref<Transform>(attacker), isPlayer};
    if (!Accepts(hit)) return;
    hitPoints -= damage;
    ++hitsTaken;
    lastHitTime = world().time().time();
    OnHit(hit);
    // The flag is tested again because an OnHit override may already have caused the death.
    if (hitPoints <= 0.0f && !dead) Die(hit);
}

void CharacterDamage::Die(const DamageHit& hit) {
    dead = true;
    log_info("\"{}\" is down after {} hits", name(), hitsTaken);
    // The body may sit on an object above this one. It stops being kinematic before the push,
    // since a kinematic body does not respond to forces.
    if (PhysicsBody* body = game_object().get_in_parent<PhysicsBody>()) {
        body->is_kinematic = false;
        body->use_gravity = true;
        body->wake_up();
        // The direction is normalised and a velocity change ignores mass, so deathPush alone sets
        // the speed added.
        body->add_force(hit.direction.normalized() * deathPush, ForceMode::velocity_change);
    }
    if (removeBodyDelay >= 0.0f) world().destroy(game_object(), removeBodyDelay);
}

void CharacterDamage::reflect(Registry<CharacterDamage>& r) {
    r.field("hitPoints", &CharacterDamage::hitPoints)
        .field("removeBodyDelay", &CharacterDamage::removeBodyDelay)
        .field("deathPush", &CharacterDamage::deathPush)
        .field("initialHitPoints", &CharacterDamage::initialHitPoints)
        .field("dead", &CharacterDamage::dead)
        .field("hitsTaken", &CharacterDamage::hitsTaken)
        .field("lastHitTime", &CharacterDamage::lastHitTime)
        .op_fn<float>("ApplyDamage", [](CharacterDamage& c, const float& damage) {
            c.ApplyDamage(damage, Vector3::zero(), c.transform().position(), nullptr, false);
        });
}

}  // namespace engine
