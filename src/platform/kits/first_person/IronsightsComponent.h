// Aiming and the weapon's place in view. Each frame it decides whether the player aims down the
// sights (the aim button held with a weapon that can zoom, not while reloading, switching or
// sprinting), narrows the camera's field of view to the weapon's zoomFOV while aiming, and moves
// the weapon holder to the weapon's hip, aiming or sprint position with walk bob, look sway, the
// kick-back of each shot, the climb offset and the landing dip (jumpAmt) on top. Its bob also
// gives the camera small bob angles (cameraBobAngles) for the camera kick to add.
//
// `reloading` is the reload flag every weapon shares: a weapon sets it while it reloads.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

class Camera;
class FPSPlayerComponent;
class FPSWalkerComponent;
class InputComponent;
class PlayerWeaponsComponent;

class IronsightsComponent : public Behaviour {
public:
    // Scene data.
    /// The weapon holder this component places.
    Ref<GameObject> weaponObj;
    Ref<Camera> camera;
    /// Field of view when not aiming, and how fast it follows (per second).
    float defaultFov = 70.0f;
    float fovSpeed = 10.0f;
    /// How fast the holder follows its target position (per second).
    float positionSpeed = 12.0f;
    /// Walk bob: steps per second and metres per unit of the weapon's bob amounts.
    float bobSpeed = 1.8f;
    float bobAmount = 0.006f;
    /// Metres of sway per unit of look input.
    float swayAmount = 0.0015f;
    /// Recovery speed of the kick-back of a shot (per second).
    float kickBackRecovery = 14.0f;
    /// Camera roll per unit of sideways input while sprinting and walking (read by the camera kick).
    float sprintStrafeRoll = 1.2f;
    float walkStrafeRoll = 0.6f;

    // State.
    bool reloading = false;
    /// Lowers the weapon for climbing (written by the weapon).
    float climbMove = 0.0f;
    /// The landing dip handed over by the camera kick.
    float jumpAmt = 0.0f;
    /// Bob angles for the camera kick (degrees).
    Vector3 cameraBobAngles;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    static void reflect(Registry<IronsightsComponent>& r);

private:
    FPSPlayerComponent* player_ = nullptr;
    FPSWalkerComponent* walker_ = nullptr;
    InputComponent* input_ = nullptr;
    PlayerWeaponsComponent* weapons_ = nullptr;
    Vector3 position_;
    float kick_back_ = 0.0f;
    float bob_phase_ = 0.0f;
    float last_shot_ = -16.0f;
    const void* last_weapon_ = nullptr;
};

}  // namespace engine
