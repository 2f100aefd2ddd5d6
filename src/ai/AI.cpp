/*
 * Runs a computer-controlled soldier as coroutines that hand over to one another. Enabling gathers
 * its components and the player's, then a spawn routine checks for a navmesh and starts footsteps
 * plus one behaviour: hunting, patrolling or standing watch. Watch and patrol pass about once a
 * second, asking the registry for a target, and wait inside the attack routine while there is one
 * to fight. The attack routine works per physics step until the target is lost or given up. The
 * routines share the target, the search timeout and the attackFinished flag, which holds back
 * movement orders while a shot plays.
 */
#include "ai/AI.h"

#include <algorithm>
#include <cmath>

#include "firearms/CameraKick.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/NPCAttack.h"
#include "platform/kits/first_person/NPCRegistry.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/first_person/WaypointGroup.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace {
// These hashes are worked out at compile time. The first three name the animator's bools set in
// Anim; kAttack goes to cross_fade in Shoot instead.
constexpr int kIdle = engine::animator_name_hash("Idle");
constexpr int kWalk = engine::animator_name_hash("Walk");
constexpr int kRun = engine::animator_name_hash("Run");
constexpr int kAttack = engine::animator_name_hash("Attack");
// A shot is heard for this long after it; a heard or seen target is searched for this long.
constexpr float kHeardSeconds = 2.0f;
constexpr float kSearchSeconds = 6.0f;
// After a hit the soldier notices targets this much farther, for this long.
constexpr float kHitRangeFactor = 3.0f;
constexpr float kHitRangeSeconds = 6.0f;
constexpr float kHuntRange = 2048.0f;
constexpr float kLegacyFade = 0.3f;

// A null collider fails both casts and gets the fallback, as does any collider that is neither a
// capsule nor a mover, so callers need no null test of their own.
float CapsuleHeight(const engine::Collider* c) {
    if (auto* cap = dynamic_cast<const engine::CapsuleCollider*>(c)) return cap->height;
    if (auto* mover = dynamic_cast<const engine::CharacterMover*>(c)) return mover->scaled_height();
    return 1.8f;
}
float CapsuleRadius(const engine::Collider* c) {
    if (auto* cap = dynamic_cast<const engine::CapsuleCollider*>(c)) return cap->radius;
    if (auto* mover = dynamic_cast<const engine::CharacterMover*>(c)) return mover->scaled_radius();
    return 0.4f;
}
}  // namespace

float AI::Now() const { return world().time().time(); }
// A soldier without a CharacterDamage counts as alive, so its loops do not end through this test.
bool AI::Dead() const { return damage_ && damage_->dead; }
// The null test comes first so that an empty target does not match an empty playerTransform.
bool AI::IsPlayer(const engine::Transform* t) const { return t && t == playerTransform.get(); }
bool AI::IsLeanObject(const engine::Transform* t) const {
    return t && FPSWalker && FPSWalker->leanObj && t == &FPSWalker->leanObj->transform();
}

float AI::PlayerCapsuleHeight() const {
    return FPSWalker && FPSWalker->capsule ? FPSWalker->capsule->scaled_height() : 1.8f;
}

engine::Vector3 AI::PlayerAimPoint() const {
    if (!playerTransform) return transform().position();
    return playerTransform->position() + playerTransform->up() * (0.25f * PlayerCapsuleHeight());
}

// With no player the present target is left as it is. Otherwise TargetAIComponent is emptied too,
// so that nothing from an earlier target stays paired with her.
void AI::TargetPlayer() {
    if (!playerTransform) return;
    target = playerTransform;
    targetEyeHeight = 0.25f * PlayerCapsuleHeight();
    TargetAIComponent = {};
}

// --- set-up -------------------------------------------------------------------------------------

