// The brain of an NPC soldier in the first-person stretches. It stands watch at its start point,
// patrols a waypoint group, or hunts the player from its spawn; it hears the player's shots (within
// listenRange for 2 s after each, never a silent weapon), sees its target along a clear cast, turns
// to it, stops and shoots through the kit's NPC attack component, and plays its footsteps. Its
// behaviour is a set of cooperating timed routines ("SpawnNPC", "StandWatch", "Patrol",
// "AttackTarget", "Shoot", "RotateTowards", "PlayFootSteps"); every pass tests its target before
// use, so a target destroyed mid-routine ends the attack and the watch or patrol goes on.
//
// The kit's side of the soldier (faction, target, hunting, waypoint group, the damage receiver's
// marks) is in NPCBase. The animator it drives has the bools "Idle", "Walk" and "Run" and the
// state "Attack"; without useMecanim it plays the legacy clips "idle", "walk", "run" and "shoot"
// of a clip player instead. With drawDebugGizmos the debug view shows its sight lines.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Ref.h"
#include "platform/kits/first_person/NPCBase.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/Routine.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterDamage;
class ClipPlayer;
class Collider;
class FPSWalkerComponent;
class FPSWeapon;
class NavMeshAgent;
class NPCAttack;
class NPCRegistry;
class NPCSpawner;
class PlayerWeaponsComponent;
}  // namespace engine

class AI : public engine::NPCBase, public engine::IGizmos {
public:
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::GameObject> NPCMgrObj;
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<engine::FPSWalkerComponent> FPSWalker;
    engine::Ref<engine::NPCAttack> NPCAttackComponent;
    engine::Ref<engine::PlayerWeaponsComponent> PlayerWeaponsComponent;
    engine::Ref<engine::FPSWeapon> WeaponBehaviorComponent;
    engine::Ref<engine::CharacterDamage> TargetCharacterDamageComponent;
    engine::Ref<engine::NPCSpawner> NPCSpawnerComponent;
    engine::Ref<engine::NPCRegistry> NPCRegistryComponent;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Collider> capsule;
    engine::Ref<engine::ClipPlayer> AnimationComponent;
    engine::Ref<engine::Animator> AnimatorComponent;
    float animSpeed = 0.0f;
    bool useMecanim = false;
    engine::Ref<engine::Transform> objectWithAnims;
    float randomSpawnChance = 1.0f;
    float runSpeed = 6.0f;
    float walkSpeed = 1.0f;
    float walkAnimSpeed = 1.0f;
    float runAnimSpeed = 1.0f;
    float speedAmt = 1.0f;
    float rotationSpeed = 5.0f;
    engine::Ref<engine::Transform> myTransform;
    bool patrolOnce = false;
    engine::Ref<engine::Transform> curWayPoint;
    bool countBackwards = false;
    float pickNextWaypointDistance = 2.0f;
    engine::Vector3 startPosition;
    engine::Ref<engine::AudioSource> footStepsFx;
    std::vector<engine::AssetRef<engine::AudioClip>> footSteps;
    float walkStepTime = 1.0f;
    float runStepTime = 1.0f;
    float stepInterval = 0.0f;
    float stepTime = 0.0f;
    float shootRange = 15.0f;
    float attackRange = 30.0f;
    float listenRange = 30.0f;
    float shotDuration = 0.0f;
    float shootAnimSpeed = 1.0f;
    float attackRangeAmt = 30.0f;
    float sneakRangeMod = 0.4f;
    float shootAngle = 3.0f;
    float delayShootTime = 0.35f;
    bool drawDebugGizmos = false;
    engine::Ref<engine::Collider> targetCol;
    float targetRadius = 0.0f;
    float attackTime = -16.0f;
    bool attackFinished = true;
    bool turning = false;
    float targetDistance = 0.0f;
    engine::Vector3 targetDirection;
    std::vector<engine::RaycastHit> hits;
    bool sightBlocked = false;
    bool pursueTarget = false;
    float timeout = 0.0f;
    bool heardPlayer = false;
    int32_t searchMask = 0;

    void on_enable() override;
    void on_start() override;

    engine::Routine SpawnNPC();
    engine::Routine StandWatch();
    engine::Routine Patrol();
    bool CanSeeTarget();
    engine::Routine Shoot();
    engine::Routine AttackTarget();
    void SearchTarget(const engine::Vector3& position);
    void MoveTowards(const engine::Vector3& position);
    engine::Routine RotateTowards(engine::Vector3 position);
    engine::Transform* PickNextWaypoint(engine::Transform* currentWaypoint, int32_t curWaypointNumber);
    void SetSpeed(float speed);
    engine::Routine PlayFootSteps();
    /// The NPC spawner's start: runs "SpawnNPC" on a soldier it placed.
    void StartSpawn();
    /// With drawDebugGizmos, in the debug view: spheres at the soldier and its eye, its line of
    /// sight to where it last saw its target (red when the last sight test was blocked, green
    /// otherwise) and a line to the target's aim point.
    void draw_gizmos(engine::GizmoPainter& painter) const override;

    static void reflect(engine::Registry<AI>& r);

private:
    float Now() const;
    bool Dead() const;
    bool IsPlayer(const engine::Transform* t) const;
    bool IsLeanObject(const engine::Transform* t) const;
    float PlayerCapsuleHeight() const;
    engine::Vector3 PlayerAimPoint() const;
    void TargetPlayer();
    void NoticeDistance();
    void IdlePose();
    void Anim(bool idle, bool walk, bool run, const char* clip);

    engine::Ref<engine::CharacterDamage> damage_;
    engine::Ref<engine::Collider> playerCol_;
    engine::Ref<engine::Collider> leanCol_;
};
