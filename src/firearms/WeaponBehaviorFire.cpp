// WeaponBehavior's fire path: the fire attempt, the shot, spread, hits, kick and view climb, the
// muzzle effects and ejected shells.
#include <cmath>
#include <optional>

#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/PlayerPrefs.h"
#include "gamestate/StoredKeys.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/DamageableProps.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/MouseLookComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/first_person/ShellEjection.h"
#include "platform/kits/first_person/WeaponEffectsComponent.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {
// Carries one fire attempt from its gates to its effects in the world. An attempt that passes
// every gate in Fire starts FireOneShot, which takes a direction per projectile from
// SprayDirection and passes what the casts find to HitObject. For a gun, Fire then lights the
// flash and starts SpawnShell. bulletsJustFired is raised after the shot, so the recoil growth in
// SprayDirection and WeaponKick counts only the shots before it. shootStartTime, written near the
// end of Fire, times the next shot as well as the fading of the muzzle light.
constexpr float kPistolRecovery = 0.2f;
constexpr float kRifleRecovery = 0.4f;
constexpr float kHeadBannerSeconds = 1.5f;
constexpr int32_t kHeadShotBonus = 10;
constexpr int kSlateHitsToBreak = 3;
constexpr float kPastWaterSurface = 0.001f;  // metres
constexpr float kMuzzleLightIntensity = 8.0f;

// Hit layers with effects of their own.
constexpr int kBreakableLayer = 1;
constexpr int kFruitLayer = 9;
constexpr int kCharacterLayer = 13;
constexpr int kPropLayer = 19;

const engine::MessageName& TakeDamageMessage() {
    static const engine::MessageName name("TakeDamage");
    return name;
}
}  // namespace

// --- the fire attempt ------------------------------------------------------------------------------

void WeaponBehavior::Fire() {
    const engine::Time& time = world().time();
    const float now = time.time();
    // 1-2.
    if (bulletsLeft < 1 || (semiAuto && semiState) || lastReload) return;
    if (now < shootStartTime + fireRate) return;
    // 3. Under water some weapons only click, once per trigger press.
    if (FPSWalkerComponent && FPSWalkerComponent->holdingBreath &&
        (!fireableUnderwater || FPSWalkerComponent->lowerGunForSwim)) {
        // The click spends cantFireState and sets waterFireState, which on_update treats as a
        // released trigger; together they keep a held trigger from clicking again.
        if (cantFireState) {
            PlayOther(noammoSnd);
            cantFireState = false;
            waterFireState = true;
        }
        return;
    }
    // 4. A magazine reload blocks; a shell-by-shell one may be cut short by a shot.
    if (ReloadInProgress()) {
        if (isMagazineWeapon()) return;
        // A shell-by-shell weapon needs two steps' worth of rounds in it and a full reloadTime
        // since reloadEndTime. When it loads one round at a time with a reloadTime of 0.7, two
        // rounds allow the shot once 0.7 s have passed; a single round does not.
        if (!(bulletsLeft >= 2 * bulletsToReload && now > reloadEndTime + reloadTime)) return;
    }
    // 5-7.
    if (!canShoot || IsSwitching()) return;
    // Must be written before the gate below that reads it: counted from recoveryTime, a weapon
    // with the pistol sprint pose waits 0.2 s and any other 0.4 s.
    recoveryTimeAmt = PistolSprintAnim ? kPistolRecovery : kRifleRecovery;
    if (!isMagazineWeapon()) bulletsReloaded = 0;
    if (!(now > recoveryTime + recoveryTimeAmt && now > startTime + readyTime)) return;
    // 8. A gun's whole shot happens inside this call.
    start_routine("FireOneShot", FireOneShot());
    // 9.
    stop_routines("Reload");
    // The shot has cut a shell-by-shell reload short; with the flag left set, the next attempt
    // would be judged as if that reload were still running.
    SetReloading(false);
    if (otherfx) otherfx->clip = nullptr;
    // 10.
    if (is_gun()) {
        MuzzFlash();
        if (shellTemplateRB && shellTemplateMesh) start_routine("SpawnShell", SpawnShell());
        ++bulletsJustFired;
    }
    // 11. Stored a twentieth of a frame early: the next shot may come that much sooner.
    shootStartTime = now - time.delta_time() / 20.0f;
    shooting = true;
}

