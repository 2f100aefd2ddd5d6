// The swing of the level-6 opening: each frame pushes the body of `target` (the hanging figure,
// on a hinge) by force1 times the joystick's "Horizontal" axis, and by force1 once more while
// the swing button is held: the on-screen button's swingButtonDown / swingButtonUp, or, when
// swingButton names one, that named button (a key or a pad's button; an on-screen VirtualButton). When it starts it
// switches collisions between bodies of the default layer (0) off, for the rest of the run, so the rope and the
// figure's pieces swing through each other and through the default-layer scenery; bodies that must collide with the
// default layer (the falling stones, the slate's fragments) take another layer.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/math/Vector3.h"

namespace engine {
class PhysicsBody;
}

class TurnOffGravity : public engine::Behaviour {
public:
    /// Its physics body is pushed.
    engine::Ref<engine::Transform> target;
    engine::Vector3 force1;
    bool buttonPressed = false;
    /// A named button that works the swing button too; empty for none.
    std::string swingButton;

    void on_start() override;
    void on_update() override;

    /// The swing button, pressed and released.
    void swingButtonDown();
    void swingButtonUp();

    static void reflect(engine::Registry<TurnOffGravity>& r);

private:
    engine::Ref<engine::PhysicsBody> body_;
    engine::Input* input_ = nullptr;
    engine::Input::AxisId horizontal_;
    engine::Input::ButtonId swing_;
};
