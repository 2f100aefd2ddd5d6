/*
 * Picks an action list by the current state, runs it and turns the state over afterwards, so the
 * actions still see the old value.
 */
#include "levels/ToggleCrouch.h"

void ToggleCrouch::on_enable() { crouchState = false; }

void ToggleCrouch::on_start() { crouchState = false; }

void ToggleCrouch::CrouchButton() {
    // From standing, the first press runs CrouchEvent and the second GetUpEvent.
    const engine::EventList& actions = crouchState ? GetUpEvent : CrouchEvent;
    if (actions.empty()) return;
    actions.invoke();
    crouchState = !crouchState;
}

void ToggleCrouch::reflect(engine::Registry<ToggleCrouch>& r) {
    r.field("GetUpEvent", &ToggleCrouch::GetUpEvent)
        .field("CrouchEvent", &ToggleCrouch::CrouchEvent)
        .field("crouchState", &ToggleCrouch::crouchState)
        .op("CrouchButton", &ToggleCrouch::CrouchButton);
}