void AI::on_enable() {
    // 1.
    myTransform = transform();
    startPosition = transform().position();
    timeout = 0.0f;
    // A collider assigned beforehand is kept. Otherwise a capsule is preferred, and any other
    // collider is the second choice, which lets a CharacterMover supply the size.
    if (!capsule) capsule = game_object().get<engine::CapsuleCollider>();
    if (!capsule) capsule = game_object().get<engine::Collider>();
    // 2.
    if (!footStepsFx) {
        // The new source is stored in footStepsFx, so enabling the soldier again finds it there
        // and does not add a second one.
        auto& fx = game_object().add<engine::AudioSource>();
        fx.play_on_awake = false;
        fx.spatial_blend = 1.0f;
        fx.volume = 1.0f;
        fx.pitch = 1.0f;
        fx.doppler_level = 0.0f;
        fx.bypass_effects = true;
        fx.bypass_listener_effects = true;
        fx.bypass_reverb_zones = true;
        fx.max_distance = 10.0f;
        fx.rolloff_mode = engine::AudioRolloffMode::Linear;
        footStepsFx = fx;
    }
    // 3.
    searchMask = (1 << 10) | (1 << 11) | (1 << 13) | (1 << 19) | (1 << 20);
    if (!objectWithAnims) objectWithAnims = transform();
    // 4.
    engine::GameObject& animated = objectWithAnims->game_object();
    // Only one of AnimatorComponent and AnimationComponent is looked up here, according to
    // useMecanim. Later code tests the animator first and falls back to the clip player; with
    // neither, the soldier still moves and fights but plays nothing.
    if (useMecanim) {
        AnimatorComponent = animated.get<engine::Animator>();
        if (!AnimatorComponent) AnimatorComponent = animated.get_in_children<engine::Animator>();
    } else if ((AnimationComponent = animated.get<engine::ClipPlayer>())) {
        engine::ClipPlayer& clips = *AnimationComponent;
        // Every clip is set to loop first and "shoot" is then put back to once; in the other order
        // the loop would undo it. Clips that are not found are skipped.
        for (int i = 0; i < clips.state_count(); ++i) clips.state(i).wrap_mode = engine::WrapMode::loop;
        if (auto* s = clips.find("shoot")) s->wrap_mode = engine::WrapMode::once;
        for (const char* name : {"idle", "walk", "run"})
            if (auto* s = clips.find(name)) s->layer = -1;
        if (auto* s = clips.find("walk")) s->speed = walkAnimSpeed;
        if (auto* s = clips.find("shoot")) s->speed = shootAnimSpeed;
        if (auto* s = clips.find("run")) s->speed = runAnimSpeed;
        clips.stop();
    }
    // 5. While the heroine's camera is the main one, the first-person camera waits inactive beside it.
    CameraKick* kick = nullptr;
    if (engine::Camera* cam = engine::Camera::main(world())) kick = cam->game_object().get<CameraKick>();
    if (!kick) {
        const auto kicks = world().find_objects_of_type<CameraKick>(true);
        if (!kicks.empty()) kick = kicks.front();
    }
    if (kick) {
        playerObj = kick->playerObj;
        if (kick->weaponObj)
            PlayerWeaponsComponent = kick->weaponObj->get_in_children<engine::PlayerWeaponsComponent>(true);
    }
    if (playerObj) {
        playerTransform = playerObj->transform();
        FPSWalker = playerObj->get<engine::FPSWalkerComponent>();
        // The walker's capsule is preferred to whatever collider the player object carries.
        // CanSeeTarget compares hits with this collider and with leanCol_ to keep a soldier of
        // faction 1 from seeing her.
        playerCol_ = FPSWalker && FPSWalker->capsule
                         ? engine::Ref<engine::Collider>(*FPSWalker->capsule)
                         : engine::Ref<engine::Collider>(playerObj->get<engine::Collider>());
        if (FPSWalker) leanCol_ = FPSWalker->leanCol;
    }
    NPCAttackComponent = game_object().get<engine::NPCAttack>();
    agent = game_object().get<engine::NavMeshAgent>();
    damage_ = game_object().get<engine::CharacterDamage>();
    // 6.
    if (agent) {
        agent->set_speed(runSpeed);
        agent->set_acceleration(60.0f);
        agent->set_radius(CapsuleRadius(capsule.get()));
    }
    // This is how near counts as arrived, both at a waypoint and at the watch post. It grows with
    // the body: a height of 1.8 gives 2.25.
    pickNextWaypointDistance = 1.25f * CapsuleHeight(capsule.get());
    attackRangeAmt = attackRange;
    // 7-8.
    IdlePose();
    // A soldier marked as spawned does not begin by itself here; StartSpawn begins the same
    // routine for it.
    if (!spawned) start_routine("SpawnNPC", SpawnNPC());
}

