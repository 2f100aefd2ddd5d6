// Shows the view-switch button (the first child of its own object) exactly while a switch is
// allowed: the first-person gun is hers, she is not riding the truck, no game over stands, and
// she is not in the middle of an action (a roll, a climb, a neck snap) - a hit she is reeling
// from does not count, so she can switch away from a fight.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class FPSWeapon;
class ThirdPersonController;
}  // namespace engine
class TruckTrigger;

class HideSwitchButton : public engine::Behaviour {
public:
    /// The first-person gun.
    engine::Ref<engine::FPSWeapon> WB;
    /// The truck's trigger; empty where there is no truck.
    engine::Ref<TruckTrigger> TT;
    /// The heroine's third-person kit.
    engine::Ref<engine::ThirdPersonController> TPC;

    void on_start() override;
    void on_update() override;

    static void reflect(engine::Registry<HideSwitchButton>& r);

private:
    bool SwitchAllowed() const;
};
