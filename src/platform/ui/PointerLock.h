// The mouse held for looking round, as a mouse-look camera takes it and gives it back (the
// third-person camera, the first-person look): while the player plays, a click into the view
// (not on the UI, and not a touch) asks the window to hold the mouse (Input::set_cursor_locked);
// the game's back button (Escape), or the end of play, hands it back until the next click. The
// window itself lets go meanwhile while anything else wants the pointer (a panel with buttons,
// an ad, the debug view, another window). Headless it is only the input system's flag.
#pragma once

#include "platform/input/Input.h"

namespace engine {

class EventSystem;
class World;

class PointerLock {
public:
    /// Finds the world's input and event systems (at the owner's set-up).
    void bind(World& world);
    /// Once a frame: `playing` says whether the player looks round now.
    void update(bool playing);
    /// Hands the mouse back (the owner is switched off).
    void release();

private:
    Input* input_ = nullptr;
    EventSystem* events_ = nullptr;
    Input::ButtonId back_;
};

}  // namespace engine
