// A guard's eyes: each frame it tells whether the player stands within DetectingDistance, inside
// the view cone and in the clear (one ray from a metre above the guard), and keeps the guard's
// own last sighting; with changeWaypoint set it takes over every new global sighting too.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class NavMeshAgent;
class PhysicsWorld;
class SphereCollider;
}  // namespace engine
class DoneEnemyAI;
class DoneLastPlayerSighting;

class DoneEnemySight : public engine::Behaviour {
public:
    float fieldOfViewAngle = 110.0f;
    bool playerInSight = false;
    bool inRange = false;
    engine::Vector3 personalLastSighting;
    float DetectingDistance = 0.0f;
    bool changeWaypoint = false;
    float currentDistance = 0.0f;
    engine::Ref<engine::NavMeshAgent> nav;
    engine::Ref<engine::SphereCollider> col;
    engine::Ref<engine::Animator> anim;
    engine::Ref<DoneLastPlayerSighting> lastPlayerSighting;
    engine::Vector3 previousSighting;
    engine::Ref<DoneEnemyAI> enemyAI;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    static void reflect(engine::Registry<DoneEnemySight>& r);

private:
    engine::PhysicsWorld* physics_ = nullptr;
};
