// The falling stones: the heroine coming into the zone starts the rolling-stone sound (looping on
// the level's loop source) and a second later lets the stones go (a dynamic body shown in the
// world); the sound stops ten seconds after that. Once the stones are out, the zone does nothing.
//
// Log lines: "in trigger", "activated" (the stones are out), "Stone sound stopped".
#pragma once

#include "levels/PlayerPresence.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class SoundManager;

class StoneTrigger : public engine::Behaviour {
public:
    /// The rolling stones; inactive until set off.
    engine::Ref<engine::GameObject> Stone;
    /// Source of LoopMiscSource and StoneClip.
    engine::Ref<SoundManager> SM;

    void on_start() override;
    void on_disable() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<StoneTrigger>& r);

private:
    engine::Routine Release(float seconds);
    levels::PlayerPresence players_;
};
