/*
 * Carries its own transform round the world's origin, a share of the angle each frame.
 */
#include "levels/Rotate360.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

void Rotate360::on_update() {
    if (time == 0.0f) return;  // no turn takes no time
    // With the defaults a frame of 0.02 s gives 360 * 0.02 / 1 = 7.2 degrees.
    transform().rotate_around(engine::Vector3::zero(), axis, angle * world().time().delta_time() / time);
}

void Rotate360::reflect(engine::Registry<Rotate360>& r) {
    r.field("angle", &Rotate360::angle).field("time", &Rotate360::time).field("axis", &Rotate360::axis);
}
