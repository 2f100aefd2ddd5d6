// A shooting-range stand-in for an enemy: it answers "TakeDamage" with a whole number, as the
// guards and soldiers do, counts what it took and says so in the log.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class RangeDummy : public engine::Behaviour {
public:
    int32_t damageTaken = 0;

    void TakeDamage(int32_t damage);

    static void reflect(engine::Registry<RangeDummy>& r);
};
