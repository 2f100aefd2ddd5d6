// An NPC soldier's gun. Fire() shoots once at the soldier's target from its eye, no faster than
// fireRate shots a second: a ray with a little spread that hurts the first character it meets (the
// player, or an NPC's damage receiver) and shows a muzzle flash and a tracer (a line renderer on
// the `muzzle` object) for a moment.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class LineRenderer;
class Light;
class NPCBase;
class AudioSource;

class NPCAttack : public Behaviour {
public:
    float damage = 10.0f;
    /// Shots a second at most.
    float fireRate = 2.0f;
    float range = 60.0f;
    /// Spread of a shot, in metres at 10 m.
    float inaccuracy = 0.2f;
    /// Where the shot leaves the gun (its flash and tracer); the eye when empty.
    Ref<Transform> muzzle;
    /// Seconds the flash and tracer stay.
    float flashTime = 0.06f;
    Ref<NPCBase> npc;
    int32_t shotsFired = 0;

    void on_create() override;
    void on_update() override;
    /// One shot at the target (nothing without one, or before the gun is ready again).
    void Fire();

    static void reflect(Registry<NPCAttack>& r);

private:
    Ref<LineRenderer> tracer_;
    Ref<Light> flash_;
    float lastShot_ = -100.0f;
    float effectsOff_ = -1.0f;
};

}  // namespace engine
