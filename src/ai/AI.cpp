#include "ai/AI.h"

#include <algorithm>
#include <cmath>

#include "firearms/CameraKick.h"
#include "platform/animation/Animator.h"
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
constexpr int kIdle = engine::animator_name_hash("Idle");
constexpr int kWalk = engine::animator_name_hash("Walk");
constexpr int kRun = engine::animator_name_hash("Run");
constexpr float kHeardSeconds = 2.0f;
constexpr float kSearchSeconds = 6.0f;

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
bool AI::Dead() const { return damage_ && damage_->dead; }
bool AI::IsPlayer(const engine::Transform* t) const { return t && playerTransform && t == playerTransform.get(); }

float AI::PlayerCapsuleHeight() const {
    return FPSWalker && FPSWalker->capsule ? FPSWalker->capsule->scaled_height() : 1.8f;
}

engine::Vector3 AI::PlayerAimPoint() const {
    if (!playerTransform) return transform().position();
    return playerTransform->position() + playerTransform->up() * (0.25f * PlayerCapsuleHeight());
}

void AI::TargetPlayer() {
    if (!playerTransform) return;
    target = playerTransform;
    targetEyeHeight = 0.25f * PlayerCapsuleHeight();
    TargetAIComponent = {};
}

// --- set-up -------------------------------------------------------------------------------------

void AI::on_enable() {
    startPosition = transform().position();
    timeout = 0.0f;
    if (!capsule) capsule = game_object().get<engine::Collider>();
    if (!footStepsFx) {
        auto& fx = game_object().add<engine::AudioSource>();
        fx.spatial_blend = 1.0f;
        fx.max_distance = 10.0f;
        footStepsFx = fx;
    }
    searchMask = (1 << 10) | (1 << 11) | (1 << 13) | (1 << 19) | (1 << 20);
    if (!objectWithAnims) objectWithAnims = transform();
    AnimatorComponent = objectWithAnims->game_object().get<engine::Animator>();
    if (!AnimatorComponent) AnimatorComponent = objectWithAnims->game_object().get_in_children<engine::Animator>();
    if (engine::Camera* cam = engine::Camera::main(world())) {
        if (auto* kick = cam->game_object().get<CameraKick>()) {
            playerObj = kick->playerObj;
            if (kick->weaponObj) PlayerWeaponsComponent = kick->weaponObj->get_in_children<engine::PlayerWeaponsComponent>();
        }
    }
    if (playerObj) {
        playerTransform = playerObj->transform();
        FPSWalker = playerObj->get<engine::FPSWalkerComponent>();
        playerCol_ = FPSWalker && FPSWalker->capsule ? FPSWalker->capsule.get() : playerObj->get<engine::Collider>();
        leanCol_ = FPSWalker ? FPSWalker->leanCol.get() : nullptr;
    } else {
        engine::log_warning("soldier {}: no first-person player under the main camera's CameraKick; it finds only NPCs",
                            game_object().name());
    }
    NPCAttackComponent = game_object().get<engine::NPCAttack>();
    agent = game_object().get<engine::NavMeshAgent>();
    damage_ = game_object().get<engine::CharacterDamage>();
    if (agent) {
        agent->set_speed(runSpeed);
        agent->set_acceleration(60.0f);
        agent->set_radius(CapsuleRadius(capsule.get()));
    }
    pickNextWaypointDistance = 1.25f * CapsuleHeight(capsule.get());
    attackRangeAmt = attackRange;
    IdlePose();
    if (!spawned) start_routine("SpawnNPC", SpawnNPC());
}

void AI::on_start() {
    if (engine::GameObject* mgr = world().find("NPC Manager")) {
        NPCMgrObj = *mgr;
        NPCRegistryComponent = mgr->get<engine::NPCRegistry>();
    }
    if (world().random().value() > randomSpawnChance) {
        engine::log_info("soldier {} is left out of this run", game_object().name());
        world().destroy(game_object());
        return;
    }
    if (NPCRegistryComponent) NPCRegistryComponent->Register(*this);
}

