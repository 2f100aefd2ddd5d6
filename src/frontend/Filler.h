// A loading bar that fills from empty to full in one second of game time: the horizontal
// scale of its object is the fill. It stands still while the time scale is 0.
#pragma once

#include "platform/core/Behaviour.h"

class Filler : public engine::Behaviour {
public:
    /// Fill fraction, 0 to 1.
    float i = 0.0f;

    void on_enable() override;
    void on_update() override;

    static void reflect(engine::Registry<Filler>& r);
};
