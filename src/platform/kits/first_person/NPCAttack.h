// An NPC soldier's gun. Fire() shoots once at the soldier's target, no faster than fireRate shots a
// second: a ray from the muzzle (the eye when there is none) with a little spread that hurts the
// first character it meets (the first-person player, or an NPC's damage receiver), and for
// flashTime seconds a tracer from the muzzle to where the shot went (a line renderer on the muzzle
// object), the muzzle's light and its flash object; fireSound plays on the soldier's audio source.
#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class AudioSource;
class LineRenderer;
class Light;
class NPCBase;

class NPCAttack : public Behaviour {
public:
    float damage = 10.0f;
    /// Shots a second at most.
    float fireRate = 2.0f;
    float range = 60.0f;
    /// Spread of a shot, in metres at 10 m.
    float inaccuracy = 0.2f;
    /// Where the shot leaves the gun (its tracer and light); the eye when empty.
    Ref<Transform> muzzle;
    /// Shown with the flash (a bright quad at the muzzle); optional.
    Ref<GameObject> muzzleFlash;
    float flashTime = 0.06f;
    /// Intensity of the muzzle light during the flash.
    float flashIntensity = 3.0f;
    AssetRef<AudioClip> fireSound;
    Ref<NPCBase> npc;
    int32_t shotsFired = 0;

    void on_create() override;
    void on_update() override;
    /// One shot at the target (nothing without one, or before the gun is ready again).
    void Fire();

    static void reflect(Registry<NPCAttack>& r);

private:
    void ShowEffects(bool on);

    Ref<LineRenderer> tracer_;
    Ref<Light> flash_;
    Ref<AudioSource> source_;
    float lastShot_ = -100.0f;
    float effectsOff_ = -1.0f;
};

}  // namespace engine