// --- routines -----------------------------------------------------------------------------------

engine::Routine AI::SpawnNPC() {
    co_await engine::wait_seconds(1.0f);
    if (!agent || !agent->is_on_nav_mesh()) {
        engine::log_info(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
            "navmesh.");
        co_return;
    }
    start_routine("PlayFootSteps", PlayFootSteps());
    if (huntPlayer) {
        factionNum = 2;
        TargetPlayer();
        attackRange = 2048.0f;
        lastVisibleTargetPosition = PlayerAimPoint();
        engine::log_info("soldier {} hunts the player", game_object().name());
        start_routine("AttackTarget", AttackTarget());
        speedAmt = runSpeed;
        if (playerTransform) MoveTowards(playerTransform->position());
        co_return;
    }
    const int32_t count = waypointGroup ? static_cast<int32_t>(waypointGroup->wayPoints.size()) : 0;
    if (waypointGroup && firstWaypoint >= 1 && firstWaypoint <= count &&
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
    attackRangeAmt = Now() < attackedTime + 6.0f ? 3.0f * attackRange : attackRange;
}

engine::Routine AI::StandWatch() {
    for (;;) {
        if (Dead()) co_return;
        NoticeDistance();
        if ((target && CanSeeTarget()) || heardPlayer) {
            co_await AttackTarget();
        } else if (NPCRegistryComponent) {
            NPCRegistryComponent->FindClosestTarget(game_object(), attackRangeAmt, factionNum);
        }
        if (Now() > attackTime) {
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
        // A waypoint removed under it, or no group: stand watch where it is.
        if (!curWayPoint || !waypointGroup) {
            start_routine("StandWatch", StandWatch());
            co_return;
        }
        const engine::Vector3 p = curWayPoint->position();
        const auto& points = waypointGroup->wayPoints;
        const auto found = std::find(points.begin(), points.end(), curWayPoint);
        const int32_t i = static_cast<int32_t>(found - points.begin());
        const int32_t count = static_cast<int32_t>(points.size());
        const float d = engine::Vector3::distance(transform().position(), p);
        if (d < pickNextWaypointDistance) {
            if ((patrolOnce && i == count - 1) || count == 1) {
                speedAmt = 0.0f;
                startPosition = p;
                engine::log_info("soldier {} stands watch at its last waypoint", game_object().name());
                start_routine("StandWatch", StandWatch());
                co_return;
            }
            curWayPoint = PickNextWaypoint(curWayPoint.get(), i);
            if (spawned) walkOnPatrol = true;
        }
        NoticeDistance();
        if ((target && CanSeeTarget()) || heardPlayer) {
            co_await AttackTarget();
            co_await engine::wait_seconds(1.0f);
            continue;
        }
        if (NPCRegistryComponent) NPCRegistryComponent->FindClosestTarget(game_object(), attackRangeAmt, factionNum);
        if (Now() > attackTime) {
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            MoveTowards(p);
        }
        co_await engine::wait_seconds(1.0f);
    }
}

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
    next = std::clamp(next, 0, count - 1);
    return points[static_cast<size_t>(next)].get();
}

bool AI::CanSeeTarget() {
    if (factionNum != 1 || playerAttacked) {
        const float b = playerTransform ? engine::Vector3::distance(eye_position(), PlayerAimPoint()) : 1e9f;
        // Hearing: the player's last shot, for 2 s, through walls.
        if (!heardPlayer && !huntPlayer && b < listenRange && (!target || IsPlayer(target.get())) &&
            PlayerWeaponsComponent && PlayerWeaponsComponent->CurrentWeaponBehaviorComponent) {
            WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
            if (Now() < WeaponBehaviorComponent->shootStartTime + kHeardSeconds && !WeaponBehaviorComponent->silentShots) {
                TargetPlayer();
                timeout = Now() + kSearchSeconds;
                heardPlayer = true;
                engine::log_info("soldier {} hears the player's shot", game_object().name());
                return true;
            }
        }
        if (huntPlayer) TargetPlayer();
        if (b < attackRangeAmt && FPSWalker) {
            const float lean = FPSWalker->leanAmt;
            if (b > 2.0f && std::fabs(lean) > 0.1f && IsPlayer(target.get()) && FPSWalker->leanObj) {
                targetEyeHeight = 0.0f;
                target = FPSWalker->leanObj->transform();
            }
            if ((b < 2.0f || std::fabs(lean) < 0.1f) && FPSWalker->leanObj && target &&
                target.get() == &FPSWalker->leanObj->transform())
                TargetPlayer();
        }
    }
    if (!target) return false;
    const engine::Vector3 e = eye_position();
    const engine::Vector3 t = target_aim_point();
    targetDistance = (t - e).magnitude();
    targetDirection = targetDistance > 0.00001f ? (t - e) / targetDistance : engine::Vector3::zero();
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        return false;
    }
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return false;
    const bool atPlayer = IsPlayer(target.get());
    const bool atLean = FPSWalker && FPSWalker->leanObj && target.get() == &FPSWalker->leanObj->transform();
    const float r = CapsuleRadius(capsule.get());
    const std::vector<engine::RaycastHit> hits =
        atPlayer ? physics->sphere_cast_all(e, 0.5f * r, targetDirection, targetDistance, searchMask)
        : atLean ? physics->sphere_cast_all(e, 0.01f * r, targetDirection, targetDistance, searchMask)
                 : physics->raycast_all(e, targetDirection, targetDistance, searchMask);
    sightBlocked = false;
    targetCol = target->game_object().get<engine::Collider>();
    const bool ignoresPlayer = factionNum == 1 && !playerAttacked;
    for (const engine::RaycastHit& h : hits) {
        const bool own = h.collider == capsule.get();
        const bool theTarget = h.collider == targetCol.get() || h.transform == target.get();
        bool blocks = !theTarget && !own;
        if (ignoresPlayer && (h.collider == playerCol_ || h.collider == leanCol_)) blocks = true;
        if (blocks) {
            sightBlocked = true;
            return false;
        }
    }
    pursueTarget = atLean;
    return true;
}