void AI::on_start() {
    if (engine::GameObject* mgr = world().find("NPC Manager")) {
        NPCMgrObj = *mgr;
        NPCRegistryComponent = mgr->get<engine::NPCRegistry>();
    }
    // A draw above the chance removes the soldier: with 0.3, a draw of 0.5 destroys it and 0.2
    // keeps it. The return comes before Register, so a soldier that is left out does not enter the
    // registry.
    if (world().random().value() > randomSpawnChance) {
        engine::log_info("soldier {} is left out of this run", game_object().name());
        world().destroy(game_object());
        return;
    }
    if (NPCRegistryComponent) {
        NPCRegistryComponent->Register(*this);
    } else {
        engine::log_warning(
            "soldier {}: no NPC registry on an object named \"NPC Manager\"; it finds no targets itself",
            game_object().name());
    }
    if (!playerObj)
        engine::log_warning(
            "soldier {}: no first-person player under the main camera's CameraKick; it neither hears "
            "nor sees her",
            game_object().name());
}

void AI::StartSpawn() { start_routine("SpawnNPC", SpawnNPC()); }

// --- spawn, watch and patrol ----------------------------------------------------------------------

engine::Routine AI::SpawnNPC() {
    // The navmesh is checked a second after the routine starts. If the check fails the routine
    // ends, and with it this attempt: no footsteps, no watch, no patrol and no hunt are started.
    co_await engine::wait_seconds(1.0f);
    if (!agent || !agent->is_on_nav_mesh()) {
        engine::log_info(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
            "navmesh.");
        co_return;
    }
    start_routine("PlayFootSteps", PlayFootSteps());
    if (huntPlayer) {
        // Faction 2 passes the "not faction 1" test in CanSeeTarget, so a hunter goes after the
        // player whatever faction it was given. It skips watch and patrol, and AttackTarget is the
        // only behaviour started for it.
        factionNum = 2;
        TargetPlayer();
        attackRange = kHuntRange;
        lastVisibleTargetPosition = PlayerAimPoint();
        engine::log_info("soldier {} hunts the player", game_object().name());
        start_routine("AttackTarget", AttackTarget());
        speedAmt = runSpeed;
        if (playerTransform) MoveTowards(playerTransform->position());
        co_return;
    }
    const int32_t count = waypointGroup ? static_cast<int32_t>(waypointGroup->wayPoints.size()) : 0;
    // firstWaypoint counts from 1: with five points, 3 reads index 2. Zero, a number past the end,
    // an empty slot or a missing group all lead to standing watch at startPosition.
    if (firstWaypoint >= 1 && firstWaypoint <= count &&
        waypointGroup->wayPoints[static_cast<size_t>(firstWaypoint - 1)]) {
        curWayPoint = waypointGroup->wayPoints[static_cast<size_t>(firstWaypoint - 1)];
        speedAmt = runSpeed;
        startPosition = curWayPoint->position();
        MoveTowards(curWayPoint->position());
        engine::log_info("soldier {} patrols from waypoint {}", game_object().name(), firstWaypoint);
        start_routine("Patrol", Patrol());
        co_return;
    }
    MoveTowards(startPosition);
    engine::log_info("soldier {} stands watch", game_object().name());
    start_routine("StandWatch", StandWatch());
}

void AI::NoticeDistance() {
    if (huntPlayer) return;
    // With an attackRange of 20, the soldier notices targets up to 60 away until six seconds after
    // attackedTime, then 20 again. Callers run this before CanSeeTarget and the registry search,
    // which both use the result.
    attackRangeAmt = Now() < attackedTime + kHitRangeSeconds ? kHitRangeFactor * attackRange : attackRange;
}

