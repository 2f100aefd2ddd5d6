// A constant spinner: turns `Object` about its own z axis, `speed` degrees per second of game
// time (clockwise seen from the front).
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Rotate : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Object;
    /// Degrees per second.
    int32_t speed = 0;

    void on_start() override;
    void on_update() override;

    static void reflect(engine::Registry<Rotate>& r);
};
