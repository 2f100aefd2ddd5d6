// The truck ride. The component stands twice, both pointing at the truck's path mover: on the
// truck (onTruck) and at the gate.
//
// On the truck: the heroine coming in the first time boards (back in third person first, if
// she came in first person): she becomes a child of the truck's trigger object and rides along,
// frozen, the truck departs and a second later her HUD and joystick go. Her leaving the truck's
// volume gives her back her controls and HUD. Only she counts as leaving: not the first-person
// player's body at the switch, and not her own body blinking out and back (the revive after a
// death on the truck switches her off and on): a revived heroine the truck still carries rides
// on, one revived at a spawn point is off.
//
// At the gate: in third person the heroine gets off the truck (no longer its child), the truck
// stops, her controls and HUD come back, and 50 seconds later the truck drives on; in either view
// the gate opens. The gate (when set) opens by shrinking its vertical scale to 0.2 at 0.9 a
// second, stays open 12 seconds from then and closes back to 0.9; that timer runs once, so a gate
// opened a second time stays open.
//
// Log lines: the diagnostics "in Truck", "in door", "in Truck exit", "in false opengate" (and
// "decreasing scale True" / "increasing scale False" at debug level each frame the gate moves),
// and the story's "Truck departs", "Truck stops at the gate", "Truck drives on", "Controls taken",
// "Controls given back", "Gate opening", "Gate open", "Gate closing", "Gate closed".
#pragma once

#include "levels/PlayerPresence.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class PathMover;
}
class LevelManager;

class TruckTrigger : public engine::Behaviour {
public:
    /// Moves the truck along its path.
    engine::Ref<engine::PathMover> spline;
    engine::Ref<LevelManager> LM;
    /// The gate, opened and closed by its vertical scale; empty on the truck's trigger.
    engine::Ref<engine::GameObject> Gate;
    /// This trigger rides with the truck (true) or stands at the gate (false).
    bool onTruck = false;
    /// The heroine is riding the truck; the view-switch button stays hidden meanwhile.
    bool stillOnTruck = false;
    /// The gate is to be open.
    bool openGate = false;
    /// The gate's closing timer has been started.
    bool flag = false;
    /// The heroine has not boarded yet.
    bool firstTime = true;

    void on_start() override;
    void on_update() override;
    void on_disable() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<TruckTrigger>& r);

private:
    enum class GateState { closed, opening, open, closing };

    void Board(engine::Collider& other);
    void AtGate(engine::Collider& other);
    void ShowHud(bool shown);
    void MoveGate(float dt);
    engine::Routine HideHudAfter(float seconds);
    engine::Routine ResumeAfter(float seconds);
    engine::Routine CloseGateAfter(float seconds);
    void GetOff();
    bool StillAboard() const;

    levels::PlayerPresence players_;
    /// Who boarded.
    engine::Ref<engine::GameObject> rider_;
    GateState gate_ = GateState::closed;
};
