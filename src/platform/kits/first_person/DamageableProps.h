// Props the player's shots damage: a breakable object that breaks (hides, showing its broken
// version when it has one), an explosive object and a mine that explode (damaging characters,
// the player and other props around them and pushing bodies away), and a falling fruit that drops
// under gravity when hit. Each takes ApplyDamage(damage); a mine also goes off when a body with
// one of its trigger tags enters its trigger volume.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

class BreakableObject : public Behaviour {
public:
    float hitPoints = 20.0f;
    /// Shown in its place when it breaks (optional).
    Ref<GameObject> brokenObject;
    bool broken = false;

    void ApplyDamage(float damage);
    static void reflect(Registry<BreakableObject>& r);
};

/// What an explosion does, shared by explosive objects and mines.
struct Explosion {
    float radius = 5.0f;
    /// Damage at the centre, falling to none at the radius.
    float damage = 80.0f;
    /// Push at the centre, metres per second.
    float force = 8.0f;
    Ref<ParticleSystem> particles;
    int32_t particleCount = 30;

    /// Goes off at `source`'s position; `source` itself takes no part.
    void Detonate(GameObject& source) const;

    static void reflect(RecordRegistry<Explosion>& r) {
        r.field("radius", &Explosion::radius)
            .field("damage", &Explosion::damage)
            .field("force", &Explosion::force)
            .field("particles", &Explosion::particles)
            .field("particleCount", &Explosion::particleCount);
    }
};

class ExplosiveObject : public Behaviour {
public:
    float hitPoints = 10.0f;
    Explosion explosion;
    bool exploded = false;

    void ApplyDamage(float damage);
    void Explode();
    static void reflect(Registry<ExplosiveObject>& r);
};

class MineExplosion : public Behaviour {
public:
    Explosion explosion;
    std::vector<std::string> triggerTags = {"Player", "Enemy"};
    bool exploded = false;

    void ApplyDamage(float damage);
    void Explode();
    void on_trigger_enter(Collider& other) override;
    static void reflect(Registry<MineExplosion>& r);
};

class FallingFruit : public Behaviour {
public:
    bool fallen = false;

    /// Lets the fruit's body fall.
    void ApplyDamage(float damage);
    static void reflect(Registry<FallingFruit>& r);
};

}  // namespace engine