engine::Routine AI::AttackTarget() {
    for (;;) {
        if (Dead()) co_return;
        // 1. No target (never set, lost, or destroyed under it): the attack ends.
        if (huntPlayer) {
            speedAmt = runSpeed;
            if (target) MoveTowards(target->position());
        } else if (!target) {
            timeout = 0.0f;
            heardPlayer = false;
            co_await engine::next_frame();
            co_return;
        }
        if (!target) {  // a hunter whose player is gone waits for one
            co_await engine::next_physics_step();
            continue;
        }
        // 2-3. Too far: give up.
        const float dist = engine::Vector3::distance(transform().position(), target->position());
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
        if (CanSeeTarget()) {
            timeout = Now() + kSearchSeconds;
            if (dist > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                if (!turning) start_routine("RotateTowards", RotateTowards(lastVisibleTargetPosition));
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                if (agent) agent->set_speed(0.0f);
            }
            speedAmt = runSpeed;
            engine::Vector3 facing = transform().forward();
            engine::Vector3 to = lastVisibleTargetPosition - eye_position();
            facing.y = 0.0f;
            to.y = 0.0f;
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
            if (Now() >= timeout) {
                heardPlayer = false;
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                if (agent) agent->stop();
                target = {};
                targetCol = {};
                engine::log_info("soldier {} gives up the search", game_object().name());
                co_await engine::next_frame();
                continue;
            }
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget(lastVisibleTargetPosition);
        }
        co_await engine::next_physics_step();
    }
}

