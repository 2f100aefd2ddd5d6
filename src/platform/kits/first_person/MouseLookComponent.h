// The first-person look, on the camera's parent: look input turns the player's body about the
// vertical axis and the camera's parent in yaw and pitch, smoothed, slower while aiming (the
// weapon's zoomSensitivity). Guns add view climb to recoilX / recoilY (degrees); the look works
// those off over the following frames (recoilSpeed per second), so the view climbs with a string
// of shots and stays where it climbed to. While the player is alive, a click into the view takes
// the mouse for looking round (PointerLock), so that turning never stops at the window's edge.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerLock.h"

namespace engine {

class FPSPlayerComponent;
class InputComponent;

class MouseLookComponent : public Behaviour {
public:
    // Scene data.
    Ref<GameObject> playerObj;
    /// Degrees per unit of look input.
    float sensitivityX = 2.0f;
    float sensitivityY = 2.0f;
    /// Seconds the view takes to catch up with the input (0: at once).
    float smoothTime = 0.03f;
    float minimumY = -80.0f;
    float maximumY = 85.0f;
    float recoilSpeed = 10.0f;

    // State.
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    /// The view's yaw and pitch in degrees (pitch up positive).
    float rotationX = 0.0f;
    float rotationY = 0.0f;

    void on_create() override;
    void on_enable() override;
    void on_update() override;
    void on_disable() override;

    static void reflect(Registry<MouseLookComponent>& r);

private:
    FPSPlayerComponent* player_ = nullptr;
    InputComponent* input_ = nullptr;
    PointerLock pointer_;
    float target_x_ = 0.0f, target_y_ = 0.0f;
    float velocity_x_ = 0.0f, velocity_y_ = 0.0f;
};

}  // namespace engine
