// WeaponBehavior's physics step: the ammunition display, the reload and its interruptions, the
// lowered and raised poses around sprinting and climbing, the dry-fire click, the fire-mode
// toggle, barrel smoke and the string of shots; and the timed reload routine.
#include <algorithm>

#include "firearms/WeaponBehavior.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/render/ParticleSystem.h"

namespace {
constexpr float kReloadCrossFade = 0.35f;
constexpr float kLevelSettleSeconds = 2.0f;
constexpr float kSprintMoveLimit = 0.75f;
constexpr float kLandingFall = 0.75f;
constexpr float kBarrelSmokeSeconds = 0.5f;
constexpr float kBarrelSmokeAfterShot = 0.25f;
constexpr float kStringGapSeconds = 0.35f;
constexpr const char* kCameraReloadClips[] = {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol",
                                              "CameraReloadSingle", "CameraSwitch"};
}  // namespace

// PistolSprintAnim is tested first, so it wins over the weapon number: a weapon numbered 5 with
// that flag set still gets the pistol clip.
const char* WeaponBehavior::CameraReloadClip() const {
    if (PistolSprintAnim) return "CameraReloadPistol";
    if (weaponNumber == 5 || weaponNumber == 6 || weaponNumber == 7) return "CameraReloadAK47";
    return "CameraReloadMP5";
}

// --- each physics step -----------------------------------------------------------------------------

void WeaponBehavior::on_physics_step() {
    const engine::Time& time = world().time();
    // With time stopped nothing below runs, so movement inputs, poses and smoke keep their last
    // values until time moves again.
    if (time.time_scale() <= 0.0f || time.delta_time() <= 0.0f) return;
    const float now = time.time();
    // 1-2.
    if (FPSWalkerComponent) {
        horizontal = FPSWalkerComponent->inputX;
        vertical = FPSWalkerComponent->inputY;
    }
    UpdateAmmoDisplay();
    if (unarmed) return;

    // 3-11 need the player alive.
    if (FPSPlayerComponent && FPSPlayerComponent->hitPoints >= 1.0f) {
        // Shell reloads clear the reloading flag as the final shell goes in, so this window marks
        // the reloadLastTime seconds that follow. Sprinting does not count as an interruption
        // while it lasts.
        lastReload = now < reloadLastStartTime + reloadLastTime;
        const engine::FPSWalkerComponent* walker = FPSWalkerComponent.get();
        const bool held = InputComponent && InputComponent->fireHold;
        // 4. Reload interplay.
        const bool sprintInterrupts =
            walker && walker->sprintActive && !held && !lastReload && !walker->cancelSprint && walker->moving;
        // Holding fire breaks off a shell reload only after two full steps are counted. With
        // bulletsToReload at 1, that means bulletsReloaded has reached 2.
        const bool shellInterrupts = !isMagazineWeapon() && held && bulletsReloaded >= 2 * bulletsToReload;
        const bool hidden = walker && walker->hideWeapon;
        if (sprintInterrupts || shellInterrupts || hidden) {
            if (ReloadInProgress()) InterruptReload(now);
        } else if (bulletsLeft <= 0 && now > shootStartTime + fireRate && canShoot && ammo > 0 && !ReloadInProgress() &&
                   !IsSwitching() && now > startTime + readyTime) {
            // An empty weapon with reserve ammunition reloads without a key press. This branch is
            // reached only when nothing interrupts, so a hidden weapon or an interrupting sprint
            // holds it back.
            start_routine("Reload", Reload());
            if (isMagazineWeapon())
                if (engine::ClipState* c = WeaponClip("Reload")) c->speed = reloadAnimSpeed;
            if (engine::ClipState* c = WeaponClip("Ready")) c->speed = readyAnimSpeed;
        }
        // 5.
        if (walker && walker->canRun) stop_routines("SpawnShell");
        // 6-10.
        const bool lowered = PoseLogic(now);
        // PoseLogic has to run first: it sets canShoot, which the fire-mode toggle in here and
        // SprintPose afterwards both read.
        PhysicsFireDuties(lowered, now);
    }
    // 12.
    SprintPose(now);
}

