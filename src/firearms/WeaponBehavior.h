// The first-person weapon: one component on each weapon model the first-person player can hold,
// serving guns (rays, bullets, muzzle flash, shells, kick), first-person melee weapons (a timed
// swing and a short sphere cast) and empty hands (which never fire). It turns trigger input into
// shots (semi-automatic, automatic and bursts), casts one ray per projectile inside a spread
// cone, processes what each ray hits (pushes, damage to the kit's receivers and props,
// "TakeDamage" to enemies, the head-shot bonus and the story signals), drives the muzzle
// effects, and reloads by magazine or shell by shell, lowering and raising itself around
// sprinting and climbing.
//
// The kit's side of the weapon (the fields the weapon list, the iron sights, the aim assist and
// the soldiers read) is the base class engine::FPSWeapon.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class AmmoText;
class AudioSource;
class CharacterMover;
class ClipPlayer;
class ClipState;
class FPSPlayerComponent;
class FPSWalkerComponent;
class InputComponent;
class IronsightsComponent;
class Light;
class MouseLookComponent;
class ParticleSystem;
class PlayerWeaponsComponent;
class Renderer;
class WeaponEffectsComponent;
}  // namespace engine

class WeaponBehavior : public engine::FPSWeapon {
public:
    // Scene data and state, in the weapon's declaration order (the kit's fields are in FPSWeapon).
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<engine::GameObject> weaponMesh;
    engine::Ref<engine::ClipPlayer> AnimationComponent;
    engine::Ref<engine::ClipPlayer> WeaponAnimationComponent;
    engine::Ref<engine::ClipPlayer> CameraAnimationComponent;
    int32_t ammo = 150;
    int32_t bulletsPerClip = 30;
    int32_t bulletsToReload = 50;
    int32_t maxAmmo = 999;
    int32_t damage = 10;
    int32_t force = 200;
    float range = 100.0f;
    float fireRate = 0.097f;
    int32_t projectileCount = 1;
    /// Hits of the current shot (0 at every shot).
    int32_t hitCount = 0;
    bool fireModeSelectable = false;
    bool fireModeState = false;
    bool semiState = false;
    bool burstFire = false;
    bool burstAndAuto = false;
    int32_t burstShots = 3;
    bool burstState = false;
    int32_t burstShotsFired = 0;
    bool burstHold = false;
    bool fireableUnderwater = true;
    bool waterFireState = false;
    bool swingSide = false;
    engine::Ref<engine::GameObject> ammoGuiObj;
    engine::Ref<engine::AmmoText> AmmoText1;
    std::vector<engine::Ref<engine::AmmoText>> AmmoText2;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::Transform> mainCamTransform;
    engine::Ref<engine::FPSWalkerComponent> FPSWalkerComponent;
    engine::Ref<engine::PlayerWeaponsComponent> PlayerWeaponsComponent;
    engine::Ref<engine::IronsightsComponent> IronsightsComponent;
    engine::Ref<engine::FPSPlayerComponent> FPSPlayerComponent;
    engine::Ref<engine::InputComponent> InputComponent;
    engine::Ref<engine::MouseLookComponent> MouseLookComponent;
    engine::Ref<engine::WeaponEffectsComponent> WeaponEffectsComponent;
    /// Target, current and smoothing velocity of the weapon's local Euler angles (degrees).
    engine::Vector3 gunAnglesTarget;
    engine::Vector3 gunAngles;
    engine::Vector3 gunAngleVel;
    bool canShoot = true;
    bool shooting = false;
    bool sprintAnimState = false;
    bool sprintState = false;
    float recoveryTime = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float fireAnimSpeed = 1.0f;
    engine::LayerMask bulletMask;
    engine::LayerMask liquidMask;
    int32_t bulletsNeeded = 0;
    int32_t bulletsLeft = 0;
    int32_t bulletsReloaded = 0;
    float reloadTime = 1.75f;
    float reloadStartTime = 0.0f;
    bool reloadState = false;
    bool sprintReloadState = false;
    float reloadEndTime = 0.0f;
    float reloadAnimSpeed = 1.15f;
    float shellRldAnimSpeed = 0.7f;
    float readyAnimSpeed = 1.0f;
    float readyTime = 0.6f;
    float recoveryTimeAmt = 0.0f;
    float startTime = 0.0f;
    float reloadLastTime = 1.2f;
    float reloadLastStartTime = 0.0f;
    bool lastReload = false;
    bool cantFireState = false;
    engine::Ref<engine::Transform> muzzleFlash;
    float muzzleFlashReduction = 6.5f;
    engine::Color muzzleFlashColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Ref<engine::GameObject> muzzleLightObj;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100.0f;
    engine::Ref<engine::Renderer> muzzleRendererComponent;
    engine::Ref<engine::Light> muzzleLightComponent;
    engine::Ref<engine::Renderer> muzzleSmokeComponent;
    bool useBarrelSmoke = true;
    int32_t barrelSmokeShots = 0;
    engine::Ref<engine::ParticleSystem> barrelSmokeParticles;
    engine::Ref<engine::Transform> barrelSmokePos;
    int32_t bulletsJustFired = 0;
    bool emitBarrelSmoke = false;
    float barrelSmokeTime = 0.0f;
    engine::Ref<engine::ParticleSystem> muzzleSmokeParticles;
    engine::Color muzzleSmokeColor{1.0f, 1.0f, 1.0f, 1.0f};
    float muzzleSmokeAlpha = 0.25f;
    bool useTracers = true;
    float shotSpread = 0.0f;
    float shotSpreadAmt = 0.0f;
    engine::Quaternion kickRotation;
    float kickUp = 7.0f;
    float kickSide = 2.0f;
    float kickUpAmt = 0.0f;
    float kickSideAmt = 0.0f;
    bool useViewClimb = false;
    float viewClimbUp = 1.0f;
    float viewClimbSide = 1.0f;
    float viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int32_t shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.0f;
    engine::Ref<engine::GameObject> shellTemplateRB;
    engine::Ref<engine::GameObject> shellTemplateMesh;
    engine::Ref<engine::GameObject> shell;
    engine::Ref<engine::GameObject> shell2;
    engine::Vector3 shellEjectDirection;
    engine::Ref<engine::Transform> shellEjectPosition;
    engine::Ref<engine::Transform> shellEjectPositionZoom;
    engine::Ref<engine::Transform> shellEjectPos;
    engine::Vector3 shellScale = engine::Vector3::one();
    float shellEjectDelay = 0.0f;
    float shellForce = 0.2f;
    float shellUp = 0.75f;
    float shellSide = 1.0f;
    float shellForward = 0.1f;
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    engine::Ref<engine::AudioSource> firefx;
    engine::Ref<engine::AudioSource> otherfx;
    engine::AssetRef<engine::AudioClip> fireSnd;
    engine::AssetRef<engine::AudioClip> reloadSnd;
    engine::AssetRef<engine::AudioClip> reloadLastSnd;
    engine::AssetRef<engine::AudioClip> noammoSnd;
    engine::AssetRef<engine::AudioClip> readySnd;
    engine::Ref<engine::CharacterMover> capsule;
    engine::Ref<engine::GameObject> blood;
    /// Hits on "Slate" objects since the last third one.
    int32_t Count = 0;
    engine::Ref<engine::GameObject> HeadShoot_Image;

