/*
 * Drives one guard: every frame on_update picks shooting, chasing or patrolling from what
 * DoneEnemySight reports and steers the nav agent to match. When a chase times out, Chasing writes
 * the reset position into both the shared and the personal sighting, which sends the guard back to
 * patrol. Damage arrives through separate calls that can end in Die, which sets isdead, records
 * the kill and stops the agent; from then on on_update only switches off the neck collider. The
 * code that calls Die also schedules the removal of the body.
 */
#include "ai/DoneEnemyAI.h"

#include "ai/DoneEnemySight.h"
#include "ai/DoneLastPlayerSighting.h"
#include "ai/DoneTags.h"
#include "gamestate/GameConstants.h"
#include "gamestate/PlayerPrefs.h"
#include "gamestate/SoundManager.h"
#include "gamestate/StoredKeys.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace {
const bool statics_registered = engine::register_statics_reset("DoneEnemyAI", &DoneEnemyAI::ResetStatics);

constexpr float kNeckSnapDamage = 101.0f;
constexpr float kRemoveBodySeconds = 5.0f;
constexpr int32_t kKilled = 1;
constexpr int32_t kKilledBySnap = 2;
// A value of the stored slot, not of isdead, although it equals kKilledBySnap. Die stores 1, which
// on_create does not accept as dead; only a slot holding 2 keeps the guard dead when it is created
// again.
constexpr int32_t kSavedDead = 2;
// The guard's controller flinches on this trigger (one it lacks is left alone).
constexpr int kHitTrigger = engine::animator_name_hash("Hit");
}  // namespace

void DoneEnemyAI::on_create() {
    if (engine::GameObject* gc = world().find_with_tag(DoneTags::gameController))
        lastPlayerSighting = gc->get<DoneLastPlayerSighting>();
    enemySight = game_object().get<DoneEnemySight>();
    nav = game_object().get<engine::NavMeshAgent>();
    EnemySource = game_object().get<engine::AudioSource>();
    PlayerPrefs prefs(world(), "DoneEnemyAI");
    if (prefs && prefs.GetInt(SlotKey(), 0) == kSavedDead) {
        isdead = kKilled;
        engine::log_info("guard {} (enemy{}) was killed before the last save point: it stays dead",
                         game_object().name(), ID);
    }
}

void DoneEnemyAI::on_start() {
    // The first guard to start keeps the place; later ones find it filled and leave it alone.
    if (!instance_AI) instance_AI = *this;
}

void DoneEnemyAI::on_update() {
    // Tested before the pause check below, so a dead guard's neck collider goes off even while
    // time stands still.
    if (isdead != 0) {
        if (SnapNeckCollider && SnapNeckCollider->enabled()) SnapNeckCollider->set_enabled(false);
        return;
    }
    if (world().time().time_scale() == 0.0f) return;
    // Once the player's health is gone, both shooting and chasing are ruled out and the guard
    // patrols, whatever it last saw.
    const bool alive = GameConstants::PlayerHealth > 0.0f;
    if (enemySight && enemySight->playerInSight && alive) {
        Shooting();
    } else if (!enemySight || !lastPlayerSighting ||
               enemySight->personalLastSighting == lastPlayerSighting->resetPosition || !alive) {
        Patrolling();
    } else {
        // Reached only with enemySight and lastPlayerSighting both set. Chasing relies on that and
        // uses them without a test of its own.
        Chasing();
    }
}

void DoneEnemyAI::Shooting() {
    Report(Mode::shooting);
    // The agent keeps its destination but halts; Chasing and Patrolling each call resume before
    // they steer it again.
    if (nav) nav->stop();
}

void DoneEnemyAI::Chasing() {
    Report(Mode::chasing);
    if (!nav) return;
    nav->resume();
    // The distance below is squared, so 4 means 2 units: a sighting 1.5 units away (2.25) sets no
    // new destination, one 3 units away (9) does.
    const engine::Vector3 target = enemySight->personalLastSighting;
    // The path is searched when the destination changes, not again every frame.
    if ((transform().position() - target).sqr_magnitude() > 4.0f && !(nav->destination() == target))
        nav->set_destination(target);
    nav->speed = chaseSpeed;
    // The wait counts only while the guard is at the end of its path. Moving on again sets the
    // timer back to zero, so chaseWaitTime has to pass in one unbroken stretch.
    if (nav->remaining_distance() < nav->stopping_distance) {
        chaseTimer += world().time().delta_time();
        if (chaseTimer >= chaseWaitTime) {
            engine::log_info("guard {} gives up the chase", game_object().name());
            lastPlayerSighting->position = lastPlayerSighting->resetPosition;
            // on_update compares this with resetPosition exactly, so it must be a plain copy of
            // it. Without this line the next frame would chase again.
            enemySight->personalLastSighting = lastPlayerSighting->resetPosition;
            chaseTimer = 0.0f;
        }
    } else {
        chaseTimer = 0.0f;
    }
}

