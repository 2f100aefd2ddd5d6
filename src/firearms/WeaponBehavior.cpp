// WeaponBehavior: set-up, the draw, the trigger handling of each frame and the ammunition display.
// The fire path is in WeaponBehaviorFire.cpp, the reload and the poses in WeaponBehaviorReload.cpp.
#include "firearms/WeaponBehavior.h"

#include <algorithm>

#include "firearms/CameraKick.h"
#include "gamestate/PlayerPrefs.h"
#include "gamestate/StoredKeys.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/AmmoText.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/MouseLookComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/first_person/WeaponEffectsComponent.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {
// Readies a weapon when it starts or is drawn, and turns the held trigger into fire attempts each
// frame. GatherReferences climbs to the camera, takes the player and weapon objects from it and
// finds the other components from those; on_start and on_enable call it before anything else. In
// on_update the latches semiState, burstState and burstHold carry a trigger press across frames,
// while Fire decides whether an attempt becomes a shot. Reloading and switching are flags kept on
// the iron sights and the weapon list, not in the weapon itself.
const bool statics_registered = engine::register_statics_reset("WeaponBehavior", &WeaponBehavior::ResetStatics);

// The first seconds of a level draw weapons without the draw animation and sound.
constexpr float kQuietDrawSeconds = 2.0f;
constexpr float kShootingSeconds = 0.2f;
constexpr float kBurstPoseLimit = 0.35f;
constexpr int kWaterLayer = 18;
constexpr float kAngleSmoothTime = 0.14f;
}  // namespace

// --- set-up ------------------------------------------------------------------------------------

void WeaponBehavior::on_create() { _ins = this; }

// May run again: the sound list is emptied before it is refilled, and a successful lookup replaces
// the earlier result. The order matters, since later steps feed on earlier ones: camera, then
// playerObj and weaponObj, then the player's components, then the ammunition display and the
// sounds.
void WeaponBehavior::GatherReferences() {
    myTransform = &transform();
    // The camera the weapon hangs under is the one it shoots from: where the heroine's camera is the main one too,
    // the first question is which camera holds the weapon, not which came first.
    engine::Camera* main = nullptr;
    for (engine::Transform* t = transform().parent(); t && !main; t = t->parent())
        main = t->game_object().get<engine::Camera>();
    // A weapon that hangs under no camera falls back to the world's main one; if there is none
    // either, playerObj and weaponObj keep the values they already have.
    if (!main) main = engine::Camera::main(world());
    if (main) {
        mainCamTransform = &main->transform();
        if (auto* kick = main->game_object().get<CameraKick>()) {
            playerObj = kick->playerObj;
            weaponObj = kick->weaponObj;
        }
        CameraAnimationComponent = main->game_object().get<engine::ClipPlayer>();
    }
    AnimationComponent = game_object().get<engine::ClipPlayer>();
    if (weaponMesh) WeaponAnimationComponent = weaponMesh->get<engine::ClipPlayer>();
    if (playerObj) {
        FPSPlayerComponent = playerObj->get<engine::FPSPlayerComponent>();
        capsule = playerObj->get<engine::CharacterMover>();
    }
    if (FPSPlayerComponent) {
        FPSWalkerComponent = FPSPlayerComponent->FPSWalkerComponent;
        IronsightsComponent = FPSPlayerComponent->IronsightsComponent;
        InputComponent = FPSPlayerComponent->InputComponent;
        MouseLookComponent = FPSPlayerComponent->MouseLookComponent;
        WeaponEffectsComponent = FPSPlayerComponent->WeaponEffectsComponent;
    }
    if (weaponObj) PlayerWeaponsComponent = weaponObj->get<engine::PlayerWeaponsComponent>();
    if (!PlayerWeaponsComponent && FPSPlayerComponent)
        PlayerWeaponsComponent = FPSPlayerComponent->PlayerWeaponsComponent;
    if (PlayerWeaponsComponent) ammoGuiObj = PlayerWeaponsComponent->ammoGuiObjInstance;
    if (ammoGuiObj) {
        AmmoText2.clear();
        for (engine::AmmoText* t : ammoGuiObj->get_all_in_children<engine::AmmoText>(true)) AmmoText2.emplace_back(t);
        AmmoText1 = AmmoText2.empty() ? nullptr : AmmoText2.front().get();
    }
    aSources.clear();
    if (weaponObj)
        for (engine::AudioSource* s : weaponObj->get_all<engine::AudioSource>()) aSources.emplace_back(s);
    // The order of the audio sources on weaponObj decides their role: the first plays shots, the
    // second whatever goes through PlayOther. With a single source otherfx is null and PlayOther
    // drops its sounds.
    firefx = aSources.size() > 0 ? aSources[0].get() : nullptr;
    otherfx = aSources.size() > 1 ? aSources[1].get() : nullptr;
    // FireOneShot plays the clip this source holds, and the source belongs to weaponObj, not to
    // the weapon. Setting it on every enable gives the weapon just drawn its own sound.
    if (firefx) firefx->clip = fireSnd;
    if (muzzleFlash) muzzleRendererComponent = muzzleFlash->game_object().get<engine::Renderer>();
    if (muzzleLightObj) muzzleLightComponent = muzzleLightObj->get<engine::Light>();
    if (muzzleSmokeParticles) muzzleSmokeComponent = muzzleSmokeParticles->game_object().get<engine::Renderer>();
}