// Stops the pending Reload routine, then settles the ammunition one of two ways: a magazine past
// half of its reload time is credited immediately, while any earlier magazine reload is played
// backwards with nothing added. Shells already loaded stay in, because each step credits its own.
void WeaponBehavior::InterruptReload(float now) {
    SetReloading(false);
    // The waiting routine must be stopped before the count is settled below, or it would wake
    // later and refill the magazine a second time.
    stop_routines("Reload");
    if (!isMagazineWeapon()) {
        bulletsReloaded = 0;
        if (engine::ClipState* neutral = WeaponClip("Neutral")) {
            neutral->speed = 1.5f;
            WeaponAnimationComponent->play("Neutral");
        }
    }
    // Jumps whichever camera reload clip is running to its end, so the view does not go on moving
    // for a reload that has stopped.
    for (const char* name : kCameraReloadClips)
        if (engine::ClipState* c = CameraClip(name)) c->set_normalized_time(1.0f);
    if (isMagazineWeapon() && now > reloadStartTime + 0.5f * reloadTime && !sprintReloadState) {
        // More than half done: the magazine goes in at once.
        bulletsNeeded = bulletsPerClip - bulletsLeft;
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            // With 10 of 30 rounds loaded and 50 in reserve, the reserve becomes 50 + 10 - 30 = 30
            // and the magazine 30. The early return leaves the reload sound and animation
            // untouched.
            ammo = ammo + bulletsLeft - bulletsPerClip;
            bulletsLeft = bulletsPerClip;
        }
        sprintReloadState = true;
        return;
    }
    if (otherfx) otherfx->clip = nullptr;
    if (isMagazineWeapon())
        if (engine::ClipState* c = WeaponClip("Reload")) {
            // The negative speed runs the clip backwards from wherever it had got to, since its
            // time is not reset, at one and a half times the normal rate.
            c->speed = reloadAnimSpeed * -1.5f;
            WeaponAnimationComponent->cross_fade("Reload", kReloadCrossFade);
        }
}

// Answers whether the weapon is lowered.
bool WeaponBehavior::PoseLogic(float now) {
    // Decides each step between raised and lowered, and keeps canShoot and sprintState in line
    // with the answer. Here sprintState is true while the weapon is raised, so recoveryTime is
    // stamped only on the change from lowered to raised and not on every raised step.
    const engine::FPSWalkerComponent* walker = FPSWalkerComponent.get();
    auto raise = [&](bool resetReload) {
        if (!sprintState) {
            recoveryTime = now;
            sprintState = true;
        }
        canShoot = true;
        if (resetReload) sprintReloadState = false;
    };
    if (!walker) {
        raise(true);
        return false;
    }
    if (walker->hideWeapon) {
        if (walker->lowerGunForClimb) {
            // Lowering for a climb also blocks fire. The offset is put back to zero on the first
            // step in which the weapon is no longer hidden.
            if (IronsightsComponent) IronsightsComponent->climbMove = is_gun() ? -0.4f : -1.4f;
            canShoot = false;
            sprintState = false;
            return true;
        }
        raise(false);
        return false;
    }
    if (IronsightsComponent) IronsightsComponent->climbMove = 0.0f;
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const bool held = InputComponent && InputComponent->fireHold;
    // Any one of these keeps the weapon up even when sprinting: a reload, crouching, aiming a gun,
    // a jump, a long fall or a held trigger. Prone is the exception for the trigger, so crawling
    // lowers the weapon even with fire held.
    if ((!walker->sprintActive && !walker->prone) || ReloadInProgress() || walker->crouched || (zoomed && is_gun()) ||
        walker->cancelSprint || (!walker->grounded && walker->jumping) || walker->fallingDistance > kLandingFall ||
        (held && !walker->prone)) {
        raise(true);
        return false;
    }
    // Sideways input alone lowers the weapon only when prone; a sprint needs forward or backward
    // input.
    if (vertical != 0.0f || (horizontal != 0.0f && walker->prone)) {
        sprintState = false;
        canShoot = false;
        return true;
    }
    // Sprinting or prone but without the input that lowers it: the weapon comes up, and
    // sprintReloadState is left as it was.
    raise(false);
    return false;
}

