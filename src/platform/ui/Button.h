// A pressable UI button. A click (press and release over the button, or a
// click by name from a test or the headless runner) runs its scene-wired
// event list "onClick", then the listeners code added. A button that is not
// interactable, disabled or inactive ignores clicks.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Registry.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

class EventSystem;

class Button : public Behaviour, public PointerTarget {
public:
    bool interactable = true;
    /// The game's back (Escape, the gamepad's Start) clicks this button while it is the topmost
    /// one marked so that a press could reach: a dialog's close button, a menu's Back.
    bool back = false;
    /// A button of the play screen's HUD (pause, camera lock) that stays on screen while the
    /// mouse looks round: unlike a panel's or a menu's buttons, it does not take the mouse back
    /// from a camera that holds it (its key or pad button does its work meanwhile).
    bool hud = false;
    EventList on_click;

    /// Clicks the button; false (and nothing run) when it ignores clicks.
    bool click();
    bool accepts_clicks() const { return interactable && is_active_and_enabled(); }
    /// While `owner` lives (nullptr: as long as the button), `listener` runs on every click.
    uint64_t add_on_click(Component* owner, std::function<void()> listener) {
        return listeners_.add(owner, std::move(listener));
    }
    void remove_on_click(uint64_t id) { listeners_.remove(id); }
    /// True between a press on the button and its release.
    bool is_pressed() const { return pressed_ > 0; }

    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override;
    void on_pointer_click(const PointerEvent&) override { click(); }
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<Button>& r);

private:
    Listeners<> listeners_;
    int pressed_ = 0;  // pointers holding the button down
    EventSystem* events_ = nullptr;
};

}  // namespace engine
