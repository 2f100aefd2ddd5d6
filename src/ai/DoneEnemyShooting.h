// A guard's gun: the guard's shooting animation raises the animator float "Shot" above 0.5 once
// per shot, and on each rise this component sends the current player a "TakeDamage" Damage
// record (from maximumDamage at point-blank range down to minimumDamage at the edge of the
// guard's sphere collider), shows the shot line, flashes the light and plays the shot clip.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/Damage.h"

namespace engine {
class Animator;
class AudioSource;
class LineRenderer;
class Light;
class SphereCollider;
}  // namespace engine
class DoneHashIDs;

class DoneEnemyShooting : public engine::Behaviour {
public:
    float maximumDamage = 120.0f;
    float minimumDamage = 45.0f;
    engine::AssetRef<engine::AudioClip> shotClip;
    float flashIntensity = 3.0f;
    float fadeSpeed = 10.0f;
    engine::Damage playerDamage;
    engine::Ref<engine::Animator> anim;
    engine::Ref<DoneHashIDs> hash;
    engine::Ref<engine::LineRenderer> laserShotLine;
    engine::Ref<engine::Light> laserShotLight;
    engine::Ref<engine::SphereCollider> col;
    engine::Ref<engine::Transform> player;
    bool shooting = false;
    float scaledDamage = 0.0f;
    /// Shots fired (for the level's report and the tests).
    int32_t shotsFired = 0;

    void on_create() override;
    void on_update() override;

    static void reflect(engine::Registry<DoneEnemyShooting>& r);

private:
    void Shoot();
    void ShotEffects();
};
