// A stealth guard's decisions, damage and death. Each frame a living guard shoots while it sees
// the player (the agent stands; DoneEnemyShooting fires on the animation's beat), chases its last
// sighting of her when it has one, or walks its patrol loop. Guns ("TakeDamage" with a whole
// number; a head shot kills at once), melee blows ("TakeDamage" with a Damage record) and the
// heroine's neck snap (TakeDamageNeck) kill it once: the kill is counted in "EnemyCount"
// (and "HeadshootCount"), its slot "enemy" + ID is set to 1, and the body goes 5 s later. A guard
// whose slot holds 2 (killed before the last save point) starts dead and never acts. A hit it lives
// through sets its animator's trigger "Hit" (the flinch), when the controller has one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/kits/third_person/INeckSnapTarget.h"

namespace engine {
class AudioSource;
class Collider;
class NavMeshAgent;
}  // namespace engine
class DoneEnemySight;
class DoneLastPlayerSighting;
class SoundManager;

class DoneEnemyAI : public engine::Behaviour, public engine::INeckSnapTarget, public engine::IGizmos {
public:
    inline static engine::Ref<DoneEnemyAI> instance_AI;

    int32_t ID = 0;
    float patrolSpeed = 2.0f;
    float chaseSpeed = 5.0f;
    float chaseWaitTime = 5.0f;
    float patrolWaitTime = 1.0f;
    float chasingDist = 0.0f;
    std::vector<engine::Ref<engine::Transform>> patrolWayPoints;
    engine::Ref<engine::GameObject> PickableWeapon;
    engine::Ref<engine::GameObject> PersonalWeapon;
    engine::Ref<SoundManager> SM;
    engine::Ref<engine::AudioSource> EnemySource;
    engine::Ref<engine::Collider> SnapNeckCollider;
    float Health = 100.0f;
    int32_t isdead = 0;
    engine::Ref<DoneEnemySight> enemySight;
    engine::Ref<engine::NavMeshAgent> nav;
    engine::Ref<engine::Transform> player;
    engine::Ref<DoneLastPlayerSighting> lastPlayerSighting;
    float chaseTimer = 0.0f;
    float patrolTimer = 0.0f;
    int32_t wayPointIndex = 0;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    /// A gun's hit (a head shot when GameConstants::HeadShoot is up).
    void TakeDamage(int32_t damage);
    /// A melee blow.
    void TakeDamage(const engine::Damage& damage);
    /// The heroine's neck snap: 101 damage; a guard it kills dies quietly.
    void TakeDamageNeck() override;
    void DestroyAnimTime();
    /// In the debug view, while it chases: a line from the guard to where its agent is going.
    void draw_gizmos(engine::GizmoPainter& painter) const override;

    static void ResetStatics() { instance_AI = {}; }
    static void reflect(engine::Registry<DoneEnemyAI>& r);

private:
    enum class Mode { none, shooting, chasing, patrolling };
    void Shooting();
    void Chasing();
    void Patrolling();
    void Hit(float damage);
    void Die(int32_t how);
    void Report(Mode mode);
    std::string SlotKey() const { return "enemy" + std::to_string(ID); }

    Mode mode_ = Mode::none;
    bool missingWaypointLogged_ = false;
};