void DoneEnemyAI::Patrolling() {
    Report(Mode::patrolling);
    if (!nav) return;
    nav->resume();
    nav->speed = patrolSpeed;
    const engine::Vector3 reset =
        lastPlayerSighting ? lastPlayerSighting->resetPosition : engine::Vector3{1000, 1000, 1000};
    // A destination equal to the reset position counts as having arrived, so the guard moves on to
    // a waypoint after the wait instead of walking there.
    if (nav->destination() == reset || nav->remaining_distance() < nav->stopping_distance) {
        patrolTimer += world().time().delta_time();
        if (patrolTimer >= patrolWaitTime) {
            const int32_t last = static_cast<int32_t>(patrolWayPoints.size()) - 1;
            // With three points last is 2 and the index runs 0, 1, 2, 0. With an empty list last
            // is -1, the index becomes 0 and the range test below returns.
            wayPointIndex = wayPointIndex >= last ? 0 : wayPointIndex + 1;
            patrolTimer = 0.0f;
        }
    } else {
        patrolTimer = 0.0f;
    }
    // wayPointIndex is also a reflected field, so it can hold a value that does not fit the list.
    if (wayPointIndex < 0 || wayPointIndex >= static_cast<int32_t>(patrolWayPoints.size())) return;
    const engine::Transform* point = patrolWayPoints[static_cast<size_t>(wayPointIndex)].get();
    // The index is not skipped forward here; the guard moves past the gap once the patrol wait
    // above runs out. The flag limits the warning to one per guard, even if several points are
    // missing.
    if (!point) {
        if (!missingWaypointLogged_) {
            missingWaypointLogged_ = true;
            engine::log_warning("guard {}: DoneEnemyAI.patrolWayPoints[{}] is missing; it keeps to where it is",
                                game_object().name(), wayPointIndex);
        }
        return;
    }
    if (!(nav->destination() == point->position())) nav->set_destination(point->position());
}

void DoneEnemyAI::draw_gizmos(engine::GizmoPainter& painter) const {
    if (mode_ != Mode::chasing || isdead != 0 || !nav) return;
    // A hand above the ground, which would hide a line along it.
    const engine::Vector3 lift{0.0f, 0.1f, 0.0f};
    painter.line(transform().position() + lift, nav->destination() + lift, engine::Color::red());
}

void DoneEnemyAI::Report(Mode mode) {
    // The mode methods call this every frame, so only a change gets through to the log.
    // draw_gizmos reads the mode kept here.
    if (mode == mode_) return;
    mode_ = mode;
    switch (mode) {
        case Mode::shooting:
            engine::log_info("guard {} sees the player: shooting", game_object().name());
            break;
        case Mode::chasing:
            engine::log_info("guard {} chases the last sighting", game_object().name());
            break;
        case Mode::patrolling:
            engine::log_info("guard {} patrols", game_object().name());
            break;
        case Mode::none:
            break;
    }
}

// --- damage and death --------------------------------------------------------------------------

void DoneEnemyAI::TakeDamage(int32_t damage) {
    if (isdead != 0) return;
    // A headshot kills whatever Health is left and raises HeadshootCount on top of the EnemyCount
    // that Die raises. The flag is global and is cleared after use, or the next hit on any guard
    // would count as a headshot too.
    if (GameConstants::HeadShoot) {
        engine::log_info("HeadShoottrue1");
        Die(kKilled);
        PlayerPrefs prefs(world(), "DoneEnemyAI");
        prefs.SetInt(StoredKeys::HeadshootCount, prefs.GetInt(StoredKeys::HeadshootCount, 0) + 1);
        invoke("DestroyAnimTime", kRemoveBodySeconds);
        GameConstants::HeadShoot = false;
        engine::log_info("HeadShoottrue2");
        return;
    }
    engine::log_info("HeadShoottrue3");
    if (Health > 0.0f) {
        Hit(static_cast<float>(damage));
    } else {
        Die(kKilled);
        invoke("DestroyAnimTime", kRemoveBodySeconds);
        engine::log_info("HeadShoottrue4");
    }
}

// Follows the same steps as the whole-number overload, with the amount taken from damage.value; a
// change to one usually belongs in both.
void DoneEnemyAI::TakeDamage(const engine::Damage& damage) {
    if (isdead != 0) return;
    if (GameConstants::HeadShoot) {
        Die(kKilled);
        PlayerPrefs prefs(world(), "DoneEnemyAI");
        prefs.SetInt(StoredKeys::HeadshootCount, prefs.GetInt(StoredKeys::HeadshootCount, 0) + 1);
        invoke("DestroyAnimTime", kRemoveBodySeconds);
        GameConstants::HeadShoot = false;
        return;
    }
    if (Health > 0.0f) {
        Hit(static_cast<float>(damage.value));
    } else {
        Die(kKilled);
        invoke("DestroyAnimTime", kRemoveBodySeconds);
    }
}

