// The animator parameter and state hashes of the stealth levels, made once on the
// "GameController" object so that per-frame code never hashes a name.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class DoneHashIDs : public engine::Behaviour {
public:
    int32_t dyingState = 0;
    int32_t locomotionState = 0;
    int32_t shoutState = 0;
    int32_t deadBool = 0;
    int32_t speedFloat = 0;
    int32_t sneakingBool = 0;
    int32_t shoutingBool = 0;
    int32_t playerInSightBool = 0;
    int32_t shotFloat = 0;
    int32_t aimWeightFloat = 0;
    int32_t angularSpeedFloat = 0;
    int32_t openBool = 0;

    void on_create() override;

    static void reflect(engine::Registry<DoneHashIDs>& r);
};
