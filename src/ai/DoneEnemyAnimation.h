// A guard's animator, driven by its navigation agent: forward speed and turn towards the path,
// or, while the guard sees the player, standing still and turning to face her. The animation's
// root motion then moves the guard: its velocity becomes the agent's at normal time scale, and
// in slow motion the agent stands still while the animator still turns the guard.
#pragma once

#include <memory>

#include "ai/DoneAnimatorSetup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class DoneEnemyAI;
class DoneEnemySight;
class DoneHashIDs;

class DoneEnemyAnimation : public engine::Behaviour {
public:
    float deadZone = 5.0f;
    bool hasPistol = false;
    engine::Ref<engine::Transform> player;
    engine::Ref<DoneEnemySight> enemySight;
    engine::Ref<engine::NavMeshAgent> nav;
    engine::Ref<engine::Animator> anim;
    engine::Ref<DoneHashIDs> hash;
    std::unique_ptr<DoneAnimatorSetup> animSetup;
    engine::Ref<DoneEnemyAI> enemyAI;

    void on_create() override;
    void on_update() override;

    static void reflect(engine::Registry<DoneEnemyAnimation>& r);

private:
    void NavAnimSetup();
    void OnAnimatorMove(engine::Animator& animator);
};
