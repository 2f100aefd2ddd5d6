// A trigger volume that asks for a camera state of its own (and a look point) when the heroine
// walks in. The request stays with her controller until another such volume asks for something
// else; one with an empty cameraState ends it, and the camera goes back to "Default", "Crouch"
// or "Strafing". Leaving the volume changes nothing.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"

class TriggerChangeCameraState : public engine::Behaviour {
public:
    bool smoothTransition = true;
    bool keepDirection = true;
    std::string cameraState;
    std::string customCameraPoint;
    /// Colour of the volume in the debug view.
    engine::Color gizmoColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Ref<engine::BoxCollider> comp;

    void on_create() override;
    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::Registry<TriggerChangeCameraState>& r);
};