    /// What the first rays of the current shot hit, in order (hitCount says how many there were):
    /// for whoever reports the shot.
    static constexpr int kShotHitsKept = 16;
    std::array<engine::Ref<engine::GameObject>, kShotHitsKept> shotHits;

    /// The most recently created weapon.
    inline static engine::Ref<WeaponBehavior> _ins;
    static void ResetStatics() { _ins.reset(); }

    // Moments.
    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_physics_step() override;
    void on_update() override;

    // Operations.
    /// One fire attempt: refused silently unless the weapon may fire now.
    void Fire();
    /// Shows the muzzle flash, light and muzzle smoke.
    void MuzzFlash();
    engine::Routine SpawnShell();
    /// One shot or swing: sound, animation, kick, spent bullet, casts and hits.
    engine::Routine FireOneShot();
    /// Processes one hit of a shot travelling along `direction`.
    void HitObject(const engine::RaycastHit& hit, const engine::Vector3& direction);
    /// Hides the head-shot banner (a delayed call 1.5 s after a head hit).
    void Head_Image();
    /// One reload step.
    engine::Routine Reload();
    /// The direction of one projectile, in world space (not normalised).
    engine::Vector3 SprayDirection();
    /// Camera kick and view climb of one shot.
    void WeaponKick();

    bool isMagazineWeapon() const { return bulletsToReload == bulletsPerClip; }

    static void reflect(engine::Registry<WeaponBehavior>& r);

private:
    void GatherReferences();
    void PlayOther(const engine::AssetRef<engine::AudioClip>& clip);
    void FadeMuzzleEffects(float dt, float now);
    void TintFlash(const engine::Color& tint);
    void ReloadKey(float now);
    void SmoothAngles();
    bool ReloadInProgress() const;
    void SetReloading(bool value);
    bool IsSwitching() const;
    /// The sprint pose's normalised time is below 0.35 (the weapon is nearly up).
    bool SprintPoseLow(bool pistol) const;
    void InterruptReload(float now);
    bool PoseLogic(float now);
    void SprintPose(float now);
    void PhysicsFireDuties(bool lowered, float now);
    void UpdateAmmoDisplay();
    void SendTakeDamageAbove(engine::GameObject& from);
    engine::ClipState* WeaponClip(const char* name) const;
    engine::ClipState* CameraClip(const char* name) const;
    engine::ClipState* SprintClip() const;
    const char* CameraReloadClip() const;
};