void WeaponBehavior::on_start() {
    GatherReferences();
    if (!unarmed) {
        if (!is_gun()) {
            // Fire refuses when bulletsLeft is below 1, and a swing spends nothing, so one filling
            // at the start keeps a melee weapon usable. This needs a bulletsPerClip of at least 1.
            bulletsLeft = bulletsPerClip;
        } else {
            if (muzzleRendererComponent) {
                muzzleRendererComponent->set_enabled(false);
                if (engine::Material* m = muzzleRendererComponent->material())
                    muzzleFlashColor = m->get_color("_TintColor");
            }
            if (muzzleLightComponent) muzzleLightComponent->set_enabled(false);
            // std::clamp needs an upper bound that is not below the lower one, hence the inner
            // max: a bulletsPerClip of -5 gives the range 0 to 0 and an empty weapon. The limits
            // for ammo and bulletsToReload below are built the same way.
            bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
        }
        // Tint alpha lost per second. A flash starts between 0.4 and 0.5, so at 6.5 it is gone in
        // 0.06 to 0.08 s, at 3.5 in 0.11 to 0.14 s, and at 2.0, for several projectiles, in 0.2 to
        // 0.25 s.
        muzzleFlashReduction = projectileCount > 1 ? 2.0f : (semiAuto ? 3.5f : 6.5f);
        // Clears the bit of layer 18 and keeps the others, so that the second ray of a shot into
        // water, which runs on below the surface, cannot stop on that layer.
        liquidMask = bulletMask.value & ~(1 << kWaterLayer);
        // A time before zero, so the first attempt is not held back by fireRate: with 0.097 s that
        // wait ended at -0.903.
        shootStartTime = -1.0f;
        shotSpreadAmt = shotSpread;
        gunAngles = gunAnglesTarget;
        transform().set_local_euler_angles(gunAngles);
        if (AnimationComponent) {
            // A negative speed runs a pose clip backwards, towards its start, which is the raised
            // end as SprintPoseLow measures it.
            if (engine::ClipState* rifle = AnimationComponent->find("RifleSprinting")) rifle->speed = -1.5f;
            if (PistolSprintAnim)
                if (engine::ClipState* pistol = AnimationComponent->find("PistolSprinting")) pistol->speed = -1.5f;
        }
        if (engine::ClipState* c = WeaponClip("Fire")) c->speed = fireAnimSpeed;
        if (engine::ClipState* c = WeaponClip("Reload")) c->speed = reloadAnimSpeed;
        if (engine::ClipState* c = WeaponClip("Ready")) c->speed = readyAnimSpeed;
        ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
        // isMagazineWeapon compares this value with bulletsPerClip, so the clamp can settle the
        // kind of weapon: the defaults 50 and 30 become 30 and 30, a magazine weapon, while 1 and
        // 8 stay as they are and load shell by shell.
        bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
    }
    if (FPSPlayerComponent)
        FPSPlayerComponent->Gun_Number = PlayerPrefs(world(), "WeaponBehavior").GetInt(StoredKeys::Selected_GUN, 0);
}

