/*
 * Decides once per frame whether the guard sees the player, through tests ordered from cheap to
 * costly: distance and life, then the view angle, then one physics ray. The answer starts as
 * false, so each early return leaves the guard blind. It reads the shared sighting but never
 * writes it; what it sees itself goes into personalLastSighting, which outlasts the moment of
 * sight.
 */
#include "ai/DoneEnemySight.h"

#include "ai/DoneEnemyAI.h"
#include "ai/DoneLastPlayerSighting.h"
#include "ai/DoneTags.h"
#include "gamestate/GameConstants.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {
constexpr int kPlayerInSight = engine::animator_name_hash("PlayerInSight");
}

void DoneEnemySight::on_create() {
    nav = game_object().get<engine::NavMeshAgent>();
    col = game_object().get<engine::SphereCollider>();
    anim = game_object().get<engine::Animator>();
    enemyAI = game_object().get<DoneEnemyAI>();
    if (engine::GameObject* gc = world().find_with_tag(DoneTags::gameController))
        lastPlayerSighting = gc->get<DoneLastPlayerSighting>();
    if (lastPlayerSighting) {
        personalLastSighting = lastPlayerSighting->resetPosition;
        previousSighting = lastPlayerSighting->resetPosition;
    } else {
        engine::log_warning("guard \"{}\": no DoneLastPlayerSighting on the GameController object; it sees alone",
                            game_object().name());
        // Both start equal, at the same far point that DoneLastPlayerSighting uses by default for
        // an unknown position.
        personalLastSighting = previousSighting = engine::Vector3{1000, 1000, 1000};
    }
    physics_ = world().system<engine::PhysicsWorld>();
}

void DoneEnemySight::on_start() {
    // Components added after this one (in code rather than scene data) are found here.
    if (!enemyAI) enemyAI = game_object().get<DoneEnemyAI>();
    if (!nav) nav = game_object().get<engine::NavMeshAgent>();
    if (!anim) anim = game_object().get<engine::Animator>();
}

void DoneEnemySight::on_update() {
    engine::GameObject* player = GameConstants::currentPlayer.get();
    // Without a current player the whole step is skipped, and the fields keep their last values.
    if (!player) return;

    // 1. A new global sighting.
    if (lastPlayerSighting) {
        if (!(lastPlayerSighting->position == previousSighting) && changeWaypoint)
            personalLastSighting = lastPlayerSighting->position;
        // Updated even when changeWaypoint is off, so switching it on later does not replay an old
        // report. As only a change is copied, an unchanged global report does not overwrite what
        // the guard has since seen for itself.
        previousSighting = lastPlayerSighting->position;
    }

    // 2. The animator hears last frame's answer.
    if (anim) anim->set_bool(kPlayerInSight, GameConstants::PlayerHealth > 0.0f ? playerInSight : false);

    // 3-4. Out of reach, or dead.
    const engine::Transform& self = transform();
    const engine::Vector3 playerPos = player->transform().position();
    const float d = engine::Vector3::distance(self.position(), playerPos);
    currentDistance = d;
    playerInSight = false;
    // A DetectingDistance of 0, the default, fails for any distance, so the guard sees nothing
    // until it is set. A guard without a DoneEnemyAI counts as alive.
    if (d >= DetectingDistance || (enemyAI && enemyAI->isdead != 0)) {
        inRange = false;
        return;
    }

    // 5-6. In range; inside the cone?
    inRange = true;
    engine::Vector3 v = playerPos - self.position();
    // The ray starts one up-vector above the guard. Taking that vector off here aims it exactly at
    // the player's position; otherwise it runs parallel and aims one unit above that position. The
    // lowered direction is also the one the cone test measures.
    if (GameConstants::isFps) v = v - self.up();
    // The field is the full width of the cone, so 110 allows less than 55 degrees to either side.
    if (engine::Vector3::angle(v, self.forward()) >= fieldOfViewAngle * 0.5f) return;

    // 7. In the clear?
    if (!physics_) return;
    const engine::Vector3 dir = v.magnitude() > 0.00001f ? v.normalized() : engine::Vector3::zero();
    const auto hit = physics_->raycast(self.position() + self.up(), dir, DetectingDistance,
                                       engine::LayerMask::default_raycast_layers);
    // The tag is checked on the root, so a collider on a child of the player counts as her. A wall
    // that stops the ray has another root tag and hides her.
    if (hit && hit->collider->transform().root().game_object().compare_tag(DoneTags::player)) {
        playerInSight = true;
        personalLastSighting = playerPos;
    }
}

void DoneEnemySight::reflect(engine::Registry<DoneEnemySight>& r) {
    r.field("fieldOfViewAngle", &DoneEnemySight::fieldOfViewAngle)
        .field("playerInSight", &DoneEnemySight::playerInSight)
        .field("inRange", &DoneEnemySight::inRange)
        .field("personalLastSighting", &DoneEnemySight::personalLastSighting)
        .field("DetectingDistance", &DoneEnemySight::DetectingDistance)
        .field("changeWaypoint", &DoneEnemySight::changeWaypoint)
        .field("currentDistance", &DoneEnemySight::currentDistance);
}
