// The lifecycle relay: runs scene-wired event lists at the moments of its scene
// object, so a panel's opening and closing can reach other components (the
// screen analytics relay, for one) without code of its own.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace engine {
class EventSystem;
}

class OnEvent : public engine::Behaviour {
public:
    // Scene data; each may be empty.
    engine::EventList onStart;
    engine::EventList onEnable;
    engine::EventList onDisable;
    engine::EventList onDestroy;

    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    /// Releases a button held down on this object, without a click: a panel that closes under
    /// the player's finger must not leave its button pressed.
    void OnButtonDeactive();

    static void reflect(engine::Registry<OnEvent>& r);

private:
    engine::EventSystem* events_ = nullptr;
};
