// What the player asks of the heroine in one frame, read from the named axes and buttons (the
// devices, or the virtual input kit's on-screen joystick, buttons and look pad, which set the same
// names). Button presses are kept until the kit's next physics step takes them, so a press is never
// lost in a frame without a step, nor seen twice in a frame with two.
#pragma once

#include "platform/input/Input.h"
#include "platform/kits/third_person/Actions.h"
#include "platform/math/Vector2.h"

namespace engine {

/// Which device the player used last: it picks the look axes.
enum class InputDevice { MouseKeyboard, Gamepad, Touch };

/// One action's button: held now, and pressed or released since the last physics step took it.
struct ActionButton {
    Input::ButtonId id;
    bool held = false;
    bool pressed = false;
    bool released = false;
};

class ThirdPersonInput {
public:
    /// Looks up the named axes and the actions' buttons (set-up only).
    void bind(Input& input, const ActionsController& actions);
    /// Samples this frame (from the frame update).
    void read(const Input& input);
    /// Clears the presses and releases a physics step has used.
    void consume();
    /// Forgets everything held and pressed (control taken away).
    void clear();

    /// The move request of the left stick or keys: each axis -1..1, within the unit circle.
    Vector2 move;
    /// The look axes of the device in use (mouse look is per frame and may pass 1), and the scroll.
    Vector2 look;
    float scroll = 0.0f;
    InputDevice device = InputDevice::MouseKeyboard;

    ActionButton interact, lock_on, jump, roll, crouch, sprint;
    /// +1 / -1 when the player asks for the next or previous lock-on target (X / Z keys, or the
    /// right stick pushed fully right or left), 0 otherwise; kept like a press.
    int change_target = 0;

private:
    void read_button(const Input& input, ActionButton& b);

    Input::AxisId horizontal_, vertical_, mouse_x_, mouse_y_, scroll_, pad_x_, pad_y_;
    bool pad_at_end_ = false;  // the right stick was at an end: it must leave it to count again
};

}  // namespace engine
