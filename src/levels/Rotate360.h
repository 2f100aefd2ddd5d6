// A constant spinner about a line through the world's origin: `angle` degrees every `time`
// seconds of game time about `axis` (one full turn a second with the defaults). An object away
// from the origin circles it: a carousel centred on the origin of its level.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class Rotate360 : public engine::Behaviour {
public:
    float angle = 360.0f;
    float time = 1.0f;
    engine::Vector3 axis = engine::Vector3::up();

    void on_update() override;

    static void reflect(engine::Registry<Rotate360>& r);
};