engine::Routine AI::StandWatch() {
    for (;;) {
        if (Dead()) co_return;
        // 1-2.
        NoticeDistance();
        // AttackTarget is awaited, so this loop rests for the whole fight, and death is tested
        // again after it. The registry is asked only when there is nothing to attack; a target it
        // supplies is looked at on the next pass, a second later.
        if ((target && CanSeeTarget()) || heardPlayer) {
            co_await AttackTarget();
            if (Dead()) co_return;
        } else if (NPCRegistryComponent) {
            NPCRegistryComponent->FindClosestTarget(game_object(), attackRangeAmt, factionNum);
        }
        // 3.
        if (Now() > attackTime) {
            // Shoot sets attackTime two seconds ahead, so the soldier stays where it fired for
            // that long before it walks back. Within arrival distance of the post it stops and
            // idles instead.
            if (engine::Vector3::distance(transform().position(), startPosition) > pickNextWaypointDistance) {
                speedAmt = walkSpeed;
                MoveTowards(startPosition);
            } else {
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                IdlePose();
            }
        }
        co_await engine::wait_seconds(1.0f);
    }
}

engine::Routine AI::Patrol() {
    for (;;) {
        if (Dead()) co_return;
        // 1. A waypoint removed under it, or no group: stand watch where it is.
        if (!curWayPoint || !waypointGroup) {
            engine::log_info("soldier {} lost its waypoint: it stands watch", game_object().name());
            startPosition = transform().position();
            start_routine("StandWatch", StandWatch());
            co_return;
        }
        // 2.
        const engine::Vector3 p = curWayPoint->position();
        const auto& points = waypointGroup->wayPoints;
        const int32_t count = static_cast<int32_t>(points.size());
        // If the waypoint is not in the group, find gives the end and i equals count. With two or
        // more points PickNextWaypoint then chooses the last one, so the patrol rejoins its route.
        const int32_t i = static_cast<int32_t>(std::find(points.begin(), points.end(), curWayPoint) - points.begin());
        const float d = engine::Vector3::distance(transform().position(), p);
        // 3.
        if (d < pickNextWaypointDistance) {
            // patrolOnce ends the patrol at the last point, and a single point ends it in any case
            // because there is nowhere further to go. The reached point becomes the post that
            // StandWatch returns to.
            if ((patrolOnce && i == count - 1) || count == 1) {
                speedAmt = 0.0f;
                startPosition = p;
                engine::log_info("soldier {} stands watch at waypoint {}", game_object().name(), i + 1);
                start_routine("StandWatch", StandWatch());
                co_return;
            }
            curWayPoint = PickNextWaypoint(curWayPoint.get(), i);
            // A spawned soldier runs to its first waypoint and walks from then on, because this is
            // set only after a point has been reached.
            if (spawned) walkOnPatrol = true;
        }
        // 4-5.
        NoticeDistance();
        if ((target && CanSeeTarget()) || heardPlayer) {
            // After the fight the loop starts over rather than carrying on, since the soldier may
            // have died or its waypoint may have been removed meanwhile.
            co_await AttackTarget();
            co_await engine::wait_seconds(1.0f);
            continue;
        }
        // 6.
        if (NPCRegistryComponent) NPCRegistryComponent->FindClosestTarget(game_object(), attackRangeAmt, factionNum);
        if (Now() > attackTime) {
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            // The position p was read before the waypoint could change. On the pass that reaches a
            // point the soldier is still sent to that point, and the next one becomes its
            // destination a second later.
            MoveTowards(p);
        }
        co_await engine::wait_seconds(1.0f);
    }
}

// The route runs back and forth instead of jumping from the last point to the first: three points
// give 0, 1, 2, 1, 0, 1. countBackwards flips at each end and carries the direction between calls.
// With fewer than two points the current one is returned.
engine::Transform* AI::PickNextWaypoint(engine::Transform* currentWaypoint, int32_t n) {
    const auto& points = waypointGroup->wayPoints;
    const int32_t count = static_cast<int32_t>(points.size());
    if (count < 2) return currentWaypoint;
    int32_t next;
    if (countBackwards) {
        if (n > 0) {
            next = n - 1;
        } else {
            next = 1;
            countBackwards = false;
        }
    } else if (n < count - 1) {
        next = n + 1;
    } else {
        next = n - 1;
        countBackwards = true;
    }
    return points[static_cast<size_t>(std::clamp(next, 0, count - 1))].get();
}

// --- hearing and sight ----------------------------------------------------------------------------

