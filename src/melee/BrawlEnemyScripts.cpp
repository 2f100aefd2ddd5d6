/*
 * Each update measures the distance to the heroine, picks walk, run or attack from it, and steers
 * the agent, the path mover and the animator accordingly. The animator's attack states come back
 * through OnStateEnter and OnStateExit, which switch the striking colliders. Damage arrives
 * through SetReaction, which plays a hit or hands over to Die. These paths share isDead: it ends
 * the updates, blocks the strikes and widens what DisableColliders covers, so Die sets it before
 * calling that method.
 */
#include "melee/BrawlEnemyScripts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "melee/AdjustSpeedWithAnimation.h"
#include "melee/BrawlPlayerScripts.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsBody.h"

namespace {

constexpr float kWalkSpeed = 0.5f;
constexpr float kRunSpeed = 1.0f;
// Share of the remaining gap closed per update: from 0 towards the run speed this gives 0.1, 0.19,
// 0.271 and so on.
constexpr float kSpeedEase = 0.1f;
constexpr float kBackAtStart = 2.5f;
constexpr int32_t kComboAttack = 401;
constexpr float kAttackPause = 2.0f;
constexpr const char* kPlayerBodyTag = "PlayerBody";

// The reflected field currentState holds these numbers as a plain integer, so renumbering them
// changes the meaning of values set from outside.
enum State : int32_t { kIdle = 0, kWalk = 1, kRun = 3, kAttack = 4 };

// Its own animator parameters, and the heroine's it reads.
const int kATK_ID = engine::Animator::string_to_hash("ATK_ID");
const int kEnemyAttack = engine::Animator::string_to_hash("EnemyAttack");
const int kHIT_ID = engine::Animator::string_to_hash("HIT_ID");
const int kDead_ID = engine::Animator::string_to_hash("Dead_ID");
const int kDead = engine::Animator::string_to_hash("Dead");
const int kReacting = engine::Animator::string_to_hash("Reacting");
const int kSpeed = engine::Animator::string_to_hash("Speed");
const int kAttacking = engine::Animator::string_to_hash("Attacking");
const int kOnGround = engine::Animator::string_to_hash("OnGround");

// The attack states and the striking volumes each one swings.
struct StrikeState {
    std::string_view state;
    std::array<int, 2> parts;  // -1: none
};
// The parts are indices into bodyParts, so the order of that list matters: the first punch combo
// uses 3 and the second uses 2.
constexpr StrikeState kStrikes[] = {
    {"EnemyAttacks.KickCombo3", {0, 1}}, {"EnemyAttacks.PunchCombo1", {3, -1}}, {"EnemyAttacks.PunchCombo2", {2, -1}}};

// Maps the names of striking colliders to one Dead_ID. Die stops at the first row that holds the
// name; no name stands in two rows.
struct DeathRow {
    std::array<std::string_view, 5> origins;
    int32_t deadId;
    bool needsPlayerBody;
    const char* logPrefix;  // nullptr: no line
};
// The death animation each finishing blow picks.
constexpr DeathRow kDeaths[] = {
    {{"LeftHand", "DaggerB"}, 201, true, "Setting DeathID: "},
    {{"ShovelA", "CrowbarA", "BaseBallA", "DaggerA", "RighteHand"}, 200, true, "Setting DeathID: "},
    {{"rightFoot_trigger", "DaggerC"}, 202, false, nullptr},
    {{"ShovelB", "CrowbarB", "BaseBallB"}, 203, false, "Setting Death_ID: "},
};

}  // namespace

void BrawlEnemyScripts::on_create() {
    agent = game_object().get<engine::NavMeshAgent>();
    anim = game_object().get<engine::Animator>();
    adjAgentSpeed = game_object().get<AdjustSpeedWithAnimation>();
    navMoveComponent = game_object().get<engine::PathMover>();
}

