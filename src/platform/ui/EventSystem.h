// Routes presses on the screen to UI elements. Each frame, as soon as the
// input system has sampled the devices (so before the physics steps, when the
// input system was installed first; else before the frame updates), it reads
// the mouse's left button and every touch; tests can also press directly. A press goes to the top-most
// element under it (later canvases and later siblings lie on top) and from there to the nearest press target
// among it and its parents; a release over the same target is a click. A tap that starts and ends on the same
// link of a text reports that link.
//
// The game's back (Escape and the gamepad's Start, the named button "Start"): when it goes
// down, the event system clicks the back button of the topmost open panel — the last one drawn
// of the buttons marked `back` that a press at its centre would reach (a dialog's close or No
// button, a menu's Back) — and when no panel has one, it runs the newest back action of an
// active, enabled owner (the level controller's pause toggle).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Behaviour;
class Button;
class Canvas;
class Component;
class GameObject;
class Graphic;
class World;

class EventSystem final : public System {
public:
    static constexpr int mouse_pointer = -1;

    explicit EventSystem(World& world) : world_(world) {}

    /// Presses from the input system's mouse and touches (on by default).
    bool reads_input = true;
    /// How texts are measured when a tap is matched to a link.
    TextMetrics text_metrics;
    /// The named button that works as the game's back.
    std::string back_button = "Start";

    /// Goes back, as the back button does: clicks the topmost open panel's back button, else runs
    /// the newest back action. False when neither was there.
    bool go_back();
    /// The back button a press of back would click now, or nullptr.
    Button* open_back_button() const;
    /// `action` runs on back when no panel's back button takes it, while `owner` lives, is active
    /// and enabled; the newest such action runs alone.
    uint64_t add_back_action(Behaviour& owner, std::function<void()> action);
    void remove_back_action(uint64_t id);

    // Pointer events, in screen pixels from the bottom-left corner.
    void pointer_down(Vector2 position, int pointer_id = mouse_pointer);
    void pointer_move(Vector2 position, int pointer_id = mouse_pointer);
    void pointer_up(Vector2 position, int pointer_id = mouse_pointer);
    /// Takes back every press held on `object` (or below it): the targets hear a release, no click.
    void release_pointers_on(GameObject& object);
    /// Takes back a press without a click (a touch the system cancelled).
    void cancel_pointer(int pointer_id);

    /// The top-most element under a screen point that stops presses, or nullptr.
    GameObject* raycast(Vector2 position) const;
    bool is_pointer_over_ui(Vector2 position) const { return raycast(position) != nullptr; }
    /// A pointer is held down on some element.
    bool is_pointer_pressed(int pointer_id) const;

    void sample_input(World& world) override { route_input(world); }
    void before_update(World& world) override { route_input(world); }

    /// A UI panel that wants the pointer is open: an interactable button on a screen canvas that
    /// is not one of the play screen's HUD buttons (a pause, game-over or level-complete panel, a
    /// dialog, a menu). A window whose camera holds the mouse for looking round gives it back.
    bool wants_pointer() const;

    /// The enabled canvases on active objects, in the order presses are routed through them
    /// (sorting order, then the order they were enabled; later lies on top): the order to draw them.
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Called by canvases.
    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);
    // Called by buttons while they are enabled on active objects.
    void add_button(Button& button);
    void remove_button(Button& button);

private:
    struct Hit {
        GameObject* object = nullptr;
        Component* element = nullptr;  // the graphic or press target that was hit
    };
    struct Press {
        int pointer_id = 0;
        Ref<Component> target;   // the press target (a PointerTarget), may be empty
        Ref<Component> element;  // what was hit
        Vector2 press_position;
        Vector2 last_position;
        std::string link;  // the text link pressed, if any
        bool on_link = false;
    };

    Hit hit_test(Vector2 position) const;
    void hit_canvas(const Canvas& canvas, Vector2 position, Hit& hit) const;
    Component* target_of(GameObject* object) const;
    bool link_under(Component* element, Vector2 position, std::string& name) const;
    /// Turns this frame's mouse and touches into pointer events, once per frame.
    void route_input(World& world);
    Press* find_press(int pointer_id);
    void end_press(size_t index, Vector2 position, bool allow_click);

    struct BackAction {
        uint64_t id;
        Ref<Component> owner;
        std::function<void()> action;
    };

    World& world_;
    std::vector<BackAction> back_actions_;
    uint64_t next_back_action_ = 1;
    uint32_t back_id_ = UINT32_MAX;  // the back button's id in the input system, once looked up
    std::vector<Canvas*> canvases_;
    std::vector<Button*> buttons_;  // enabled, on active objects
    std::vector<Press> presses_;
    int64_t routed_frame_ = -1;
};

}  // namespace engine