bool AI::CanSeeTarget() {
    // 1. Only a soldier that is hostile to the player, or that she has hurt, listens for her.
    if ((factionNum != 1 || playerAttacked) && playerTransform) {
        const float b = engine::Vector3::distance(eye_position(), PlayerAimPoint());
        // A soldier busy with some other target does not listen. Once heardPlayer is set the test
        // is skipped too, so one shot starts one search and does not keep renewing it.
        if (!heardPlayer && !huntPlayer && b < listenRange && (!target || IsPlayer(target.get())) &&
            PlayerWeaponsComponent && PlayerWeaponsComponent->CurrentWeaponBehaviorComponent) {
            WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
            // Through walls: a shot is heard, not seen.
            if (Now() < WeaponBehaviorComponent->shootStartTime + kHeardSeconds &&
                !WeaponBehaviorComponent->silentShots) {
                TargetPlayer();
                // Hearing sets the same six-second limit that a sighting does. The early return
                // skips the sight cast, so targetDistance and sightBlocked keep the values of the
                // last look.
                timeout = Now() + kSearchSeconds;
                heardPlayer = true;
                engine::log_info("soldier {} hears the player's shot", game_object().name());
                return true;
            }
        }
        if (huntPlayer) TargetPlayer();
        if (b < attackRangeAmt && FPSWalker) {
            const float lean = std::fabs(FPSWalker->leanAmt);
            // Beyond 2 units, a lean above 0.1 moves the aim to the lean object with no added eye
            // height: at distance 5 and lean 0.5 it is the target. Coming nearer than 2 or
            // straightening below 0.1 switches back to her body. At exactly 0.1 neither test
            // holds, unless she is near, and the target stays as it was.
            if (b > 2.0f && lean > 0.1f && IsPlayer(target.get()) && FPSWalker->leanObj) {
                targetEyeHeight = 0.0f;
                target = FPSWalker->leanObj->transform();
            }
            if ((b < 2.0f || lean < 0.1f) && IsLeanObject(target.get())) TargetPlayer();
        }
    }
    // 2.
    if (!target) return false;
    // 3.
    const engine::Vector3 e = eye_position();
    const engine::Vector3 t = target_aim_point();
    targetDistance = (t - e).magnitude();
    // When eye and aim point all but coincide the direction is zero, which avoids dividing by
    // zero.
    targetDirection = targetDistance > 0.00001f ? (t - e) / targetDistance : engine::Vector3::zero();
    // 4.
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        return false;
    }
    // 5.
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return false;
    const bool atPlayer = IsPlayer(target.get());
    const bool atLean = IsLeanObject(target.get());
    const float r = CapsuleRadius(capsule.get());
    // The thickness of the cast sets how wide a gap must be to see through. With a radius of 0.4,
    // the player is looked for with a sphere of 0.2 and the lean object with one of 0.004, while
    // other targets get a plain ray.
    hits = atPlayer ? physics->sphere_cast_all(e, 0.5f * r, targetDirection, targetDistance, searchMask)
           : atLean ? physics->sphere_cast_all(e, 0.01f * r, targetDirection, targetDistance, searchMask)
                    : physics->raycast_all(e, targetDirection, targetDistance, searchMask);
    sightBlocked = false;
    targetCol = target->game_object().get<engine::Collider>();
    // 6.
    const bool ignoresPlayer = factionNum == 1 && !playerAttacked;
    // One foreign hit anywhere along the cast is enough to block, so the order of the hits does
    // not matter. No hits at all counts as a clear view.
    for (const engine::RaycastHit& h : hits) {
        const bool own = h.collider == capsule.get();
        // A collider of the target's own body (its head, a limb) is the target too.
        const bool theTarget = h.collider == targetCol.get() || h.transform == target.get();
        bool blocks = !theTarget && !own;
        // This overrides the target test above: for a soldier of faction 1 that she has not hurt,
        // the player's colliders block sight even when she is the target.
        if (ignoresPlayer && h.collider && (h.collider == playerCol_.get() || h.collider == leanCol_.get()))
            blocks = true;
        if (blocks) {
            sightBlocked = true;
            return false;
        }
    }
    // 7.
    pursueTarget = atLean;
    // Looks that fail return before pursueTarget is set, so AttackTarget and RotateTowards go on
    // aiming by the last successful look.
    return true;
}

