// The first-person main camera. It is where other components find the first-person player and
// the weapon holder (playerObj, weaponObj), and after all frame updates it places and turns the
// camera: it follows the player's body with a smoothing lag and a sideways lean offset, springs
// the kicks that guns give it back towards rest, adds animated and bobbing angles, rolls the view
// with leaning and strafing, and dips the weapon when the player lands.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ClipPlayer;
class FPSPlayerComponent;
class FPSWalkerComponent;
class IronsightsComponent;
}  // namespace engine

class CameraKick : public engine::Behaviour {
public:
    // Scene data, in declaration order.
    engine::Ref<engine::GameObject> gun;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::FPSWalkerComponent> FPSWalkerComponent;
    engine::Ref<engine::IronsightsComponent> IronsightsComponent;
    engine::Ref<engine::FPSPlayerComponent> FPSPlayerComponent;
    engine::Ref<engine::ClipPlayer> AnimationComponent;
    /// Turn rates the camera's clips write; 0 whenever no clip plays.
    float CameraYawAmt = 0.0f;
    float CameraPitchAmt = 0.0f;
    float CameraRollAmt = 0.0f;
    /// Bob angles (degrees), filled from the kit's bobbing each frame.
    engine::Vector3 bobAngles;
    float returnSpeed = 4.0f;
    bool landState = false;
    float landStartTime = 0.0f;
    float landElapsedTime = 0.0f;
    float landTime = 0.35f;
    float landAmt = 20.0f;
    float landValue = 0.0f;
    float gunDown = 0.0f;
    /// Camera offset to the player's right and up.
    float dampOriginX = 0.0f;
    float dampOriginY = 0.0f;
    engine::Vector3 tempLerpPos;
    engine::Vector3 dampVel;
    float camSmoothSpeed = 0.075f;
    float lerpSpeedAmt = 0.0f;
    engine::Ref<engine::Transform> playerObjTransform;
    engine::Ref<engine::Transform> mainCameraTransform;
    bool leanState = false;
    engine::Vector3 targetPos;
    float strafeRollAmt = 0.0f;

    void on_start() override;
    void on_late_update() override;

    static void reflect(engine::Registry<CameraKick>& r);

private:
    bool followed_ = false;  // tempLerpPos has been put at the player once
};