engine::Routine AI::Shoot() {
    attackFinished = false;
    if (AnimatorComponent) {
        // The first layer that has the state, from its start.
        static constexpr int kAttack = engine::animator_name_hash("Attack");
        AnimatorComponent->cross_fade(kAttack, 0.1f, -1, 0.0f);
    }
    speedAmt = 0.0f;
    SetSpeed(0.0f);
    if (agent) agent->stop();
    co_await engine::wait_seconds(delayShootTime);
    if (target && NPCAttackComponent && !Dead()) NPCAttackComponent->Fire();
    attackTime = Now() + 2.0f;
    co_await engine::wait_seconds(delayShootTime + world().random().range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
}

engine::Routine AI::RotateTowards(engine::Vector3 position) {
    const float start = Now();
    SetSpeed(0.0f);
    if (agent) agent->stop();
    while (Now() < start + 4.0f) {
        turning = true;
        if (!pursueTarget) lastVisibleTargetPosition = target ? target_aim_point() : position;
        engine::Vector3 look = lastVisibleTargetPosition - transform().position();
        look.y = 0.0f;
        if (look.sqr_magnitude() > 1e-8f) {
            const engine::Quaternion wanted = engine::Quaternion::look_rotation(look);
            const engine::Quaternion turned = engine::Quaternion::slerp(
                transform().rotation(), wanted, rotationSpeed * world().time().delta_time() * 4.0f);
            transform().set_rotation(engine::Quaternion::euler(0.0f, turned.euler_angles().y, 0.0f));
        }
        co_await engine::next_frame();
    }
    turning = false;
}

void AI::SearchTarget(const engine::Vector3&) {
    if (!attackFinished) return;
    if (!target) {
        timeout = 0.0f;
        return;
    }
    if (!huntPlayer) {
        speedAmt = runSpeed;
        MoveTowards(target->position());
    }
}

void AI::MoveTowards(const engine::Vector3& position) {
    if (!attackFinished || !agent) return;
    if (!(agent->destination() == position)) agent->set_destination(position);
    agent->resume();
    agent->set_speed(speedAmt);
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    if (speed > walkSpeed) {
        Anim(false, false, true);
        stepInterval = runStepTime;
    } else if (speed > 0.0f) {
        Anim(false, true, false);
        stepInterval = walkStepTime;
    } else {
        Anim(attackFinished && Now() > attackTime, false, false);
        stepInterval = -1.0f;
    }
}

void AI::IdlePose() { Anim(true, false, false); }

void AI::Anim(bool idle, bool walk, bool run) {
    if (!AnimatorComponent) return;
    AnimatorComponent->set_bool(kIdle, idle);
    AnimatorComponent->set_bool(kWalk, walk);
    AnimatorComponent->set_bool(kRun, run);
}

engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (Dead()) co_return;
        if (stepInterval > 0.0f && Now() > stepTime + stepInterval && !footSteps.empty() && footStepsFx) {
            const auto& clip = footSteps[static_cast<size_t>(world().random().range(0, static_cast<int>(footSteps.size())))];
            if (clip) footStepsFx->play_one_shot(clip);
            stepTime = Now();
        }
        co_await engine::next_frame();
    }
}

void AI::reflect(engine::Registry<AI>& r) {
    r.base<engine::NPCBase>()
        .field("spawned", &AI::spawned)
        .field("useMecanim", &AI::useMecanim)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("randomSpawnChance", &AI::randomSpawnChance)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("rotationSpeed", &AI::rotationSpeed)
        .field("huntPlayer", &AI::huntPlayer)
        .field("patrolOnce", &AI::patrolOnce)
        .field("walkOnPatrol", &AI::walkOnPatrol)
        .field("waypointGroup", &AI::waypointGroup)
        .field("firstWaypoint", &AI::firstWaypoint)
        .field("footSteps", &AI::footSteps)
        .field("walkStepTime", &AI::walkStepTime)
        .field("runStepTime", &AI::runStepTime)
        .field("shootRange", &AI::shootRange)
        .field("attackRange", &AI::attackRange)
        .field("listenRange", &AI::listenRange)
        .field("shotDuration", &AI::shotDuration)
        .field("shootAngle", &AI::shootAngle)
        .field("delayShootTime", &AI::delayShootTime)
        .field("heardPlayer", &AI::heardPlayer)
        .field("attackFinished", &AI::attackFinished);
}