// --- attack ---------------------------------------------------------------------------------------

engine::Routine AI::AttackTarget() {
    for (;;) {
        if (Dead()) co_return;
        // 1.
        if (huntPlayer) {
            speedAmt = runSpeed;
            if (target) MoveTowards(target->position());
        } else if (!target) {
            // Without a target the search state is cleared before returning, so the loop that
            // awaited this routine does not come straight back in because of heardPlayer.
            timeout = 0.0f;
            heardPlayer = false;
            co_await engine::next_frame();
            co_return;
        }
        // A hunter whose player is gone (destroyed, or never there) waits for one.
        if (!target) {
            co_await engine::next_physics_step();
            continue;
        }
        // 2-3.
        const float dist = engine::Vector3::distance(transform().position(), target->position());
        // This distance runs between the two transforms, while CanSeeTarget measures from eye to
        // aim point, so the two can differ slightly at the edge of the range. A hunter is exempt
        // and keeps its target at any distance.
        if (!huntPlayer && dist > attackRangeAmt) {
            engine::log_info("soldier {} loses its target", game_object().name());
            target = {};
            speedAmt = walkSpeed;
            co_await engine::next_frame();
            co_return;
        }
        // 4-5.
        lastVisibleTargetPosition = pursueTarget && FPSWalker && FPSWalker->leanObj
                                        ? FPSWalker->leanObj->transform().position()
                                        : target_aim_point();
        if (!huntPlayer && heardPlayer && IsPlayer(target.get()) && dist > shootRange) {
            speedAmt = runSpeed;
            SearchTarget(lastVisibleTargetPosition);
        }
        // 6.
        if (CanSeeTarget()) {
            // Every sighting moves the limit on: seen last at 10, the target is searched for until
            // 16.
            timeout = Now() + kSearchSeconds;
            if (dist > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                // RotateTowards runs beside this loop for about four seconds. The turning flag
                // keeps each physics step from starting another one on top of it.
                if (!turning) start_routine("RotateTowards", RotateTowards(lastVisibleTargetPosition));
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                if (agent) agent->set_speed(0.0f);
            }
            speedAmt = runSpeed;
            engine::Vector3 facing = transform().forward();
            engine::Vector3 to = lastVisibleTargetPosition - eye_position();
            // Both directions are flattened, so shootAngle limits only the turn to the side; a
            // target on higher or lower ground is not ruled out by its height.
            facing.y = 0.0f;
            to.y = 0.0f;
            // A target straight above or below leaves no horizontal direction to compare. The
            // angle is then taken as 0, which counts as facing it.
            const float a = facing.magnitude() * to.magnitude() < 1e-15f ? 0.0f : engine::Vector3::angle(facing, to);
            if (dist < shootRange && a < shootAngle) {
                if (attackFinished) {
                    co_await Shoot();
                    co_await engine::next_physics_step();
                    continue;
                }
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                if (agent) agent->stop();
            }
        } else if (!huntPlayer && attackFinished) {
            // 7.
            if (Now() >= timeout) {
                heardPlayer = false;
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                if (agent) agent->stop();
                target = {};
                targetCol = {};
                engine::log_info("soldier {} gives up the search", game_object().name());
                co_await engine::next_frame();
                // With the target now empty, the next pass takes the branch near the top that
                // clears the timeout and returns to the watch or patrol loop.
                continue;
            }
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget(lastVisibleTargetPosition);
        }
        // 8.
        co_await engine::next_physics_step();
    }
}