void DoneEnemyAI::TakeDamageNeck() {
    if (isdead != 0) return;
    // Health of 100 falls to -1 and the guard dies; 150 falls to 49 and it lives on, with no
    // flinch or hit sound because Hit is not used here.
    Health -= kNeckSnapDamage;
    engine::log_info("guard {} takes the neck snap: health {:g}", game_object().name(), Health);
    if (Health > 0.0f) return;
    Die(kKilledBySnap);
    if (SnapNeckCollider) SnapNeckCollider->set_enabled(false);
    invoke("DestroyAnimTime", kRemoveBodySeconds);
}

void DoneEnemyAI::Hit(float damage) {
    // Nothing clamps the result: 20 less 50 leaves -30. Callers have already turned away a guard
    // that is dead.
    Health -= damage;
    engine::log_info("guard {} is hit for {:g}: health {:g}", game_object().name(), damage, Health);
    if (SM && EnemySource && SM->HitClip) EnemySource->play_one_shot(SM->HitClip);
    if (auto* anim = game_object().get<engine::Animator>(); anim && anim->has_parameter(kHitTrigger))
        anim->set_trigger(kHitTrigger);
}

// Does not test isdead itself. Its callers do, and that keeps the kill from being counted twice.
void DoneEnemyAI::Die(int32_t how) {
    isdead = how;
    PlayerPrefs prefs(world(), "DoneEnemyAI");
    prefs.SetInt(SlotKey(), 1);
    if (PersonalWeapon) PersonalWeapon->set_active(false);
    if (PickableWeapon) {
        // Taken out of the guard's hierarchy before it is shown, since the guard's object is
        // destroyed a few seconds later and the weapon is meant to stay behind.
        PickableWeapon->transform().set_parent(nullptr);
        PickableWeapon->set_active(true);
    }
    if (SM && EnemySource) {
        const auto& clip = how == kKilledBySnap ? SM->NeckBreak : SM->DeathClip;
        if (clip) EnemySource->play_one_shot(clip);
    }
    prefs.SetInt(StoredKeys::EnemyCount, prefs.GetInt(StoredKeys::EnemyCount, 0) + 1);
    // This halt lasts, because on_update returns early for a dead guard and never gets to a
    // resume.
    if (nav) nav->stop();
    engine::log_info("guard {} dies ({}): {} = 1, EnemyCount = {}", game_object().name(),
                     how == kKilledBySnap ? "neck snap" : "damage", SlotKey(), prefs.GetInt(StoredKeys::EnemyCount, 0));
}

// Runs five seconds after the death, which leaves time for the death sound, as that plays from the
// guard's own audio source.
void DoneEnemyAI::DestroyAnimTime() { world().destroy(game_object()); }

// TakeDamage is overloaded, so each op needs a cast to choose its signature. DestroyAnimTime is
// registered under the same string that the invoke calls pass.
void DoneEnemyAI::reflect(engine::Registry<DoneEnemyAI>& r) {
    r.field("ID", &DoneEnemyAI::ID)
        .field("patrolSpeed", &DoneEnemyAI::patrolSpeed)
        .field("chaseSpeed", &DoneEnemyAI::chaseSpeed)
        .field("chaseWaitTime", &DoneEnemyAI::chaseWaitTime)
        .field("patrolWaitTime", &DoneEnemyAI::patrolWaitTime)
        .field("chasingDist", &DoneEnemyAI::chasingDist)
        .field("patrolWayPoints", &DoneEnemyAI::patrolWayPoints)
        .field("PickableWeapon", &DoneEnemyAI::PickableWeapon)
        .field("PersonalWeapon", &DoneEnemyAI::PersonalWeapon)
        .field("SM", &DoneEnemyAI::SM)
        .field("SnapNeckCollider", &DoneEnemyAI::SnapNeckCollider)
        .field("Health", &DoneEnemyAI::Health)
        .field("isdead", &DoneEnemyAI::isdead)
        .field("wayPointIndex", &DoneEnemyAI::wayPointIndex)
        // The guns' whole number first: the firearm looks for it above a head collider.
        .op("TakeDamage", static_cast<void (DoneEnemyAI::*)(int32_t)>(&DoneEnemyAI::TakeDamage))
        .op("TakeDamage", static_cast<void (DoneEnemyAI::*)(const engine::Damage&)>(&DoneEnemyAI::TakeDamage))
        .op("TakeDamageNeck", &DoneEnemyAI::TakeDamageNeck)
        .op("DestroyAnimTime", &DoneEnemyAI::DestroyAnimTime);
}
