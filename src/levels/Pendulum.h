// A swinging trap: rocks about its own z axis between +angle and -angle from where it hangs,
// one full swing per 2 pi / speed seconds of game time, stepped with the physics so a body it
// carries moves with the simulation. It starts at the -angle end.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"

class Pendulum : public engine::Behaviour {
public:
    /// Swing amplitude in degrees.
    float angle = 90.0f;
    /// Angular frequency in radians per second.
    float speed = 1.5f;
    engine::Quaternion qStart;
    engine::Quaternion qEnd;
    /// Game seconds of swinging.
    float startTime = 0.0f;

    void on_start() override;
    void on_physics_step() override;

    /// Back to the start of the swing.
    void resetTimer();

    static void reflect(engine::Registry<Pendulum>& r);

private:
    engine::Quaternion SwingRotation(float offset) const;
};