// --- the shot ------------------------------------------------------------------------------------

engine::Routine WeaponBehavior::FireOneShot() {
    if (!canShoot) co_return;
    const engine::Time& time = world().time();
    if (firefx) {
        firefx->pitch = time.time_scale();
        firefx->spatial_blend = 0.0f;
        firefx->pan_stereo = 0.0f;
        firefx->velocity_update_mode = engine::AudioVelocityUpdateMode::Dynamic;
        // The scale cancels the source's own volume: at 0.5 it is 1.8, and the shot sounds at 0.9.
        // A volume of 0 is turned away because it would be the divisor.
        if (firefx->clip && firefx->is_active_and_enabled() && firefx->volume > 0.0f)
            firefx->play_one_shot(firefx->clip, 0.9f / firefx->volume);
    }
    // shotHits is not cleared here, so only its first hitCount entries, up to kShotHitsKept,
    // belong to this shot; those after them are left from earlier ones.
    hitCount = 0;

    const bool gun = is_gun();
    if (!gun) {
        const bool left = !swingSide;
        if (engine::ClipState* c = CameraClip(left ? "CameraMeleeSwingLeft" : "CameraMeleeSwingRight")) {
            c->speed = left ? 1.6f : 1.7f;
            c->time = 0.0f;
            CameraAnimationComponent->cross_fade(c->name(), 0.35f);
        }
        if (engine::ClipState* c = WeaponClip(left ? "MeleeSwingLeft" : "MeleeSwingRight")) {
            c->time = 0.0f;
            c->speed = fireAnimSpeed;
            WeaponAnimationComponent->cross_fade(c->name(), 0.1f);
        }
        swingSide = !swingSide;
        // The blow lands after this wait, when Fire has already returned and set shootStartTime.
        // Direction and origin are taken afterwards, so the blow follows the view at the moment it
        // lands, not at the start of the swing.
        co_await engine::wait_seconds(meleeSwingDelay);
    } else {
        if (engine::ClipState* c = WeaponClip("Fire")) {
            c->time = 0.0f;
            c->speed = fireAnimSpeed;
            WeaponAnimationComponent->cross_fade("Fire", 0.35f);
        }
        // The kick turns the camera before any ray is cast, and a weapon hanging under that camera
        // turns with it, so a shot's own kick is already part of its direction.
        WeaponKick();
        // Fire has made sure that at least one round is left, so this cannot go below 0. One round
        // is spent however many projectiles the shot has.
        --bulletsLeft;
        if (burstFire && !semiAuto) ++burstShotsFired;
    }

    engine::PhysicsWorld* physics = world().system<engine::PhysicsWorld>();
    if (!physics || !mainCamTransform) co_return;
    for (int i = 0; i < projectileCount; ++i) {
        const engine::Vector3 direction = SprayDirection();
        const engine::Vector3 origin = mainCamTransform->position();
        if (!gun) {
            const float radius = capsule ? capsule->scaled_radius() / 3.0f : 0.1f;
            const float heightMod = FPSWalkerComponent ? FPSWalkerComponent->playerHeightMod : 0.0f;
            // The sphere's reach grows with playerHeightMod: a range of 2 and a modifier of 1 give
            // 2 + 2 * 1 * 0.5 = 3. If it finds nothing, a thin ray of the plain range is tried, so
            // each projectile strikes at most one object.
            if (auto hit =
                    physics->sphere_cast(origin, radius, direction, range + range * heightMod * 0.5f, bulletMask)) {
                HitObject(*hit, direction);
            } else if (auto ray = physics->raycast(origin, direction, range, bulletMask)) {
                HitObject(*ray, direction);
            }
            continue;
        }
        // A gun's ray reaches as far as anything is, on every layer a ray may see.
        const std::optional<engine::RaycastHit> hit = physics->raycast(origin, direction);
        if (hit) {
            // Asked before HitObject, whose damage and messages may change the object. A shot into
            // water can be processed twice, for the surface and for what lies below, and hitCount
            // rises for both. Unlike the first ray, the second is limited by range and liquidMask.
            const bool water = hit->transform && hit->transform->compare_tag("Water");
            HitObject(*hit, direction);
            // Below a water surface the shot goes on, a hair past the surface: a ray that starts on
            // the surface itself would find the water again and never reach below.
            if (water)
                if (auto below = physics->raycast(hit->point + direction.normalized() * kPastWaterSurface, direction,
                                                  range, liquidMask))
                    HitObject(*below, direction);
        }
        // The tracer ends where the shot's own ray did (the weapon effects need no second ray).
        if (useTracers && WeaponEffectsComponent)
            WeaponEffectsComponent->BulletTracers(direction, muzzleFlash.get(), hit ? &*hit : nullptr);
    }
}

