// A crouch / get-up toggle button: each press runs the scene's crouch action list while she
// stands and the get-up list while she crouches, and turns the state over; a press whose list is
// empty changes nothing. Enabling the button puts it back to standing.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

class ToggleCrouch : public engine::Behaviour {
public:
    engine::EventList GetUpEvent;
    engine::EventList CrouchEvent;
    /// Crouching.
    bool crouchState = false;

    void on_enable() override;
    void on_start() override;

    /// The crouch button.
    void CrouchButton();

    static void reflect(engine::Registry<ToggleCrouch>& r);
};