void WeaponBehavior::PhysicsFireDuties(bool lowered, float now) {
    const bool held = InputComponent && InputComponent->fireHold;
    // 1. The dry-fire click, once per trigger press.
    if (!held) {
        // Releasing the trigger re-arms the click, which otherwise sounds once and then stays
        // silent while fire is held.
        cantFireState = true;
        waterFireState = false;
    } else if (!lowered && cantFireState && bulletsLeft <= 0 && ammo <= 0 && SprintPoseLow(PistolSprintAnim)) {
        PlayOther(noammoSnd);
        shooting = false;
        cantFireState = false;
    }
    // 2. The fire-mode toggle.
    const bool modePressed = InputComponent && (InputComponent->fireModePress || InputComponent->xboxDpadUpPress);
    if (!modePressed) {
        fireModeState = true;
    } else if (fireModeState && canShoot && !ReloadInProgress() && SprintPoseLow(PistolSprintAnim)) {
        burstState = false;
        burstShotsFired = 0;
        if (fireModeSelectable) {
            // With burstAndAuto set and starting in semi-automatic, successive presses give burst,
            // then automatic, then semi-automatic again. Without it, presses only switch semiAuto
            // off and on. Clearing fireModeState in both branches makes a held button count once.
            if (semiAuto) {
                semiAuto = false;
                fireModeState = false;
                muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 6.5f;
                PlayOther(noammoSnd);
                if (burstAndAuto && !burstFire) burstFire = true;
            } else {
                if (burstAndAuto && burstFire) {
                    burstFire = false;
                } else {
                    semiAuto = true;
                }
                fireModeState = false;
                muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 3.5f;
                PlayOther(noammoSnd);
            }
        }
    }
    // 3. Barrel smoke after a string of shots.
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    if (useBarrelSmoke && barrelSmokePos && !underWater) {
        // Smoke starts once the last shot is more than 0.25 s old and the string was long enough,
        // then lasts 0.5 s. Within that time particles are held back while the trigger is down and
        // the last shot is still inside fireRate.
        if (emitBarrelSmoke) {
            if (now >= barrelSmokeTime + kBarrelSmokeSeconds) {
                emitBarrelSmoke = false;
            } else if (barrelSmokeParticles &&
                       (!held || ReloadInProgress() || (held && now > shootStartTime + fireRate))) {
                barrelSmokeParticles->transform().set_position(barrelSmokePos->position());
                barrelSmokeParticles->emit(2);
            }
        } else if (now > shootStartTime + kBarrelSmokeAfterShot && barrelSmokeParticles &&
                   bulletsJustFired >= barrelSmokeShots) {
            emitBarrelSmoke = true;
            barrelSmokeTime = now;
        }
    }
    // 4. A pause ends the string of shots.
    if (now > shootStartTime + kStringGapSeconds) bulletsJustFired = 0;
}

// Acts only on a change, using sprintAnimState to remember which way the pose last went. The same
// clip serves both directions: forwards to lower the weapon, backwards to raise it.
void WeaponBehavior::SprintPose(float now) {
    engine::ClipState* pose = SprintClip();
    const engine::FPSWalkerComponent* walker = FPSWalkerComponent.get();
    const bool risingFromProne = walker && walker->proneRisen && walker->midPos < walker->standingCamHeight;
    const float speed = PistolSprintAnim ? 4.0f : 2.0f;
    if (!canShoot && walker && !walker->hideWeapon && !walker->crouched && !risingFromProne && !ReloadInProgress() &&
        !walker->cancelSprint && walker->moving) {
        if (sprintAnimState) return;
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now;
        if (pose) {
            if (pose->normalized_time() < 0.0f) pose->set_normalized_time(0.0f);
            pose->speed = speed;
            AnimationComponent->cross_fade(pose->name(), kReloadCrossFade);
        }
        sprintAnimState = true;
    } else if (sprintAnimState) {
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now;
        if (pose) {
            // A clip that has run past its end is pulled back to 1 first. Reversed from 3, say, it
            // would spend two clip lengths returning before the weapon moved.
            if (pose->normalized_time() > 1.0f) pose->set_normalized_time(1.0f);
            pose->speed = -speed;
            AnimationComponent->cross_fade(pose->name(), kReloadCrossFade);
        }
        sprintAnimState = false;
    }
}

// --- the reload key and the reload step ----------------------------------------------------------

void WeaponBehavior::ReloadKey(float now) {
    if (!InputComponent || !InputComponent->reloadPress) return;
    if (!ReloadInProgress() && ammo > 0 && bulletsLeft < bulletsPerClip && now > shootStartTime + fireRate &&
        !InputComponent->fireHold) {
        // While this is set, InterruptReload will not credit a half-done magazine. PoseLogic
        // clears it once it sees the reload in progress with the weapon not hidden.
        sprintReloadState = true;
        start_routine("Reload", Reload());
    }
}

