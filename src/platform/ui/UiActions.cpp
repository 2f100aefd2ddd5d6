/*
 * Finds an object by name, then its component, and hands the press to that component, stopping at
 * the first step that fails. The checks ahead of the final call let the warning name the exact
 * cause, and they return before the press is passed on.
 */
#include "platform/ui/UiActions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine::ui {

bool click(World& world, std::string_view object_name) {
    GameObject* o = world.find(object_name);
    if (!o) {
        log_warning("ui click: no active object named \"{}\"", object_name);
        return false;
    }
    Button* b = o->get<Button>();
    if (!b) {
        log_warning("ui click: object \"{}\" has no Button", object_name);
        return false;
    }
    if (!b->accepts_clicks()) {
        log_warning("ui click: the button on \"{}\" is {}", object_name,
                    b->interactable ? "disabled" : "not interactable");
        return false;
    }
    // The button's own answer is passed on, and a false from here adds no warning.
    return b->click();
}

bool tap_link(World& world, std::string_view text_object_name, std::string_view link_name) {
    GameObject* o = world.find(text_object_name);
    if (!o) {
        log_warning("ui link tap: no active object named \"{}\"", text_object_name);
        return false;
    }
    Text* t = o->get<Text>();
    if (!t) {
        log_warning("ui link tap: object \"{}\" has no Text", text_object_name);
        return false;
    }
    if (!t->has_link(link_name)) {
        log_warning("ui link tap: the text of \"{}\" has no link \"{}\"", text_object_name, link_name);
        return false;
    }
    // The link is known to exist by now, so a false here means that the text is not active and
    // enabled.
    if (!t->tap_link(link_name)) {
        log_warning("ui link tap: the text of \"{}\" is disabled", text_object_name);
        return false;
    }
    return true;
}

}  // namespace engine::ui