// Fires once and returns when the soldier may act again. While attackFinished is false,
// MoveTowards and SearchTarget do nothing, so no movement order restarts the agent in the middle
// of a shot. The flag must be set back at the end, or the soldier would stay rooted.
engine::Routine AI::Shoot() {
    // 1.
    attackFinished = false;
    if (AnimatorComponent) {
        AnimatorComponent->cross_fade(kAttack, 0.1f, -1, 0.0f);
    } else if (AnimationComponent) {
        AnimationComponent->cross_fade("shoot", kLegacyFade);
    }
    speedAmt = 0.0f;
    SetSpeed(0.0f);
    if (agent) agent->stop();
    // The wait lets the animation reach the moment of firing. The soldier may die during it, which
    // is why death is tested again before Fire.
    co_await engine::wait_seconds(delayShootTime);
    // 2.
    if (!Dead() && NPCAttackComponent) NPCAttackComponent->Fire();
    attackTime = Now() + 2.0f;
    // 3.
    float pause = delayShootTime + world().random().range(shotDuration, shotDuration + 0.75f);
    // Only the clip player adds the length of its clip. With a delay of 0.2 and a shotDuration of
    // 0.5 the pause is 0.7 to 1.45 seconds, and a "shoot" clip of one second makes it 1.7 to 2.45.
    if (!AnimatorComponent && AnimationComponent) {
        if (auto* s = AnimationComponent->find("shoot")) pause += s->length();
    }
    co_await engine::wait_seconds(pause);
    // 4.
    attackFinished = true;
}

engine::Routine AI::RotateTowards(engine::Vector3 position) {
    const float start = Now();
    SetSpeed(0.0f);
    if (agent) agent->stop();
    while (Now() < start + 4.0f) {
        turning = true;
        // The aim is read again each frame, so the turn follows a moving target; the position
        // passed in serves only once the target is gone.
        if (!pursueTarget) lastVisibleTargetPosition = target ? target_aim_point() : position;
        engine::Vector3 look = lastVisibleTargetPosition - transform().position();
        look.y = 0.0f;
        // A target straight overhead leaves a vector of almost no length, which gives no direction
        // to look in, so the turn is skipped for that frame.
        if (look.sqr_magnitude() > 1e-10f) {
            const engine::Quaternion wanted = engine::Quaternion::look_rotation(look);
            // Each frame covers a share of the angle that is left: a rotationSpeed of 5 at 0.02
            // seconds gives 0.4, so the turn starts fast and eases out. Only the yaw is kept,
            // which holds the soldier upright.
            const engine::Quaternion turned = engine::Quaternion::slerp(
                transform().rotation(), wanted, rotationSpeed * world().time().delta_time() * 4.0f);
            transform().set_rotation(engine::Quaternion::euler(0.0f, turned.euler_angles().y, 0.0f));
        }
        co_await engine::next_frame();
    }
    turning = false;
}

// --- movement and animation -----------------------------------------------------------------------

void AI::SearchTarget(const engine::Vector3&) {
    if (!attackFinished) return;
    if (!target) {
        timeout = 0.0f;
        return;
    }
    if (!huntPlayer) {
        speedAmt = runSpeed;
        // The destination is where the target is now, not where it was last seen, so the search
        // follows a target that moves behind cover.
        MoveTowards(target->position());
    }
}

// Set speedAmt before calling: it is read here for both the agent and the animation, which keeps
// the two matched.
void AI::MoveTowards(const engine::Vector3& position) {
    if (!attackFinished || !agent) return;
    // The path is searched when the destination changes, not again at every pass.
    if (!(agent->destination() == position)) agent->set_destination(position);
    // Shoot and RotateTowards stop the agent, so a new order has to set it going again even when
    // the destination is unchanged.
    agent->resume();
    agent->set_speed(speedAmt);
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    // With a walkSpeed of 1, a speed of 3 runs, 1 walks and 0 stands. The step interval changes
    // with the pose, and the negative one silences PlayFootSteps.
    if (speed > walkSpeed) {
        Anim(false, false, true, "run");
        stepInterval = runStepTime;
    } else if (speed > 0.0f) {
        Anim(false, true, false, "walk");
        stepInterval = walkStepTime;
    } else {
        // The idle bool stays false during a shot and until attackTime has passed, so all three
        // bools are off and the attack pose is not cut short.
        Anim(attackFinished && Now() > attackTime, false, false, "idle");
        stepInterval = -1.0f;
    }
}

void AI::IdlePose() {
    if (AnimatorComponent) {
        Anim(true, false, false, nullptr);
    } else if (AnimationComponent) {
        AnimationComponent->cross_fade("idle", kLegacyFade);
    }
}

