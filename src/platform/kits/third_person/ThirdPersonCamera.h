// What the controller kit asks of the third-person camera. The camera is game code, which the
// kit cannot name, so the game's camera derives from this base and the kit calls it through it:
//
//   - at the kit's set-up: `target` = the character's root, `offSetPlayerPivot` = the height of
//     her hip bone above her root;
//   - every frame after all updates: RotateCamera with the look axes of the active input type
//     (mouse, gamepad right stick or the on-screen look pad, each -1..1, NaN read as 0), then
//     Zoom with the scroll wheel (mouse and keyboard only);
//   - every physics step: ChangeState with the state she needs ("Default", "Crouch",
//     "Strafing", or the custom state a camera trigger asked for, with its look point);
//   - SetTarget with her hip bone when she falls as a ragdoll and with nothing (her root again)
//     when she stands up; ClearTargetLockOn once when she dies.
//
// Lock-on travels as named messages, all without a required receiver:
//   kit -> the camera's object: "UpdateLockOn" (bool: the kit's new strafing flag, when the
//          lock-on button is pressed), "ChangeTarget" (int32 +1 / -1 while a target is locked);
//   camera -> the character:    "FindTargetLockOn" (Ref<Transform>: the target),
//          "LostTargetLockOn" (no argument): she strafes around the target, and stops.
// Transforms travel in messages as Ref<Transform>.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class ThirdPersonCamera : public Behaviour {
public:
    /// The followed character's root; set by the kit at its set-up.
    Ref<Transform> target;
    /// Height of the follow pivot above `target`.
    float offSetPlayerPivot = 0.0f;

    virtual void ChangeState(const std::string& stateName, bool hasSmooth) = 0;
    virtual void ChangeState(const std::string& stateName, const std::string& pointName, bool hasSmooth) = 0;
    virtual void RotateCamera(float x, float y) = 0;
    virtual void Zoom(float scroolValue) = 0;
    /// Follows `newTarget`, or `target` again when it is null.
    virtual void SetTarget(Transform* newTarget) = 0;
    virtual void ClearTargetLockOn() = 0;

    static void reflect(Registry<ThirdPersonCamera>& r) {
        r.field("target", &ThirdPersonCamera::target).field("offSetPlayerPivot", &ThirdPersonCamera::offSetPlayerPivot);
    }
};

}  // namespace engine