void BrawlEnemyScripts::on_start() {
    canUpdateDestination = true;
    if (player) {
        heroine_ = player->get<BrawlPlayerScripts>();
        heroineAnim_ = player->get<engine::Animator>();
    } else {
        engine::log_warning("object \"{}\", BrawlEnemyScripts.player: no heroine given, so it only patrols", name());
    }
    // Copied once here; this class does not read the heroine's value again, and SetReaction
    // subtracts the copy.
    if (heroine_) playerAttackDamage = heroine_->playerAttackDamage;
    canAttack = true;
    // Either the override goes into the mover, or the mover's own path is remembered here, so that
    // the reset after a chase has a path to give back.
    if (navMoveComponent) {
        if (canOverridePath && wayPoints)
            navMoveComponent->set_path(wayPoints.get());
        else
            wayPoints = navMoveComponent->path;
    }
    // The way back after a chase leads to where the enemy stands now, not to the first waypoint.
    waypointStartPosition = transform().position();
}

bool BrawlEnemyScripts::HeroineDead() const { return heroine_ && heroine_->isDead; }

void BrawlEnemyScripts::on_update() {
    if (isDead || !player) return;
    const engine::Vector3 here = transform().position();
    const engine::Vector3 target = player->transform().position();
    distance = engine::Vector3::distance(here, target);
    distanceFromWaypointStart = engine::Vector3::distance(here, waypointStartPosition);

    // This uses the state left by the previous update, since the new one is picked further down.
    // Idle and attack drop the speed to 0 at once, while walk and run ease towards theirs.
    switch (currentState) {
        case kIdle:
        case kAttack:
            speed = 0.0f;
            break;
        case kWalk:
            speed += (kWalkSpeed - speed) * kSpeedEase;
            break;
        case kRun:
            speed += (kRunSpeed - speed) * kSpeedEase;
            break;
        default:
            break;
    }

    // The range checks from here on run in order, and a later one overrules an earlier one. With
    // ranges of 10, 1.5 and 0.5: at distance 12 run is set and then replaced by walk, at 5 it
    // stays run, at 1 it ends as attack, and at 0.3 attack replaces walk.
    if (distance <= playerDetectionRange) {
        returningAfterDetection = true;
        walkingBack_ = false;
        if (agent) agent->set_destination(target);
        if (canUpdateDestination) {
            canUpdateDestination = false;
            currentState = kRun;
        }
    }
    if (distance > attackRange) {
        canUpdateDestination = true;
        currentState = kRun;
    }
    if (distance < nearRange) currentState = kWalk;
    if (distance > playerDetectionRange) {
        currentState = kWalk;
        lookAtPlayer = false;
        canUpdateDestination = true;
        // An enemy lured 8 units from its start heads back until it is within 2.5; there the path
        // is set again once and returningAfterDetection is cleared. Without that clearing, a
        // patrol leading beyond 2.5 would be turned back to the start instead of resuming.
        if (distanceFromWaypointStart > kBackAtStart) {
            if (returningAfterDetection) {
                if (!walkingBack_) engine::log_info("Moving Back to Start");
                walkingBack_ = true;
                if (agent) agent->set_destination(waypointStartPosition);
            } else if (navMoveComponent) {
                navMoveComponent->resume();
            }
        } else {
            if (returningAfterDetection) {
                engine::log_info("Resetting Path");
                walkingBack_ = false;
                if (navMoveComponent) {
                    navMoveComponent->move_to_path = true;
                    navMoveComponent->set_path(wayPoints.get());
                }
                returningAfterDetection = false;
            }
            if (navMoveComponent) navMoveComponent->resume();
        }
    }
    if (distance <= attackRange) {
        currentState = kAttack;
        lookAtPlayer = true;
        if (agent) agent->set_speed(0.0f);
    }
    // Her Attacking flag stays on until her combo window runs out, so the enemy waits for the end
    // of her whole combo and not just of one blow.
    if (currentState == kAttack && canAttack && heroine_ && !HeroineDead() && heroineAnim_ &&
        !heroineAnim_->get_bool(kAttacking)) {
        SetAttack(kComboAttack);
        canAttack = false;
    }
    if (anim) {
        // lookAtPlayer is set within reach and cleared only beyond the detection range, so an
        // enemy that has reached her still faces her when she backs off to 5 units. While she is
        // off the ground, its facing and the root-motion flag stay as they were.
        if (lookAtPlayer) {
            if (heroineAnim_ && heroineAnim_->get_bool(kOnGround)) {
                // Her position is taken at the enemy's own height, so that it turns without
                // tilting.
                transform().look_at(engine::Vector3{target.x, here.y, target.z});
                anim->apply_root_motion = true;
            }
        } else {
            anim->apply_root_motion = false;
        }
        anim->set_float(kSpeed, speed);
    }
    // This comes after the attack branch, so where the helper has its animator and agent, the
    // animator's speed replaces the 0 set there.
    if (adjAgentSpeed) adjAgentSpeed->SetAnimatorSpeed();
}

