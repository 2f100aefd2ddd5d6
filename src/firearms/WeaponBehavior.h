// The first-person gun. The level controller arms it at every level start when
// the stored progress says the heroine carries the gun; firing, hits, reload and
// ammunition belong to the firearm's own code.
#pragma once

#include "platform/core/Behaviour.h"

class WeaponBehavior : public engine::Behaviour {
public:
    /// The heroine carries this gun (the first-person player may use it).
    bool haveWeapon = false;

    static void reflect(engine::Registry<WeaponBehavior>& r);
};