void WeaponBehavior::on_enable() {
    GatherReferences();
    const engine::Time& time = world().time();
    // The draw is played only for a weapon change after the first seconds of the level. Otherwise
    // startTime is left alone, and the readyTime wait in Fire does not start afresh.
    if (!unarmed && time.time_since_level_load() > kQuietDrawSeconds && IsSwitching()) {
        stop_routines("Reload");
        // The flag sits on the iron sights and can outlive a weapon change: left set by the
        // previous weapon, it would make Fire refuse a magazine weapon that is not reloading at
        // all.
        SetReloading(false);
        PlayOther(readySnd);
        // Dated back by one frame, so the frame before the draw counts towards readyTime. Fire and
        // a running burst both measure from here.
        startTime = time.time() - time.delta_time();
        gunAngles = gunAnglesTarget;
        transform().set_local_euler_angles(gunAngles);
        // A clip returned by WeaponClip also proves that WeaponAnimationComponent is set, which is
        // why it is used unchecked below. Rewinding the clip lets a repeated draw start from its
        // beginning.
        if (engine::ClipState* ready = WeaponClip("Ready")) {
            ready->speed = readyAnimSpeed;
            ready->time = 0.0f;
            WeaponAnimationComponent->cross_fade("Ready", 0.35f);
        }
    }
    if (FPSPlayerComponent)
        FPSPlayerComponent->Gun_Number = PlayerPrefs(world(), "WeaponBehavior").GetInt(StoredKeys::Selected_GUN, 0);
}

// --- small helpers -----------------------------------------------------------------------------

engine::ClipState* WeaponBehavior::WeaponClip(const char* name) const {
    return WeaponAnimationComponent ? WeaponAnimationComponent->find(name) : nullptr;
}

engine::ClipState* WeaponBehavior::CameraClip(const char* name) const {
    return CameraAnimationComponent ? CameraAnimationComponent->find(name) : nullptr;
}

engine::ClipState* WeaponBehavior::SprintClip() const {
    if (!AnimationComponent) return nullptr;
    return AnimationComponent->find(PistolSprintAnim ? "PistolSprinting" : "RifleSprinting");
}

bool WeaponBehavior::SprintPoseLow(bool pistol) const {
    // A weapon without the component or the clip counts as raised, so the lack of a sprint pose
    // never reads as being lowered. With a pose, a time of 0.2 answers true and 0.5 answers false.
    if (!AnimationComponent) return true;
    const engine::ClipState* pose = AnimationComponent->find(pistol ? "PistolSprinting" : "RifleSprinting");
    return !pose || pose->normalized_time() < kBurstPoseLimit;
}

void WeaponBehavior::PlayOther(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!otherfx) return;
    otherfx->volume = 1.0f;
    otherfx->clip = clip;
    if (clip && otherfx->is_active_and_enabled()) otherfx->play_one_shot(clip, 1.0f / otherfx->volume);
}

bool WeaponBehavior::ReloadInProgress() const { return IronsightsComponent && IronsightsComponent->reloading; }

void WeaponBehavior::SetReloading(bool value) {
    if (IronsightsComponent) IronsightsComponent->reloading = value;
}

bool WeaponBehavior::IsSwitching() const { return PlayerWeaponsComponent && PlayerWeaponsComponent->switching; }

// --- each frame: trigger handling ---------------------------------------------------------------