engine::Vector3 WeaponBehavior::SprayDirection() {
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const bool selectableSemi = fireModeSelectable && semiAuto;
    float s = 0.0f;
    if (zoomed && is_gun()) {
        s = selectableSemi ? shotSpread / 5.0f : shotSpread / 3.0f;
    } else {
        s = selectableSemi ? shotSpread * 0.5f : shotSpread;
    }
    // With a shotSpread of 0.06 a gun gets 0.06 from the hip and 0.02 zoomed, or 0.03 and 0.012
    // when its fire mode is selectable and set to semi-automatic. Crouching takes off another
    // quarter: 0.02 becomes 0.015.
    shotSpreadAmt = FPSWalkerComponent && FPSWalkerComponent->crouched ? s * 0.75f : s;
    float g = 1.0f;
    if (useRecoilIncrease) {
        const int n = bulletsJustFired - shotsBeforeRecoil;
        // Growth starts once more than shotsBeforeRecoil shots have gone before. With 4 and an
        // aimDirRecoilIncrease of 2, the first five shots use 1.2; the sixth has n = 1 and gets 2
        // to the power 0.6, about 1.52. A larger aimDirRecoilIncrease slows the growth.
        g = n > 0 ? std::pow(static_cast<float>(n + 1), 1.2f / aimDirRecoilIncrease) : 1.2f;
    }
    engine::Random& random = world().random();
    const float r1 = random.value();
    const float r2 = random.value();
    // Each offset lies between minus and plus g * shotSpreadAmt at a distance of 1 ahead: 0.03
    // means up to 3 m aside at 100 m. A spread of 0 goes straight ahead.
    const engine::Vector3 local{g * shotSpreadAmt * (1.0f - 2.0f * r1), g * shotSpreadAmt * (1.0f - 2.0f * r2), 1.0f};
    return myTransform ? myTransform->transform_direction(local) : local;
}

// --- hits ---------------------------------------------------------------------------------------

