/*
 * Gives props their reaction to damage: breaking, exploding or falling. Explosive objects and
 * mines share one blast routine, which finds the objects in reach and passes weakened damage to
 * characters, the player and other props. A blast can therefore set off further blasts inside its
 * own call. Each prop sets a flag before its effect and checks it on entry, so it reacts once and
 * such chains come to an end.
 */
#include "platform/kits/first_person/DamageableProps.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

// --- breakable ------------------------------------------------------------------------------------

void BreakableObject::ApplyDamage(float damage) {
    if (broken) return;
    hitPoints -= damage;
    if (hitPoints > 0.0f) return;
    broken = true;
    log_info("\"{}\" broke", name());
    // The replacement takes over the pose at the moment of breaking, so a prop that has moved
    // since the scene began still breaks where it is.
    if (brokenObject) {
        brokenObject->transform().set_position(transform().position());
        brokenObject->transform().set_rotation(transform().rotation());
        brokenObject->set_active(true);
    }
    game_object().set_active(false);
}

void BreakableObject::reflect(Registry<BreakableObject>& r) {
    r.field("hitPoints", &BreakableObject::hitPoints)
        .field("brokenObject", &BreakableObject::brokenObject)
        .field("broken", &BreakableObject::broken)
        .op("ApplyDamage", &BreakableObject::ApplyDamage);
}

// --- explosions -----------------------------------------------------------------------------------

void Explosion::Detonate(GameObject& source) const {
    const Vector3 centre = source.transform().position();
    log_info("\"{}\" exploded", source.name());
    // Comes before the radius check, so an explosion with no reach still shows its particles.
    if (particles) {
        particles->transform().set_position(centre);
        particles->emit(particleCount);
    }
    PhysicsWorld* physics = source.world().system<PhysicsWorld>();
    if (!physics || radius <= 0.0f) return;
    // Each object once, even with several colliders in reach.
    std::vector<GameObject*> reached;
    // The objects are gathered before any is hurt, because damage may hide objects or start
    // another blast. Each nested blast has its own list, so one object can be hurt by several
    // explosions.
    for (Collider* c : physics->overlap_sphere(centre, radius)) {
        GameObject& o = c->game_object();
        if (&o == &source || std::find(reached.begin(), reached.end(), &o) != reached.end()) continue;
        reached.push_back(&o);
    }
    for (GameObject* o : reached) {
        const Vector3 away = o->transform().position() - centre;
        // Measured to the object's position, not to its nearest surface. With radius 5 and
        // distance 2 the falloff is 0.6, so damage 80 becomes 48 and force 8 becomes 4.8. A large
        // object can touch the sphere while its position lies outside it; the clamp then gives 0
        // instead of a negative value.
        const float falloff = std::clamp(1.0f - away.magnitude() / radius, 0.0f, 1.0f);
        const float hurt = damage * falloff;
        // These tests are independent, so an object with several of these components passes the
        // damage to each. Only components on the collider's own object are looked up.
        if (auto* character = o->get<CharacterDamage>())
            character->ApplyDamage(hurt, away, centre, &source.transform(), false);
        if (auto* player = o->get<FPSPlayerComponent>()) player->ApplyDamage(hurt);
        if (auto* breakable = o->get<BreakableObject>()) breakable->ApplyDamage(hurt);
        if (auto* explosive = o->get<ExplosiveObject>()) explosive->ApplyDamage(hurt);
        if (auto* mine = o->get<MineExplosion>()) mine->ApplyDamage(hurt);
        if (auto* fruit = o->get<FallingFruit>()) fruit->ApplyDamage(hurt);
        // Comes after the damage, so a body that a hit has just released, such as a fruit's, is
        // also pushed. The mass does not matter to a velocity change.
        if (auto* body = o->get<PhysicsBody>(); body && !body->is_kinematic)
            body->add_force(away.normalized() * (force * falloff), ForceMode::velocity_change);
    }
}

void ExplosiveObject::ApplyDamage(float damage) {
    if (exploded) return;
    hitPoints -= damage;
    // Reaching exactly 0 is enough to explode.
    if (hitPoints <= 0.0f) Explode();
}

void ExplosiveObject::Explode() {
    if (exploded) return;
    exploded = true;  // before the blast, which may reach back here through a neighbour
    explosion.Detonate(game_object());
    // Hidden only after the blast, which reads this object's position and world.
    game_object().set_active(false);
}

void ExplosiveObject::reflect(Registry<ExplosiveObject>& r) {
    r.field("hitPoints", &ExplosiveObject::hitPoints)
        .field("explosion", &ExplosiveObject::explosion)
        .field("exploded", &ExplosiveObject::exploded)
        .op("ApplyDamage", &ExplosiveObject::ApplyDamage)
        .op("Explode", &ExplosiveObject::Explode);
}

void MineExplosion::ApplyDamage(float damage) {
    // A mine has no hit points, so the slightest damage sets it off. The test keeps out a blast
    // that reached it with a falloff of 0.
    if (damage > 0.0f) Explode();
}

void MineExplosion::Explode() {
    if (exploded) return;
    // Set before the blast: two mines in reach of each other would otherwise keep setting each
    // other off without end.
    exploded = true;
    explosion.Detonate(game_object());
    game_object().set_active(false);
}

void MineExplosion::on_trigger_enter(Collider& other) {
    // The tag must equal an entry exactly. With an empty list nothing that enters sets the mine
    // off, though damage still does.
    if (std::find(triggerTags.begin(), triggerTags.end(), other.tag()) != triggerTags.end()) Explode();
}

void MineExplosion::reflect(Registry<MineExplosion>& r) {
    r.field("explosion", &MineExplosion::explosion)
        .field("triggerTags", &MineExplosion::triggerTags)
        .field("exploded", &MineExplosion::exploded)
        .op("ApplyDamage", &MineExplosion::ApplyDamage)
        .op("Explode", &MineExplosion::Explode);
}

// --- falling fruit --------------------------------------------------------------------------------

void FallingFruit::ApplyDamage(float damage) {
    // The amount is not looked at, so even a hit of 0 from the edge of a blast drops the fruit.
    // Later hits change nothing here.
    if (fallen) return;
    fallen = true;
    if (PhysicsBody* body = game_object().get<PhysicsBody>()) {
        // A kinematic body ignores gravity, so both settings must change, and the wake-up makes a
        // sleeping body start to move.
        body->is_kinematic = false;
        body->use_gravity = true;
        body->wake_up();
    }
}

void FallingFruit::reflect(Registry<FallingFruit>& r) {
    r.field("fallen", &FallingFruit::fallen).op("ApplyDamage", &FallingFruit::ApplyDamage);
}

}  // namespace engine
