// The action records the controller kit reads every frame: which named button starts which
// action of the heroine, whether the action is switched on, and what it costs. The heroine's
// controller owns one ActionsController; its values are scene data.
#pragma once

#include <cstdint>

#include "platform/core/Reflect.h"

namespace engine {

/// The buttons of the actions. The kit polls the named button spelt like the value ("X" jumps).
enum class InputName : int32_t {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    RB = 4,
    LB = 5,
    RT = 6,
    LT = 7,
    LeftStickClick = 8,
    RightStickClick = 9,
    Start = 10,
    Back = 11,
    UnlockDoor = 12,
};

/// The named button of a value: "A", "RB", "LeftStickClick", ... ("" for a value out of range).
const char* input_button_name(InputName input);

/// What every action record has.
struct Actions {
    /// The action is switched on: its button does something.
    bool use = true;
    bool options = false;
};

struct Interact : Actions {
    InputName input = InputName::A;
    static void reflect(RecordRegistry<Interact>& r);
};

struct Attack : Actions {
    InputName input = InputName::RB;
    static void reflect(RecordRegistry<Attack>& r);
};

struct Defense : Actions {
    InputName input = InputName::LB;
    static void reflect(RecordRegistry<Defense>& r);
};

struct LockOn : Actions {
    InputName input = InputName::RightStickClick;
    static void reflect(RecordRegistry<LockOn>& r);
};

struct Jump : Actions {
    InputName input = InputName::X;
    /// She steers in the air.
    bool jumpAirControl = true;
    /// Metres per second forward at take-off while she moves.
    float jumpForward = 4.0f;
    /// Metres per second upward at take-off.
    float jumpForce = 4.0f;
    float staminaCost = 30.0f;
    /// Seconds after the jump before stamina recovers.
    float recoveryDelay = 1.0f;
    static void reflect(RecordRegistry<Jump>& r);
};

struct Roll : Actions {
    InputName input = InputName::B;
    float staminaCost = 25.0f;
    float recoveryDelay = 2.0f;
    static void reflect(RecordRegistry<Roll>& r);
};

struct Crouch : Actions {
    InputName input = InputName::Y;
    /// A press crouches and the next stands up; otherwise she crouches while the button is held.
    bool pressToCrouch = true;
    static void reflect(RecordRegistry<Crouch>& r);
};

struct Sprint : Actions {
    InputName input = InputName::LeftStickClick;
    /// Stamina per physics step of sprinting.
    float staminaCost = 0.5f;
    float recoveryDelay = 0.25f;
    static void reflect(RecordRegistry<Sprint>& r);
};

struct UnlockDoorAction : Actions {
    InputName input = InputName::UnlockDoor;
    static void reflect(RecordRegistry<UnlockDoorAction>& r);
};

/// One record of each action, in the order scene data lists them.
struct ActionsController {
    engine::Interact Interact;
    engine::Attack Attack;
    engine::Defense Defense;
    engine::LockOn LockOn;
    engine::Jump Jump;
    engine::Roll Roll;
    engine::Crouch Crouch;
    engine::Sprint Sprint;
    engine::UnlockDoorAction UnlockDoor;
    static void reflect(RecordRegistry<ActionsController>& r);
};

/// Names for InputName in scene data (the kit's registration calls it).
void reflect_action_enums();

}  // namespace engine