void WeaponBehavior::on_update() {
    const engine::Time& time = world().time();
    // 1. Weapon sounds follow the time scale, also while paused.
    if (otherfx) otherfx->pitch = time.time_scale();
    if (time.time_scale() <= 0.0f) return;
    const float now = time.time();
    const bool alive = FPSPlayerComponent && FPSPlayerComponent->hitPoints > 0.0f;

    // Fading comes before the trigger, so a flash lit by Fire in this frame is first dimmed in the
    // next one. For a dead player no trigger is read, though the angles are still smoothed.
    if (!unarmed && alive) {
        // 2. Flash and light fade, then the reload key.
        FadeMuzzleEffects(time.delta_time(), now);
        ReloadKey(now);

        // 3. The trigger.
        const bool held = InputComponent && InputComponent->fireHold;
        // Letting go clears the semi-automatic and burst latches. waterFireState, set by the click
        // of a weapon that cannot fire under water, counts as letting go here, so holding the
        // trigger starts no more attempts.
        if (!held || waterFireState) {
            semiState = false;
            burstHold = false;
        } else if (!semiAuto && !burstFire) {
            Fire();  // automatic: one attempt every frame, held back by fireRate
        } else if (!semiAuto && burstFire) {
            // burstState means that a burst is armed, burstHold that this press has already had
            // its burst. Both must be clear to arm one, so a held trigger does not run one burst
            // into the next.
            if (!burstState && !burstHold) {
                burstState = true;
                if (burstShotsFired < burstShots) burstHold = true;
            }
        } else if (!semiState) {
            // Fire must come first, because it refuses a semi-automatic weapon whose semiState is
            // set. The latch is set even if Fire refused, so one press is one attempt: a press
            // that falls inside the fireRate wait is spent.
            Fire();
            semiState = true;
        }

        // 4. A burst runs by itself once armed, one attempt per frame.
        if (burstState) {
            const engine::ClipState* rifle = AnimationComponent ? AnimationComponent->find("RifleSprinting") : nullptr;
            if (!canShoot || ReloadInProgress() || IsSwitching() ||
                (rifle && rifle->normalized_time() > kBurstPoseLimit) || now < startTime + readyTime) {
                burstState = false;
                burstShotsFired = 0;
            }
            // FireOneShot raises burstShotsFired, so refused attempts do not count: with
            // burstShots at 3 this repeats over many frames until three rounds have left. The
            // finished burst then stays at 3 while the trigger is held, and its release clears the
            // count.
            if (burstShotsFired < burstShots) {
                Fire();
            } else if (!(InputComponent && InputComponent->fireHold)) {
                burstState = false;
                burstShotsFired = 0;
            }
        }

        // 5.
        if (now > shootStartTime + kShootingSeconds) shooting = false;
    }
    // 6.
    if (!unarmed) SmoothAngles();
}

// gunAngleVel carries the speed of each axis from one call to the next, so a changed target bends
// the motion instead of restarting it. The angle form of the damping takes the short way round:
// from 350 to 10 degrees it turns 20, not 340.
void WeaponBehavior::SmoothAngles() {
    const float dt = world().time().smooth_delta_time();
    if (dt <= 0.0f) return;
    for (int axis = 0; axis < 3; ++axis)
        gunAngles[axis] = engine::mathf::smooth_damp_angle(gunAngles[axis], gunAnglesTarget[axis], gunAngleVel[axis],
                                                           kAngleSmoothTime, engine::mathf::infinity, dt);
    transform().set_local_euler_angles(gunAngles);
}

// --- ammunition display ----------------------------------------------------------------------------

void WeaponBehavior::UpdateAmmoDisplay() {
    // The display needs its second element; the first is written too.
    engine::AmmoText* second = AmmoText2.size() > 1 ? AmmoText2[1].get() : nullptr;
    for (engine::AmmoText* t : {AmmoText1.get(), second}) {
        if (!t) continue;
        t->ammoGui = bulletsLeft;
        t->ammoGui2 = ammo;
        if (!is_gun()) {
            t->horizontalOffsetAmt = 5.0f;
            t->verticalOffsetAmt = 5.0f;
        } else {
            // The display elements belong to the weapon list's display, not to this weapon, so a
            // gun must put back their own offsets after a melee weapon has set them to 5.
            t->horizontalOffsetAmt = t->horizontalOffset;
            t->verticalOffsetAmt = t->verticalOffset;
        }
    }
}

