// Sits beside the health bars of some fighters; health does not regenerate through it.
#pragma once

#include "platform/core/Behaviour.h"

class HealthRegenScript : public engine::Behaviour {
public:
    static void reflect(engine::Registry<HealthRegenScript>&) {}
};
