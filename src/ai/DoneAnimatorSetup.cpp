/*
 * Writes a guard's speed and turn rate to the animator, damped.
 */
#include "ai/DoneAnimatorSetup.h"

#include "ai/DoneHashIDs.h"
#include "platform/animation/Animator.h"

void DoneAnimatorSetup::Setup(float speed, float angle, float deltaTime) {
    if (!anim) return;
    const int speedId = hash ? hash->speedFloat : engine::animator_name_hash("Speed");
    const int angularId = hash ? hash->angularSpeedFloat : engine::animator_name_hash("AngularSpeed");
    anim->set_float(speedId, speed, speedDampTime, deltaTime);
    // The angle is spread over the response time: 0.3 rad over 0.6 s gives 0.5 rad/s.
    anim->set_float(angularId, angle / angleResponseTime, angularSpeedDampTime, deltaTime);
}