// Books ResetCanAttack for 2 seconds later but does not clear canAttack itself; on_update does
// that after the call.
void BrawlEnemyScripts::SetAttack(int32_t ATK_ID) {
    if (anim) {
        anim->set_int(kATK_ID, ATK_ID);
        anim->set_trigger(kEnemyAttack);
    }
    engine::log_info("{} attacks", name());
    invoke("ResetCanAttack", kAttackPause);
}

void BrawlEnemyScripts::ResetCanAttack() { canAttack = true; }

// A bad index or an empty entry only costs that blow. The warning comes once per enemy, whichever
// index fails first, so repeated attacks do not fill the log.
void BrawlEnemyScripts::Strike(size_t index, bool on) {
    if (index < bodyParts.size() && bodyParts[index]) {
        bodyParts[index]->set_enabled(on);
    } else if (!reportedStrikes_) {
        reportedStrikes_ = true;
        engine::log_warning(
            "object \"{}\", BrawlEnemyScripts.bodyParts[{}]: no striking volume there, so that blow "
            "strikes nothing",
            name(), index);
    }
}

void BrawlEnemyScripts::SwitchStrikes(const engine::AnimatorStateInfo& stateInfo, bool on) {
    for (const StrikeState& s : kStrikes) {
        if (!stateInfo.is_name(s.state)) continue;
        for (int part : s.parts)
            if (part >= 0) Strike(static_cast<size_t>(part), on);
    }
}

// The dead strike no more: at death bodyParts became every collider below the enemy, so an attack
// state the animator passes through on its way to the death must not switch any of them back on.
void BrawlEnemyScripts::OnStateEnter(const engine::AnimatorStateInfo& stateInfo) {
    if (!isDead) SwitchStrikes(stateInfo, true);
}

void BrawlEnemyScripts::OnStateExit(const engine::AnimatorStateInfo& stateInfo) {
    if (!isDead) SwitchStrikes(stateInfo, false);
}

// The heroine holds a single value, so with several enemies the damage of the last caller stands.
void BrawlEnemyScripts::UpdateDamageReceivedByPlayer() {
    if (heroine_) heroine_->enemyAttackDamage = enemyAttackDamage;
}

void BrawlEnemyScripts::EnableColliders() {
    for (const auto& c : bodyParts)
        if (c) c->set_enabled(true);
}

void BrawlEnemyScripts::DisableColliders() {
    // At death every collider below the enemy goes, its hurt volumes too.
    if (isDead) {
        // The rebuilt list replaces the striking volumes, and the indices in kStrikes no longer
        // fit it.
        bodyParts.clear();
        for (engine::Collider* c : game_object().get_all_in_children<engine::Collider>(true)) bodyParts.emplace_back(c);
    }
    for (const auto& c : bodyParts)
        if (c) c->set_enabled(false);
}

// With 100 health and 30 damage, three blows leave 70, 40 and 10 and play hits; the fourth leaves
// -20 and calls Die. Later blows still lower the health, but Die does not run again.
void BrawlEnemyScripts::SetReaction(int32_t HIT_ID, const std::string& AttackOrigin, const std::string& OriginTag) {
    enemyHealth -= playerAttackDamage;
    engine::log_info("{} takes {} damage (reaction {}), health {}", name(), playerAttackDamage, HIT_ID, enemyHealth);
    if (enemyHealth > 0) {
        if (anim) anim->set_int(kHIT_ID, HIT_ID);
    } else if (!isDead) {
        Die(AttackOrigin, OriginTag);
    }
    // Fired after Die as well, so that Dead and any new Dead_ID are set before the animator gets
    // the trigger.
    if (anim) anim->set_trigger(kReacting);
}