void WeaponBehavior::reflect(engine::Registry<WeaponBehavior>& r) {
    // The strings are the names under which these members are known outside the class, so they
    // must stay in step with their users: HitObject schedules "Head_Image" by name. Handles that
    // GatherReferences looks up, such as firefx and capsule, are left out.
    r.base<engine::FPSWeapon>()
        .field("playerObj", &WeaponBehavior::playerObj)
        .field("weaponObj", &WeaponBehavior::weaponObj)
        .field("weaponMesh", &WeaponBehavior::weaponMesh)
        .field("ammo", &WeaponBehavior::ammo)
        .field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
        .field("bulletsToReload", &WeaponBehavior::bulletsToReload)
        .field("maxAmmo", &WeaponBehavior::maxAmmo)
        .field("damage", &WeaponBehavior::damage)
        .field("force", &WeaponBehavior::force)
        .field("range", &WeaponBehavior::range)
        .field("fireRate", &WeaponBehavior::fireRate)
        .field("projectileCount", &WeaponBehavior::projectileCount)
        .field("hitCount", &WeaponBehavior::hitCount)
        .field("fireModeSelectable", &WeaponBehavior::fireModeSelectable)
        .field("fireModeState", &WeaponBehavior::fireModeState)
        .field("semiState", &WeaponBehavior::semiState)
        .field("burstFire", &WeaponBehavior::burstFire)
        .field("burstAndAuto", &WeaponBehavior::burstAndAuto)
        .field("burstShots", &WeaponBehavior::burstShots)
        .field("burstState", &WeaponBehavior::burstState)
        .field("burstShotsFired", &WeaponBehavior::burstShotsFired)
        .field("burstHold", &WeaponBehavior::burstHold)
        .field("fireableUnderwater", &WeaponBehavior::fireableUnderwater)
        .field("waterFireState", &WeaponBehavior::waterFireState)
        .field("swingSide", &WeaponBehavior::swingSide)
        .field("gunAnglesTarget", &WeaponBehavior::gunAnglesTarget)
        .field("gunAngles", &WeaponBehavior::gunAngles)
        .field("canShoot", &WeaponBehavior::canShoot)
        .field("shooting", &WeaponBehavior::shooting)
        .field("sprintAnimState", &WeaponBehavior::sprintAnimState)
        .field("sprintState", &WeaponBehavior::sprintState)
        .field("recoveryTime", &WeaponBehavior::recoveryTime)
        .field("horizontal", &WeaponBehavior::horizontal)
        .field("vertical", &WeaponBehavior::vertical)
        .field("fireAnimSpeed", &WeaponBehavior::fireAnimSpeed)
        .field("bulletMask", &WeaponBehavior::bulletMask)
        .field("liquidMask", &WeaponBehavior::liquidMask)
        .field("bulletsNeeded", &WeaponBehavior::bulletsNeeded)
        .field("bulletsLeft", &WeaponBehavior::bulletsLeft)
        .field("bulletsReloaded", &WeaponBehavior::bulletsReloaded)
        .field("reloadTime", &WeaponBehavior::reloadTime)
        .field("reloadStartTime", &WeaponBehavior::reloadStartTime)
        .field("reloadState", &WeaponBehavior::reloadState)
        .field("sprintReloadState", &WeaponBehavior::sprintReloadState)
        .field("reloadEndTime", &WeaponBehavior::reloadEndTime)
        .field("reloadAnimSpeed", &WeaponBehavior::reloadAnimSpeed)
        .field("shellRldAnimSpeed", &WeaponBehavior::shellRldAnimSpeed)
        .field("readyAnimSpeed", &WeaponBehavior::readyAnimSpeed)
        .field("readyTime", &WeaponBehavior::readyTime)
        .field("recoveryTimeAmt", &WeaponBehavior::recoveryTimeAmt)
        .field("startTime", &WeaponBehavior::startTime)
        .field("reloadLastTime", &WeaponBehavior::reloadLastTime)
        .field("reloadLastStartTime", &WeaponBehavior::reloadLastStartTime)
        .field("lastReload", &WeaponBehavior::lastReload)
        .field("cantFireState", &WeaponBehavior::cantFireState)
        .field("muzzleFlash", &WeaponBehavior::muzzleFlash)
        .field("muzzleFlashReduction", &WeaponBehavior::muzzleFlashReduction)
        .field("muzzleFlashColor", &WeaponBehavior::muzzleFlashColor)
        .field("muzzleLightObj", &WeaponBehavior::muzzleLightObj)
        .field("muzzleLightDelay", &WeaponBehavior::muzzleLightDelay)
        .field("muzzleLightReduction", &WeaponBehavior::muzzleLightReduction)
        .field("useBarrelSmoke", &WeaponBehavior::useBarrelSmoke)
        .field("barrelSmokeShots", &WeaponBehavior::barrelSmokeShots)
        .field("barrelSmokeParticles", &WeaponBehavior::barrelSmokeParticles)
        .field("barrelSmokePos", &WeaponBehavior::barrelSmokePos)
        .field("bulletsJustFired", &WeaponBehavior::bulletsJustFired)
        .field("emitBarrelSmoke", &WeaponBehavior::emitBarrelSmoke)
        .field("barrelSmokeTime", &WeaponBehavior::barrelSmokeTime)
        .field("muzzleSmokeParticles", &WeaponBehavior::muzzleSmokeParticles)
        .field("muzzleSmokeColor", &WeaponBehavior::muzzleSmokeColor)
        .field("muzzleSmokeAlpha", &WeaponBehavior::muzzleSmokeAlpha)
        .field("useTracers", &WeaponBehavior::useTracers)
        .field("shotSpread", &WeaponBehavior::shotSpread)
        .field("shotSpreadAmt", &WeaponBehavior::shotSpreadAmt)
        .field("kickUp", &WeaponBehavior::kickUp)
        .field("kickSide", &WeaponBehavior::kickSide)
        .field("kickUpAmt", &WeaponBehavior::kickUpAmt)
        .field("kickSideAmt", &WeaponBehavior::kickSideAmt)
        .field("useViewClimb", &WeaponBehavior::useViewClimb)
        .field("viewClimbUp", &WeaponBehavior::viewClimbUp)
        .field("viewClimbSide", &WeaponBehavior::viewClimbSide)
        .field("viewClimbRight", &WeaponBehavior::viewClimbRight)
        .field("useRecoilIncrease", &WeaponBehavior::useRecoilIncrease)
        .field("shotsBeforeRecoil", &WeaponBehavior::shotsBeforeRecoil)
        .field("viewKickIncrease", &WeaponBehavior::viewKickIncrease)
        .field("aimDirRecoilIncrease", &WeaponBehavior::aimDirRecoilIncrease)
        .field("shellTemplateRB", &WeaponBehavior::shellTemplateRB)
        .field("shellTemplateMesh", &WeaponBehavior::shellTemplateMesh)
        .field("shellEjectPosition", &WeaponBehavior::shellEjectPosition)
        .field("shellEjectPositionZoom", &WeaponBehavior::shellEjectPositionZoom)
        .field("shellScale", &WeaponBehavior::shellScale)
        .field("shellEjectDelay", &WeaponBehavior::shellEjectDelay)
        .field("shellForce", &WeaponBehavior::shellForce)
        .field("shellUp", &WeaponBehavior::shellUp)
        .field("shellSide", &WeaponBehavior::shellSide)
        .field("shellForward", &WeaponBehavior::shellForward)
        .field("fireSnd", &WeaponBehavior::fireSnd)
        .field("reloadSnd", &WeaponBehavior::reloadSnd)
        .field("reloadLastSnd", &WeaponBehavior::reloadLastSnd)
        .field("noammoSnd", &WeaponBehavior::noammoSnd)
        .field("readySnd", &WeaponBehavior::readySnd)
        .field("blood", &WeaponBehavior::blood)
        .field("Count", &WeaponBehavior::Count)
        .field("HeadShoot_Image", &WeaponBehavior::HeadShoot_Image)
        .op("Fire", &WeaponBehavior::Fire)
        .op("MuzzFlash", &WeaponBehavior::MuzzFlash)
        .op("Head_Image", &WeaponBehavior::Head_Image)
        .op("WeaponKick", &WeaponBehavior::WeaponKick);
}
