// An ejected shell: the weapon spawns a physical shell (a small body) and its visible mesh, and
// hands both to this component on the physical one. The mesh follows the body, spinning by the
// weapon's shellRotateUp / shellRotateSide (turns per second), and both are removed after the
// weapon's shellDuration seconds.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class FPSPlayerComponent;
class PhysicsBody;

class ShellEjection : public Behaviour {
public:
    Ref<GameObject> playerObj;
    Ref<PhysicsBody> playerRigidbody;
    Ref<PhysicsBody> RBcomponent;
    Ref<engine::FPSPlayerComponent> FPSPlayerComponent;
    /// The visible shell this component moves.
    Ref<Transform> shellMesh;
    /// The weapon that ejected it.
    Ref<GameObject> gunObj;

    void on_start() override;
    void on_update() override;

    static void reflect(Registry<ShellEjection>& r);

private:
    float started_ = 0.0f;
    float life_ = 5.0f;
    float spin_up_ = 0.0f, spin_side_ = 0.0f, angle_ = 0.0f;
};

}  // namespace engine
