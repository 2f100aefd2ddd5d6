// The first-person shooter kit's player: hit points, aim and the crosshair.
// Only what the level flow touches lives here so far.
#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

class FPSPlayerComponent : public Behaviour {
public:
    /// The aiming crosshair is drawn while the first-person player is in control.
    bool crosshairEnabled = true;

    static void reflect(Registry<FPSPlayerComponent>& r);
};

}  // namespace engine
