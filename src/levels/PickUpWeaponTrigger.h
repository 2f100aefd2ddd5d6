// The gun pick-up. The first one the heroine walks into in a level run gives her the
// first-person gun (and with it the view-switch button; the next save point stores it); every
// later one adds AmmoCount rounds. The pick-up goes at once and chimes, unless the effects source
// is already sounding (two pick-ups reached together chime once).
//
// Log lines: "In Player tag", then "Gun picked up" or "Ammunition picked up: +<n>".
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundManager;
class WeaponBehavior;

class PickUpWeaponTrigger : public engine::Behaviour {
public:
    /// The first-person gun.
    engine::Ref<WeaponBehavior> WB;
    engine::Ref<SoundManager> SM;
    int32_t AmmoCount = 10;

    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::Registry<PickUpWeaponTrigger>& r);
};
