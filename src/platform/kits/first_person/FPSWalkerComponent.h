// The first-person player's body: walking, sprinting, crouching and jumping on the engine's
// character mover, each physics step, from the kit's input component. It reports its state in
// the fields below, which the weapons (raising and lowering, spread, kick), the camera kick
// (lean, landing dip) and the NPC soldiers (capsule, lean) read.
//
// The player object's position is the capsule's centre. Crouching shrinks the capsule from the
// top and keeps its feet where they were; standing up is refused while something is above.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class CharacterMover;
class Collider;
class FPSPlayerComponent;
class InputComponent;

class FPSWalkerComponent : public Behaviour {
public:
    // Scene data.
    float walkSpeed = 4.0f;
    float sprintSpeed = 7.0f;
    float crouchSpeed = 2.0f;
    /// Speed factor while aiming down the sights.
    float zoomSpeedFactor = 0.6f;
    /// Upward speed of a jump, metres per second.
    float jumpSpeed = 4.5f;
    float gravity = 15.0f;
    float standingHeight = 1.8f;
    float crouchingHeight = 1.1f;
    /// Eye height above the capsule's centre, standing (also the rest value of midPos).
    float standingCamHeight = 0.7f;
    /// Seconds a sprint takes to wind down when the player aims or stops sprinting.
    float cancelSprintTime = 0.25f;
    /// The scene object that marks the leaning head, and its collider (the soldiers' sight tests).
    Ref<GameObject> leanObj;
    Ref<Collider> leanCol;

    // State, read by the weapons, the camera kick and the soldiers.
    float inputX = 0.0f;
    float inputY = 0.0f;
    bool crouched = false;
    bool prone = false;
    bool proneRisen = false;
    /// The head is under water (there is no water in the first-person stretches yet).
    bool holdingBreath = false;
    bool lowerGunForSwim = false;
    bool lowerGunForClimb = false;
    bool hideWeapon = false;
    /// Sprinting forward while moving; pending shell ejections stop.
    bool canRun = false;
    bool sprintActive = false;
    bool cancelSprint = false;
    bool moving = false;
    bool grounded = false;
    bool jumping = false;
    /// Metres fallen since the highest point of the current fall (0 on the ground).
    float fallingDistance = 0.0f;
    /// Current eye height above the capsule's centre.
    float midPos = 0.7f;
    /// 0 standing, 0.5 crouched: lengthens melee casts.
    float playerHeightMod = 0.0f;
    /// Sideways lean offset (metres) and signed lean amount.
    float leanPos = 0.0f;
    float leanAmt = 0.0f;
    /// The player's normal parent (the first-person rig), taken before the first frame.
    Ref<GameObject> mainObj;
    Ref<CharacterMover> capsule;

    void on_create() override;
    void on_start() override;
    void on_physics_step() override;

    static void reflect(Registry<FPSWalkerComponent>& r);

private:
    void Crouch(bool down);

    InputComponent* input_ = nullptr;
    FPSPlayerComponent* player_ = nullptr;
    float vertical_speed_ = 0.0f;
    float fall_top_ = 0.0f;
    float cancel_until_ = -1.0f;
    bool was_sprinting_ = false;
};

}  // namespace engine