void WeaponBehavior::HitObject(const engine::RaycastHit& hit, const engine::Vector3& direction) {
    // A hit without collider or object is neither counted nor recorded. For the others the push
    // comes to an impulse of about force / 100, whatever the length of the physics step: 200 with
    // a step of 0.02 s is a force of 100 acting for 0.02 s, so 2.
    if (!hit.collider || !hit.game_object) return;
    engine::GameObject& target = *hit.game_object;
    if (hitCount < kShotHitsKept) shotHits[static_cast<size_t>(hitCount)] = &target;
    ++hitCount;
    // 1.
    if (engine::Transform* parent = target.transform().parent())
        engine::log_info("Hit gameobject: {}   {}", parent->game_object().tag(), target.name());
    // 2. A push at the hit point, spread over one physics step.
    if (hit.body && hit.body->use_gravity && !hit.body->is_kinematic)
        hit.body->add_force_at_position(
            direction * (static_cast<float>(force) / (engine::Time::fixed_delta_time * 100.0f)), hit.point,
            engine::ForceMode::force);
    // 3. Damage by layer.
    switch (target.layer()) {
        case kBreakableLayer:
            if (auto* breakable = target.get<engine::BreakableObject>()) breakable->ApplyDamage(damage);
            break;
        case kFruitLayer:
            if (auto* fruit = target.get<engine::FallingFruit>()) fruit->ApplyDamage(damage);
            break;
        case kCharacterLayer:
            if (auto* receiver = target.get<engine::CharacterDamage>())
                receiver->ApplyDamage(static_cast<float>(damage), direction,
                                      mainCamTransform ? mainCamTransform->position() : engine::Vector3::zero(),
                                      myTransform.get(), true);
            break;
        case kPropLayer:
            if (auto* breakable = target.get<engine::BreakableObject>()) {
                // The first component found takes the damage alone: an object that is both
                // breakable and explosive is damaged only as a breakable.
                breakable->ApplyDamage(damage);
            } else if (auto* explosive = target.get<engine::ExplosiveObject>()) {
                explosive->ApplyDamage(damage);
            } else if (auto* mine = target.get<engine::MineExplosion>()) {
                mine->ApplyDamage(damage);
            }
            break;
        default:
            break;
    }
    // 4-7. Tags, each tested on the collider's own object.
    if (target.compare_tag("Enemy")) {
        engine::log_info("in weapon behaviour");
        engine::log_info("Hello3");
        // Comes on top of the damage by layer: an object on the character layer that is tagged
        // "Enemy" can get ApplyDamage and this message for the same hit.
        target.send_message(TakeDamageMessage(), damage, engine::Required::yes);
    }
    if (target.compare_tag("Slate")) {
        // Count belongs to this weapon and carries over from shot to shot, and the hits need not
        // strike the same slate. Three projectiles of a single shot are enough.
        if (++Count >= kSlateHitsToBreak) {
            GameConstants::DestroySlate = true;
            Count = 0;
        }
    }
    if (target.compare_tag("Ninja")) GameConstants::hittingNinja = true;
    if (target.compare_tag("Head")) {
        PlayerPrefs prefs(world(), "WeaponBehavior");
        prefs.SetInt(StoredKeys::TotalEarning, prefs.GetInt(StoredKeys::TotalEarning, 0) + kHeadShotBonus);
        if (HeadShoot_Image) HeadShoot_Image->set_active(true);
        GameConstants::HeadShoot = true;
        SendTakeDamageAbove(target);
        invoke("Head_Image", kHeadBannerSeconds);
    }
}

// The stealth guard above a head collider is game code this folder may not name (the guards build
// on the firearm): it is the nearest object upwards whose components answer "TakeDamage" with a
// whole number, and it gets the message. No such object: the bonus stands, nothing is sent.
void WeaponBehavior::SendTakeDamageAbove(engine::GameObject& from) {
    const engine::TypeDesc& whole = engine::type_of<int32_t>();
    for (engine::Transform* t = &from.transform(); t != nullptr; t = t->parent()) {
        for (const auto& c : t->game_object().components()) {
            const engine::OpDesc* op = c->type().op(TakeDamageMessage());
            // Comparing the argument type passes over a component whose "TakeDamage" takes
            // something else, such as a float, and the climb goes on. Returning right after the
            // send keeps a second matching component, or an object further up, from causing
            // another message for the same hit.
            if (op && op->arg == &whole) {
                t->game_object().send_message(TakeDamageMessage(), damage, engine::Required::yes);
                return;
            }
        }
    }
}

void WeaponBehavior::Head_Image() {
    if (HeadShoot_Image) HeadShoot_Image->set_active(false);
}

// --- kick and view climb ---------------------------------------------------------------------------