void BrawlEnemyScripts::Die(const std::string& AttackOrigin, const std::string& OriginTag) {
    for (engine::PhysicsBody* b : game_object().get_all_in_children<engine::PhysicsBody>(true)) b->interpolate = true;
    canAttack = false;
    // Drops a pending ResetCanAttack, which would otherwise set canAttack again after the death.
    cancel_invokes();
    isDead = true;
    if (anim) anim->set_bool(kDead, true);
    // Needs isDead already set; otherwise only the striking volumes would go off and the other
    // colliders would stay.
    DisableColliders();
    // A LeftHand blow tagged PlayerBody gives 201. With another tag the search ends and Dead_ID
    // keeps its value, as it also does for a name found in no row.
    for (const DeathRow& row : kDeaths) {
        if (std::find(row.origins.begin(), row.origins.end(), AttackOrigin) == row.origins.end()) continue;
        if (row.needsPlayerBody && OriginTag != kPlayerBodyTag) break;
        if (row.logPrefix) engine::log_info("{}{}", row.logPrefix, AttackOrigin);
        if (anim) anim->set_int(kDead_ID, row.deadId);
        break;
    }
    engine::log_info("{} dies", name());
    // The path mover and the agent can both move the enemy, so both are switched off.
    if (navMoveComponent) {
        navMoveComponent->stop();
        navMoveComponent->set_enabled(false);
    }
    currentState = kIdle;
    if (agent) agent->set_enabled(false);
    set_enabled(false);
}

// The animator, agent, speed helper and path mover are not registered: on_create finds them on the
// enemy's own object.
void BrawlEnemyScripts::reflect(engine::Registry<BrawlEnemyScripts>& r) {
    r.field("player", &BrawlEnemyScripts::player)
        .field("distance", &BrawlEnemyScripts::distance)
        .field("currentState", &BrawlEnemyScripts::currentState)
        .field("playerDetectionRange", &BrawlEnemyScripts::playerDetectionRange)
        .field("attackRange", &BrawlEnemyScripts::attackRange)
        .field("nearRange", &BrawlEnemyScripts::nearRange)
        .field("enemyHealth", &BrawlEnemyScripts::enemyHealth)
        .field("enemyAttackDamage", &BrawlEnemyScripts::enemyAttackDamage)
        .field("isDead", &BrawlEnemyScripts::isDead)
        .field("bodyParts", &BrawlEnemyScripts::bodyParts)
        .field("wayPoints", &BrawlEnemyScripts::wayPoints)
        .field("canOverridePath", &BrawlEnemyScripts::canOverridePath)
        .field("playerAttackDamage", &BrawlEnemyScripts::playerAttackDamage)
        .field("canAttack", &BrawlEnemyScripts::canAttack)
        .field("returningAfterDetection", &BrawlEnemyScripts::returningAfterDetection)
        .field("speed", &BrawlEnemyScripts::speed)
        .field("lookAtPlayer", &BrawlEnemyScripts::lookAtPlayer)
        .field("canUpdateDestination", &BrawlEnemyScripts::canUpdateDestination)
        .field("waypointStartPosition", &BrawlEnemyScripts::waypointStartPosition)
        .field("distanceFromWaypointStart", &BrawlEnemyScripts::distanceFromWaypointStart)
        .op("SetAttack", &BrawlEnemyScripts::SetAttack)
        .op("ResetCanAttack", &BrawlEnemyScripts::ResetCanAttack)
        .op("OnStateEnter", &BrawlEnemyScripts::OnStateEnter)
        .op("OnStateExit", &BrawlEnemyScripts::OnStateExit)
        .op("UpdateDamageReceivedByPlayer", &BrawlEnemyScripts::UpdateDamageReceivedByPlayer)
        .op("EnableColliders", &BrawlEnemyScripts::EnableColliders)
        .op("DisableColliders", &BrawlEnemyScripts::DisableColliders);
}
