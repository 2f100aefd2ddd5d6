// Raises the hit event of the scene's EventManager on request, to try the hub out.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class EventManager;

class TestCaller : public engine::Behaviour {
public:
    /// Found when created; empty when the scene has none.
    engine::Ref<EventManager> eventManger;

    void on_create() override;

    /// Runs the hub's OnHit list; nothing without a hub.
    void CallBack();
    void Hit() {}

    static void reflect(engine::Registry<TestCaller>& r);
};
