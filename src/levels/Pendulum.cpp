/*
 * Fixes the two end rotations once at start and then blends between them on each physics step by a
 * sine of the elapsed time.
 */
#include "levels/Pendulum.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

void Pendulum::on_start() {
    qStart = SwingRotation(angle);
    qEnd = SwingRotation(-angle);
}

engine::Quaternion Pendulum::SwingRotation(float offset) const {
    const engine::Vector3 e = transform().euler_angles();  // each in 0..360
    float z = e.z + offset;
    // Takes off a full turn: 300 + 90 = 390 becomes 30, the same rotation.
    if (z > 180.0f) z -= 360.0f;
    if (z < -180.0f) z += 360.0f;
    return engine::Quaternion::euler(e.x, e.y, z);
}

void Pendulum::on_physics_step() {
    startTime += world().time().delta_time();
    // At startTime 0 the sine is 1 and so is the weight, which gives qEnd; pi / speed seconds
    // later, about 2.1 with speed 1.5, the weight is 0, which gives qStart.
    const float weight = (std::sin(startTime * speed + engine::mathf::pi * 0.5f) + 1.0f) * 0.5f;
    transform().set_rotation(engine::Quaternion::lerp(qStart, qEnd, weight));
}

void Pendulum::resetTimer() { startTime = 0.0f; }

void Pendulum::reflect(engine::Registry<Pendulum>& r) {
    r.field("angle", &Pendulum::angle)
        .field("speed", &Pendulum::speed)
        .field("qStart", &Pendulum::qStart)
        .field("qEnd", &Pendulum::qEnd)
        .field("startTime", &Pendulum::startTime)
        .op("resetTimer", &Pendulum::resetTimer);
}