void WeaponBehavior::WeaponKick() {
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const bool prone = FPSWalkerComponent && FPSWalkerComponent->prone;
    const bool crouched = FPSWalkerComponent && FPSWalkerComponent->crouched;
    // Standing, or crouching without moving, keeps 1.75; zoomed or prone gives 1.0, and crouching
    // on the move 2.75. A kickUp of 7 thus becomes 12.25, 7 or 19.25 degrees.
    float m = 1.75f;
    if (zoomed || prone) {
        m = 1.0f;
    } else if (crouched && (horizontal != 0.0f || vertical != 0.0f)) {
        m = 2.75f;
    }
    kickUpAmt = kickUp * m;
    kickSideAmt = kickSide * m;
    engine::Random& random = world().random();
    const float side = random.range(-2.0f * kickSideAmt, 2.0f * kickSideAmt);
    // For a kickUpAmt of 12.25 this is 18.4 to 24.5 degrees, while the side kick may go either
    // way. The slerp below applies a tenth of the turn, so the camera rises by about 2 degrees.
    const float up = random.range(1.5f * kickUpAmt, 2.0f * kickUpAmt);
    if (mainCamTransform) {
        // Euler angles come in [0, 360): pitch up is a smaller x.
        const engine::Vector3 e = mainCamTransform->local_euler_angles();
        kickRotation = engine::Quaternion::euler(e.x - up, e.y - side, e.z);
        mainCamTransform->set_local_rotation(
            engine::Quaternion::slerp(mainCamTransform->local_rotation(), kickRotation, 0.1f));
    }
    if (!useViewClimb || !MouseLookComponent) return;
    float r = 1.0f;
    if (useRecoilIncrease) {
        if (prone) {
            r = 0.5f;
        } else {
            const int n = bulletsJustFired - shotsBeforeRecoil;
            r = n > 0 ? std::pow(static_cast<float>(n + 1), 1.2f / viewKickIncrease) : 1.2f;
        }
    }
    if (viewClimbUp > 0.0f) {
        const float climb = up * 0.125f * viewClimbUp;
        // Added rather than assigned, so that the climb of several shots builds up. With recoil
        // growth on, an r of 1.2 passes on a fifth: a climb of 2.5 becomes 0.5.
        MouseLookComponent->recoilY += useRecoilIncrease ? climb * (r / 6.0f) : climb;
    }
    if (viewClimbSide > 0.0f || viewClimbRight > 0.0f) {
        // viewClimbRight is a steady drift on top of the random side kick: at 0.75, with a
        // viewClimbSide of 1 and side between -7 and 7, climb lies between -1 and 2.5.
        const float climb = side * 0.25f * viewClimbSide + viewClimbRight;
        MouseLookComponent->recoilX += useRecoilIncrease ? climb * (r * 0.5f) : climb;
    }
}

// --- muzzle effects -------------------------------------------------------------------------------

void WeaponBehavior::MuzzFlash() {
    // Without a muzzleFlash transform there is no light and no smoke either; the smoke takes its
    // position from it.
    if (!muzzleFlash) return;
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    engine::Random& random = world().random();
    if (!underWater) {
        if (muzzleLightComponent) {
            muzzleLightComponent->set_enabled(true);
            muzzleLightComponent->intensity = kMuzzleLightIntensity;
        }
        if (muzzleSmokeParticles) {
            muzzleSmokeColor.a = muzzleSmokeAlpha;
            if (engine::Material* m = muzzleSmokeParticles->instance_material())
                m->set_color("_TintColor", muzzleSmokeColor);
            muzzleSmokeParticles->transform().set_position(muzzleFlash->position());
            muzzleSmokeParticles->emit(2);
        }
    }
    const engine::Color water =
        PlayerWeaponsComponent ? PlayerWeaponsComponent->waterMuzzleFlashColor : engine::Color::white();
    muzzleFlashColor.r = underWater ? water.r : 1.0f;
    muzzleFlashColor.g = underWater ? water.g : 1.0f;
    muzzleFlashColor.b = underWater ? water.b : 1.0f;
    muzzleFlashColor.a = random.range(0.4f, 0.5f);
    const float turn = random.value() * 360.0f;
    muzzleFlash->set_local_rotation(engine::Quaternion::angle_axis(turn, engine::Vector3::forward()));
    if (muzzleRendererComponent) {
        TintFlash(muzzleFlashColor);
        muzzleRendererComponent->set_enabled(true);
    }
}

