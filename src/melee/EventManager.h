// A small hub for hit events: whoever holds it raises OnHit, and the hub's own handler, present
// while it is enabled, writes a line to the log.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/ui/Listeners.h"

class EventManager : public engine::Behaviour {
public:
    engine::Listeners<> OnHit;

    void on_enable() override;
    void on_disable() override;

    static void reflect(engine::Registry<EventManager>& r);

private:
    void OnHitHandler();

    uint64_t handler_ = 0;  // 0 while not subscribed
};
