// What a UI component implements to receive pointer presses: buttons, sliders,
// the on-screen joystick. The event system sends each press to the nearest
// target on the touched element or its parents.
#pragma once

#include "platform/math/Vector2.h"

namespace engine {

struct PointerEvent {
    /// -1 for the mouse, otherwise the finger's id.
    int pointer_id = -1;
    /// Screen pixels from the bottom-left corner.
    Vector2 position;
    /// Movement since the last event of this pointer.
    Vector2 delta;
    Vector2 press_position;
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void on_pointer_down(const PointerEvent&) {}
    /// The pressed pointer moved (sent to the target it was pressed on, wherever it is now).
    virtual void on_drag(const PointerEvent&) {}
    /// The pointer was released, or the press was taken back; sent to the target it was pressed on.
    virtual void on_pointer_up(const PointerEvent&) {}
    /// Released over the same target it was pressed on.
    virtual void on_pointer_click(const PointerEvent&) {}
};

}  // namespace engine