// The flash material's tint; its own colour fades with it, so that the flash dims as it goes
// (a tint alpha of 0.5 is the flash at full strength).
void WeaponBehavior::TintFlash(const engine::Color& tint) {
    engine::Material* m = muzzleRendererComponent ? muzzleRendererComponent->material() : nullptr;
    if (!m) return;
    m->set_color("_TintColor", tint);
    m->color.a = engine::mathf::clamp01(tint.a * 2.0f);
}

void WeaponBehavior::FadeMuzzleEffects(float dt, float now) {
    if (muzzleRendererComponent && muzzleRendererComponent->enabled()) {
        if (muzzleFlashColor.a > 0.0f) {
            muzzleFlashColor.a -= muzzleFlashReduction * dt;
            TintFlash(muzzleFlashColor);
        }
        if (muzzleFlashColor.a <= 0.0f) muzzleRendererComponent->set_enabled(false);
    }
    if (muzzleLightComponent && muzzleLightComponent->enabled()) {
        // The light holds for muzzleLightDelay after the shot and then fades: from 8 at 100 per
        // second this takes 0.08 s, so about 0.18 s in all with the defaults.
        if (muzzleLightComponent->intensity > 0.0f && now > shootStartTime + muzzleLightDelay)
            muzzleLightComponent->intensity -= muzzleLightReduction * dt;
        if (muzzleLightComponent->intensity <= 0.0f) muzzleLightComponent->set_enabled(false);
    }
}

// --- ejected shells -------------------------------------------------------------------------------

engine::Routine WeaponBehavior::SpawnShell() {
    // Without a delay the routine runs to its end inside Fire's call; with one, the zoom state and
    // the eject position are read only when the shell leaves.
    if (shellEjectDelay > 0.0f) co_await engine::wait_seconds(shellEjectDelay);
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    shellEjectPos = shellEjectPositionZoom && zoomed ? shellEjectPositionZoom : shellEjectPosition;
    if (!shellEjectPos || !shellTemplateRB || !shellTemplateMesh) co_return;
    const engine::Vector3 at = shellEjectPos->position();
    const engine::Quaternion turn = shellEjectPos->rotation();
    shell = &engine::instantiate(*shellTemplateRB, at, turn);
    shell2 = &engine::instantiate(*shellTemplateMesh, at, turn);
    shell->set_active(true);
    shell2->set_active(true);
    shell2->transform().set_local_scale(shellScale);
    engine::Random& random = world().random();
    const float r1 = random.value(), r2 = random.value(), r3 = random.value();
    // With the default factors this gives 0.7 to 1.1 sideways, 0.45 to 0.83 up and 0.04 to 0.06
    // forward in the weapon's own axes; transform_direction turns it into world space for the
    // push.
    shellEjectDirection = {shellSide * (0.7f + 0.4f * r1), shellUp * (0.6f + 0.5f * r2),
                           shellForward * (0.4f + 0.2f * r3)};
    engine::PhysicsBody* body = shell->get<engine::PhysicsBody>();
    if (body)
        body->add_force(transform().transform_direction(shellEjectDirection) * shellForce, engine::ForceMode::impulse);
    engine::ShellEjection* ejection = shell->get<engine::ShellEjection>();
    if (!ejection) ejection = &shell->add<engine::ShellEjection>();
    ejection->playerObj = playerObj;
    ejection->playerRigidbody = playerObj ? playerObj->get<engine::PhysicsBody>() : nullptr;
    ejection->RBcomponent = body;
    ejection->FPSPlayerComponent = FPSPlayerComponent;
    ejection->shellMesh = &shell2->transform();
    ejection->gunObj = &game_object();
    if (shellEjectPosition) {
        // Both shells hang under the parent of shellEjectPosition even when the zoomed position
        // was used, so they move along with that parent.
        engine::Transform* parent = shellEjectPosition->parent();
        shell->transform().set_parent(parent);
        shell2->transform().set_parent(parent);
    }
}
