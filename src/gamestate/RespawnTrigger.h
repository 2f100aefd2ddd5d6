// A respawn trigger around a dangerous stretch: while the heroine is inside it,
// a revive puts her back at its spawn point instead of where she fell. Leaving
// any respawn trigger forgets the spawn point, even inside another one.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class RespawnTrigger : public engine::Behaviour {
public:
    /// The spawn point; left empty in the scene, the trigger's first child is used.
    engine::Ref<engine::Transform> spawnPos;

    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<RespawnTrigger>& r);
};
