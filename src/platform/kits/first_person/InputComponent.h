// The first-person player's input state, read by every piece of the shooter kit and by the
// weapons. It reads the engine's named buttons and axes once per frame, at the earliest moment
// of the frame (the first physics step, else the frame update), so that physics-step and frame
// readers see the same presses. A frame without a physics step keeps its presses for the next
// frame too, so that the physics-step readers (the fire-mode toggle, jumping) never miss one. The
// on-screen controls stay hidden until the screen is first touched. On a touch screen the
// virtual input kit's on-screen buttons and sticks set the same names, so nothing here knows which device was used.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"

namespace engine {

class InputComponent : public Behaviour {
public:
    // Scene data: the names read.
    std::string fireButton = "Fire1";
    std::string zoomButton = "Fire2";
    std::string reloadButton = "Reload";
    std::string fireModeButton = "FireMode";
    std::string fireModePadButton = "DPadFireMode";
    std::string jumpButton = "Jump";
    std::string sprintButton = "Sprint";
    std::string crouchButton = "Crouch";
    std::string nextWeaponButton = "NextWeapon";
    std::string previousWeaponButton = "PrevWeapon";
    std::string moveXAxis = "Horizontal";
    std::string moveYAxis = "Vertical";
    std::string lookXAxis = "Mouse X";
    std::string lookYAxis = "Mouse Y";
    std::string padLookXAxis = "RightAnalogHorizontal";
    std::string padLookYAxis = "RightAnalogVertical";
    /// Degrees per frame for a stick held over, against the mouse axes' units.
    float padLookSpeed = 3.0f;
    /// The on-screen controls (the virtual input kit's sticks and buttons), shown once the screen is touched.
    Ref<GameObject> touchControls;

    // The state of this frame.
    bool fireHold = false;
    bool firePress = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool reloadPress = false;
    /// The fire-mode button; xboxDpadUpPress is the same on a gamepad's d-pad.
    bool fireModePress = false;
    bool xboxDpadUpPress = false;
    bool jumpPress = false;
    bool jumpHold = false;
    bool sprintHold = false;
    bool crouchPress = false;
    bool selectNextPress = false;
    bool selectPreviousPress = false;
    float moveX = 0.0f, moveY = 0.0f;
    float lookX = 0.0f, lookY = 0.0f;

    /// Reads the devices for this frame (once; later calls in the same frame do nothing).
    void sample(bool in_physics_step = false);

    void on_create() override;
    void on_physics_step() override { sample(true); }
    void on_update() override { sample(); }

    static void reflect(Registry<InputComponent>& r);

private:
    Input* input_ = nullptr;
    Input::ButtonId fire_, zoom_, reload_, fire_mode_, fire_mode_pad_, jump_, sprint_, crouch_, next_, previous_;
    Input::AxisId move_x_, move_y_, look_x_, look_y_, pad_look_x_, pad_look_y_;
    int64_t sampled_frame_ = -1;
    bool stepped_ = true;  // a physics step has seen this frame's presses
    bool touched_ = false;
};

}  // namespace engine
