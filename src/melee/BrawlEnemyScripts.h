// A melee enemy: it walks its patrol path, notices the heroine within its detection range, runs
// to her with its navigation agent, fights her with punch and kick combos when she is within
// reach (at most one combo every 2 s, never while she attacks or once she is dead), reacts to each
// of her blows by the limb or weapon that struck, dies with the death that the last blow picks,
// and, when she gets away, walks back to where it started and takes up its patrol again.
//
// Its striking volumes are `bodyParts`: [0] and [1] the kick, [2] the second punch, [3] the
// first punch, switched on and off by its attack states.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamestate/FighterHealth.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/kits/waypoints/PathMover.h"
#include "platform/kits/waypoints/WaypointPath.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class AdjustSpeedWithAnimation;
class BrawlPlayerScripts;

class BrawlEnemyScripts : public engine::Behaviour, public FighterHealth {
public:
    engine::Ref<engine::GameObject> player;
    float distance = 0.0f;
    /// 0 idle or dead, 1 walk (patrol), 3 run (chase), 4 attack.
    int32_t currentState = 1;
    float playerDetectionRange = 10.0f;
    float attackRange = 1.5f;
    float nearRange = 0.5f;
    int32_t enemyHealth = 100;
    int32_t enemyAttackDamage = 10;
    bool isDead = false;
    std::vector<engine::Ref<engine::Collider>> bodyParts;
    engine::Ref<engine::WaypointPath> wayPoints;
    bool canOverridePath = false;
    int32_t playerAttackDamage = 0;
    bool canAttack = false;
    bool returningAfterDetection = false;
    engine::Ref<engine::Animator> anim;
    float speed = 0.0f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<AdjustSpeedWithAnimation> adjAgentSpeed;
    engine::Ref<engine::PathMover> navMoveComponent;
    bool lookAtPlayer = false;
    bool canUpdateDestination = false;
    engine::Vector3 waypointStartPosition;
    float distanceFromWaypointStart = 0.0f;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    /// One of the heroine's blows: reaction number, the striking collider's name and tag.
    void SetReaction(int32_t HIT_ID, const std::string& AttackOrigin, const std::string& OriginTag);
    void SetAttack(int32_t ATK_ID);
    void ResetCanAttack();
    void OnStateEnter(const engine::AnimatorStateInfo& stateInfo);
    void OnStateExit(const engine::AnimatorStateInfo& stateInfo);
    /// Hands its blow's damage to the heroine (for animation events).
    void UpdateDamageReceivedByPlayer();
    void EnableColliders();
    void DisableColliders();

    Side FighterSide() const override { return Side::Enemy; }
    int32_t FighterHealthNow() const override { return enemyHealth; }

    static void reflect(engine::Registry<BrawlEnemyScripts>& r);

private:
    void SwitchStrikes(const engine::AnimatorStateInfo& stateInfo, bool on);
    void Strike(size_t index, bool on);
    void Die(const std::string& AttackOrigin, const std::string& OriginTag);
    bool HeroineDead() const;

    engine::Ref<BrawlPlayerScripts> heroine_;
    engine::Ref<engine::Animator> heroineAnim_;
    bool walkingBack_ = false;  // "Moving Back to Start" is said once per walk back
    bool reportedStrikes_ = false;
};