// A magazine reload waits once and fills up. A shell reload does one step per run and starts
// itself again, using bulletsReloaded to tell the first step from later ones. Refusals come before
// any state is changed.
engine::Routine WeaponBehavior::Reload() {
    const engine::Time& time = world().time();
    const engine::FPSWalkerComponent* walker = FPSWalkerComponent.get();
    // 1. Refused: at the very start of a level, while sprinting hard, with the weapon hidden, or empty.
    if (time.time_since_level_load() <= kLevelSettleSeconds) co_return;
    if (walker && walker->sprintActive &&
        (std::fabs(horizontal) > kSprintMoveLimit || std::fabs(vertical) > kSprintMoveLimit) && !walker->cancelSprint)
        co_return;
    if (walker && walker->hideWeapon) co_return;
    if (ammo <= 0) co_return;
    // 2-4.
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    const bool magazine = isMagazineWeapon();
    if (magazine) {
        if (otherfx) {
            otherfx->volume = 1.0f;
            otherfx->clip = reloadSnd;
            if (reloadSnd && otherfx->is_active_and_enabled()) otherfx->play();
        }
        if (engine::ClipState* c = CameraClip(CameraReloadClip())) {
            c->time = 0.0f;
            c->speed = 1.0f;
            CameraAnimationComponent->cross_fade(c->name(), kReloadCrossFade);
        }
        if (engine::ClipState* c = WeaponClip("Reload")) {
            c->time = 0.0f;
            c->speed = reloadAnimSpeed;
            WeaponAnimationComponent->cross_fade("Reload", kReloadCrossFade);
        }
    }
    SetReloading(true);
    // InterruptReload measures the halfway point of a magazine reload from this time.
    reloadStartTime = time.time();
    burstState = false;
    burstShotsFired = 0;
    // 5. The first shell of a chain goes in at once.
    if (magazine || bulletsReloaded > 0) co_await engine::wait_seconds(reloadTime);
    // 6.
    const int32_t n = bulletsPerClip - bulletsLeft;
    bulletsNeeded = n;
    // 7.
    if (magazine) {
        SetReloading(false);
        if (ammo < n) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= n;
            bulletsLeft = bulletsPerClip;
        }
        co_return;
    }
    // 8. One shell step.
    const int32_t k = bulletsToReload;
    // Fewer rounds are missing than one step holds. With 7 of 8 loaded, a step of 2 and 5 in
    // reserve, one round goes in and 4 remain, yet bulletsReloaded still grows by the full 2.
    if (n < k) {
        if (ammo < n) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            bulletsLeft = bulletsPerClip;
            ammo -= n;
            bulletsReloaded += k;
        }
    } else {
        if (ammo < k) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            bulletsLeft += k;
            ammo -= k;
            bulletsReloaded += k;
        }
    }
    // 9.
    if (n <= 0) {
        SetReloading(false);
        bulletsReloaded = 0;
        co_return;
    }
    // 10. The next step starts now (its first steps run at once); this one finishes the sound.
    start_routine("Reload", Reload());
    // 11.
    if (k < bulletsNeeded && ammo > 0) {
        if (otherfx) otherfx->clip = reloadSnd;
        if (engine::ClipState* c = WeaponClip("Reload")) c->speed = shellRldAnimSpeed;
    } else {
        if (otherfx) otherfx->clip = reloadLastSnd;
        if (engine::ClipState* c = WeaponClip("Reload")) c->speed = 1.0f;
        reloadLastStartTime = time.time();
        // Must follow the start of the next run, which sets the reloading flag again as it begins.
        SetReloading(false);
    }
    // 12.
    if (otherfx) {
        otherfx->volume = 1.0f;
        // The pitch follows the time scale, so slow motion deepens the sound: at half speed it
        // falls between 0.475 and 0.5.
        otherfx->pitch = world().random().range(0.95f * time.time_scale(), time.time_scale());
        if (otherfx->clip && otherfx->is_active_and_enabled())
            otherfx->play_one_shot(otherfx->clip, 1.0f / otherfx->volume);
    }
    if (engine::ClipState* c = WeaponClip("Reload")) {
        c->time = 0.0f;
        WeaponAnimationComponent->cross_fade("Reload", kReloadCrossFade);
    }
    if (engine::ClipState* c = CameraClip("CameraReloadSingle")) {
        c->time = 0.0f;
        c->speed = 1.0f;
        CameraAnimationComponent->cross_fade("CameraReloadSingle", kReloadCrossFade);
    }
    reloadEndTime = time.time();
}
