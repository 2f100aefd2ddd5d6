/*
 * Turns mouse, touch and back-button input into calls on UI components. Input is read at most once
 * per sampled frame and becomes pointer events; a press is resolved by walking the registered
 * canvases in drawing order, then climbing from the element hit to a handler. Held presses are
 * kept by pointer id, so drags and releases reach the original target wherever the pointer has
 * gone. Going back repeats the same walk and hit test to find the topmost reachable back button
 * before it turns to the registered actions.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// PointerTarget is not a base of Component, so this is a cross-cast at run time. A null component
// gives null, which lets callers pass the content of an empty Ref directly.
PointerTarget* as_target(Component* c) { return dynamic_cast<PointerTarget*>(c); }

// A disabled behaviour lets presses through. A graphic is judged by raycast_target alone, even if
// it is a press target too; other components stop a press only by being a PointerTarget.
bool takes_presses(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b && !b->enabled()) return false;
    if (auto* g = dynamic_cast<Graphic*>(&c)) return g->raycast_target;
    return as_target(&c) != nullptr;
}

}  // namespace

// --- canvases ---------------------------------------------------------------------------

void EventSystem::add_canvas(Canvas& canvas) {
    // A repeated add leaves the list and its order alone. Sorting happens only on insertion, so a
    // changed sorting_order shows in the list once a canvas is next added.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    canvases_.push_back(&canvas);
    // Drawing order: sorting order, then the order canvases appeared.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sorting_order < b->sorting_order; });
}

void EventSystem::remove_canvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void EventSystem::add_button(Button& button) {
    if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end()) buttons_.push_back(&button);
}

void EventSystem::remove_button(Button& button) { std::erase(buttons_, &button); }

bool EventSystem::wants_pointer() const {
    for (const Button* b : buttons_) {
        if (b->hud || !b->accepts_clicks()) continue;
        // Its own canvas, the nearest one up: a world-space panel takes no presses.
        for (const Transform* t = &b->transform(); t; t = t->parent())
            if (const Canvas* c = t->game_object().get<Canvas>()) {
                if (c->is_active_and_enabled() && c->is_screen_space()) return true;
                // Only the nearest canvas counts: a button on a disabled or world-space canvas is
                // not counted through a screen canvas further up.
                break;
            }
    }
    return false;
}

// --- hit testing --------------------------------------------------------------------------

void EventSystem::hit_canvas(const Canvas& canvas, Vector2 position, Hit& hit) const {
    // Later matches overwrite the hit and nothing clears it, so the last element in drawing order
    // wins, and a hit on a lower canvas survives when this canvas has none.
    const Vector2 screen = Screen::size_of(world_);
    const float scale = canvas.scale_for(screen);
    const Vector2 size = canvas.size_for(screen);
    // Depth first in sibling order: whatever is visited later is drawn later, on top. Each
    // element is laid out inside its parent's frame (canvas units) as the walk goes down.
    struct Visit {
        GameObject* object;
        UiFrame parent;
    };
    const UiFrame whole(Rect{0, 0, size.x, size.y});
    std::vector<Visit> stack{{&canvas.game_object(), whole}};
    while (!stack.empty()) {
        auto [o, parent] = stack.back();
        stack.pop_back();
        // Skips the whole subtree, because children are pushed only at the end of the loop body.
        if (!o->active_in_hierarchy()) continue;
        // An object without a RectTransform cannot be hit, but hands its parent's frame on to its
        // children.
        UiFrame own = parent;
        if (o == &canvas.game_object()) {
            own = whole;
        } else if (o->get<Canvas>()) {
            continue;  // a nested canvas is tested on its own
        } else if (const RectTransform* rt = o->get<RectTransform>()) {
            own = rt->frame_in(parent);
            const Rect r = own.drawn();
            // Frames are in canvas units and the pointer is in pixels: at scale 2, a rectangle at
            // (10, 20) sized 100 by 50 covers (20, 40) sized 200 by 100.
            const Rect on_screen{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
            if (on_screen.contains(position)) {
                // The first component that takes presses stands for the object, so component order
                // decides which element is reported.
                for (const auto& c : o->components())
                    if (takes_presses(*c)) {
                        hit = {o, c.get()};
                        break;
                    }
            }
        }
        // Children are visited even when the pointer is outside their parent, so an element that
        // sticks out of its parent can still be hit.
        const auto& kids = o->transform().children();
        // Pushed in reverse because the stack pops the last entry first: children A and B come out
        // as A, A's subtree, then B, which lets B override A.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({&(*it)->game_object(), own});
    }
}

EventSystem::Hit EventSystem::hit_test(Vector2 position) const {
    Hit hit;
    for (const Canvas* c : canvases_)
        if (c->is_active_and_enabled() && c->is_screen_space()) hit_canvas(*c, position, hit);
    return hit;
}

GameObject* EventSystem::raycast(Vector2 position) const { return hit_test(position).object; }

// The climb starts at the object itself and ignores raycast_target, so a press on a label inside a
// button finds the button. Disabled targets are passed over in favour of one further up.
Component* EventSystem::target_of(GameObject* object) const {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->game_object().components())
            if (as_target(c.get()) && c->is_enabled()) return c.get();
    return nullptr;
}

// The name is written only when a link is found; anything but a Text, including null, gives false.
bool EventSystem::link_under(Component* element, Vector2 position, std::string& name) const {
    const auto* text = dynamic_cast<const Text*>(element);
    if (!text) return false;
    const TextLink* link = text->link_at(position, text_metrics);
    if (!link) return false;
    name = link->name;
    return true;
}

// --- back ---------------------------------------------------------------------------------

Button* EventSystem::open_back_button() const {
    // Every back button on screen, in drawing order; the topmost one that a press would reach.
    struct Candidate {
        Button* button;
        Vector2 centre;  // on the screen
    };
    // The walk has to match hit_canvas in frames, skipped objects and child order. Otherwise the
    // list would not be in drawing order, or the centres would not agree with what hit_test sees.
    std::vector<Candidate> found;
    const Vector2 screen = Screen::size_of(world_);
    for (const Canvas* canvas : canvases_) {
        if (!canvas->is_active_and_enabled() || !canvas->is_screen_space()) continue;
        const float scale = canvas->scale_for(screen);
        const Vector2 size = canvas->size_for(screen);
        struct Visit {
            GameObject* object;
            UiFrame parent;
        };
        const UiFrame whole(Rect{0, 0, size.x, size.y});
        std::vector<Visit> stack{{&canvas->game_object(), whole}};
        while (!stack.empty()) {
            auto [o, parent] = stack.back();
            stack.pop_back();
            if (!o->active_in_hierarchy()) continue;
            UiFrame own = parent;
            if (o == &canvas->game_object()) {
                own = whole;
            } else if (o->get<Canvas>()) {
                continue;
            } else if (const RectTransform* rt = o->get<RectTransform>()) {
                own = rt->frame_in(parent);
                Button* b = o->get<Button>();
                // hit_test expects pixels, hence the scale: at scale 2, a button at (100, 40)
                // sized 60 by 20 has its centre at (130, 50), which becomes (260, 100).
                if (b && b->back && b->accepts_clicks()) found.push_back({b, own.drawn().center() * scale});
            }
            const auto& kids = o->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({&(*it)->game_object(), own});
        }
    }
    // Tried from the top down. A button whose centre is covered by a foreign element fails, since
    // the hit resolves to another target or none, while its own label still resolves to it.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (target_of(hit_test(it->centre).object) == it->button) return it->button;
    return nullptr;
}

bool EventSystem::go_back() {
    if (Button* b = open_back_button()) {
        b->click();
        return true;
    }
    std::erase_if(back_actions_, [](const BackAction& a) { return !a.owner; });
    // Newest first. An action whose owner is inactive or disabled is passed over but kept, so it
    // counts again once the owner is back.
    for (auto it = back_actions_.rbegin(); it != back_actions_.rend(); ++it) {
        const auto* owner = dynamic_cast<const Behaviour*>(it->owner.get());
        if (!owner || !owner->is_active_and_enabled()) continue;
        const std::function<void()> action = it->action;  // the action may add or remove actions
        action();
        return true;
    }
    return false;
}

uint64_t EventSystem::add_back_action(Behaviour& owner, std::function<void()> action) {
    // Ids count up from 1, so a caller can keep 0 to mean no action.
    const uint64_t id = next_back_action_++;
    back_actions_.push_back({id, Ref<Component>(&owner), std::move(action)});
    return id;
}

void EventSystem::remove_back_action(uint64_t id) {
    std::erase_if(back_actions_, [id](const BackAction& a) { return a.id == id; });
}

// --- pointers -----------------------------------------------------------------------------

EventSystem::Press* EventSystem::find_press(int pointer_id) {
    // The result points into the vector and is good only until a press is added or removed.
    for (Press& p : presses_)
        if (p.pointer_id == pointer_id) return &p;
    return nullptr;
}

bool EventSystem::is_pointer_pressed(int pointer_id) const {
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer_id == pointer_id; });
}

void EventSystem::pointer_down(Vector2 position, int pointer_id) {
    if (find_press(pointer_id)) cancel_pointer(pointer_id);  // its release was lost: take the old press back
    const Hit hit = hit_test(position);
    // A press on empty space is not recorded, so its later moves and release find nothing and do
    // nothing.
    if (!hit.object) return;
    Press p;
    p.pointer_id = pointer_id;
    p.element.reset(hit.element);
    // May be empty, as with a plain backdrop: the press is still held, but no handler hears of it.
    p.target.reset(target_of(hit.object));
    p.press_position = p.last_position = position;
    p.on_link = link_under(hit.element, position, p.link);
    // Stored before the handler runs, so the handler already sees the pointer as pressed. The call
    // below uses the local copy because the handler may change the vector.
    presses_.push_back(p);
    if (auto* t = as_target(p.target.get())) t->on_pointer_down({pointer_id, position, Vector2::zero(), position});
}

void EventSystem::pointer_move(Vector2 position, int pointer_id) {
    Press* p = find_press(pointer_id);
    if (!p || position == p->last_position) return;
    // The delta is taken before last_position moves on: from (10, 10) to (13, 14) it is (3, 4).
    const PointerEvent e{pointer_id, position, position - p->last_position, p->press_position};
    // Updated before on_drag, since a handler that starts or ends a press could invalidate this
    // pointer.
    p->last_position = position;
    if (auto* t = as_target(p->target.get())) t->on_drag(e);
}

void EventSystem::pointer_up(Vector2 position, int pointer_id) {
    for (size_t i = 0; i < presses_.size(); ++i)
        if (presses_[i].pointer_id == pointer_id) return end_press(i, position, true);
}

void EventSystem::cancel_pointer(int pointer_id) {
    // Ending at the last known position makes the delta of the final event zero.
    for (size_t i = 0; i < presses_.size(); ++i)
        if (presses_[i].pointer_id == pointer_id) return end_press(i, presses_[i].last_position, false);
}

void EventSystem::end_press(size_t index, Vector2 position, bool allow_click) {
    // Copied and erased before any handler is called, so handlers see the press as over and may
    // change the list freely.
    const Press p = presses_[index];
    presses_.erase(presses_.begin() + static_cast<long>(index));
    const PointerEvent e{p.pointer_id, position, position - p.last_position, p.press_position};
    PointerTarget* target = as_target(p.target.get());
    if (target) target->on_pointer_up(e);
    if (!allow_click) return;
    // Tested after on_pointer_up, so whatever that handler showed, hid or moved counts for the
    // click.
    const Hit hit = hit_test(position);
    // The Ref is checked again because on_pointer_up may have destroyed the component behind the
    // raw pointer.
    if (target && p.target && target_of(hit.object) == p.target.get()) target->on_pointer_click(e);
    std::string link;
    if (p.on_link && hit.element == p.element.get() && link_under(hit.element, position, link) && link == p.link)
        if (auto* text = dynamic_cast<Text*>(hit.element)) text->tap_link(link);
}

void EventSystem::release_pointers_on(GameObject& object) {
    // Runs backwards because end_press erases the entry, which would shift the ones after it.
    for (size_t i = presses_.size(); i-- > 0;) {
        Component* c = presses_[i].target.get();
        // A press without a target is located by the element it hit. With both gone, route_input
        // drops it.
        if (!c) c = presses_[i].element.get();
        if (!c) continue;
        const Transform& t = c->transform();
        if (&t == &object.transform() || t.is_child_of(object.transform()))
            end_press(i, presses_[i].last_position, false);
    }
}

void EventSystem::route_input(World& world) {
    // Presses whose elements are gone end quietly.
    std::erase_if(presses_, [](const Press& p) { return !p.element; });
    if (!reads_input) return;
    Input* input = world.system<Input>();
    if (!input) return;
    const int64_t frame = world.time().frame_count();
    // Both sample_input and before_update come here; the first call that finds this frame's input
    // sampled does the work.
    if (input->frame() != frame || routed_frame_ == frame) return;  // not sampled yet, or done
    routed_frame_ = frame;
    // Looked up once, on first use; a back_button name set after that is not picked up.
    if (back_id_ == UINT32_MAX) back_id_ = input->button_id(back_button).index;
    if (input->get_button_down(Input::ButtonId{back_id_})) go_back();
    // Down comes before up, so both in one frame make a whole click. The move in between sends no
    // drag when the position is unchanged.
    if (input->get_mouse_button_down(0)) pointer_down(input->mouse_position(), mouse_pointer);
    if (input->get_mouse_button(0)) pointer_move(input->mouse_position(), mouse_pointer);
    if (input->get_mouse_button_up(0)) pointer_up(input->mouse_position(), mouse_pointer);
    for (const Touch& t : input->touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                pointer_down(t.position, t.finger_id);
                break;
            case TouchPhase::Moved:
                pointer_move(t.position, t.finger_id);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                pointer_up(t.position, t.finger_id);
                break;
            case TouchPhase::Canceled:
                cancel_pointer(t.finger_id);
                break;
        }
    }
}

}  // namespace engine
