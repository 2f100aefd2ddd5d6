// Shows a sparkle while a coin is inside the trigger volume: a body tagged "Coin" coming in
// shows Coin_Particle, its leaving hides it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class Cointrigger : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Coin_Particle;

    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<Cointrigger>& r);
};