// The animator takes all three bools at once. The clip player fades only to a clip that is not
// already playing, because callers repeat this at every pass and would otherwise keep restarting
// it.
void AI::Anim(bool idle, bool walk, bool run, const char* clip) {
    if (AnimatorComponent) {
        AnimatorComponent->set_bool(kIdle, idle);
        AnimatorComponent->set_bool(kWalk, walk);
        AnimatorComponent->set_bool(kRun, run);
    } else if (AnimationComponent && clip && !AnimationComponent->is_playing(clip)) {
        AnimationComponent->cross_fade(clip, kLegacyFade);
    }
}

engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (Dead()) co_return;
        if (stepInterval > 0.0f && Now() > stepTime + stepInterval && !footSteps.empty() && footStepsFx) {
            const auto& clip =
                footSteps[static_cast<size_t>(world().random().range(0, static_cast<int>(footSteps.size())))];
            if (clip) footStepsFx->play_one_shot(clip);
            // The time is noted even when the chosen slot holds no clip, so an empty slot makes
            // one silent step and the rhythm goes on.
            stepTime = Now();
        }
        co_await engine::next_frame();
    }
}

void AI::draw_gizmos(engine::GizmoPainter& painter) const {
    if (!drawDebugGizmos) return;
    const engine::Vector3 eye = eye_position();
    painter.sphere(transform().position(), 0.2f, engine::Color::white());
    painter.sphere(eye, 0.1f, engine::Color::white());
    // The colour shows the outcome of the last look, and a target out of range is drawn red as
    // well as a hidden one.
    painter.line(eye, lastVisibleTargetPosition, sightBlocked ? engine::Color::red() : engine::Color::green());
    if (target) painter.line(eye, target_aim_point(), engine::Color::yellow());
}

// Values given beforehand for startPosition, timeout, pickNextWaypointDistance, attackRangeAmt and
// searchMask do not last, because on_enable sets them again. The op is bound to StartSpawn, which
// starts the routine that SpawnNPC returns.
void AI::reflect(engine::Registry<AI>& r) {
    r.base<engine::NPCBase>()
        .field("playerObj", &AI::playerObj)
        .field("NPCMgrObj", &AI::NPCMgrObj)
        .field("weaponObj", &AI::weaponObj)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("animSpeed", &AI::animSpeed)
        .field("useMecanim", &AI::useMecanim)
        .field("randomSpawnChance", &AI::randomSpawnChance)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("walkAnimSpeed", &AI::walkAnimSpeed)
        .field("runAnimSpeed", &AI::runAnimSpeed)
        .field("speedAmt", &AI::speedAmt)
        .field("rotationSpeed", &AI::rotationSpeed)
        .field("patrolOnce", &AI::patrolOnce)
        .field("curWayPoint", &AI::curWayPoint)
        .field("countBackwards", &AI::countBackwards)
        .field("pickNextWaypointDistance", &AI::pickNextWaypointDistance)
        .field("startPosition", &AI::startPosition)
        .field("footSteps", &AI::footSteps)
        .field("walkStepTime", &AI::walkStepTime)
        .field("runStepTime", &AI::runStepTime)
        .field("stepInterval", &AI::stepInterval)
        .field("shootRange", &AI::shootRange)
        .field("attackRange", &AI::attackRange)
        .field("listenRange", &AI::listenRange)
        .field("shotDuration", &AI::shotDuration)
        .field("shootAnimSpeed", &AI::shootAnimSpeed)
        .field("attackRangeAmt", &AI::attackRangeAmt)
        .field("sneakRangeMod", &AI::sneakRangeMod)
        .field("shootAngle", &AI::shootAngle)
        .field("delayShootTime", &AI::delayShootTime)
        .field("drawDebugGizmos", &AI::drawDebugGizmos)
        .field("targetRadius", &AI::targetRadius)
        .field("attackTime", &AI::attackTime)
        .field("attackFinished", &AI::attackFinished)
        .field("turning", &AI::turning)
        .field("targetDistance", &AI::targetDistance)
        .field("sightBlocked", &AI::sightBlocked)
        .field("pursueTarget", &AI::pursueTarget)
        .field("timeout", &AI::timeout)
        .field("heardPlayer", &AI::heardPlayer)
        .field("searchMask", &AI::searchMask)
        .op("SpawnNPC", &AI::StartSpawn);
}
