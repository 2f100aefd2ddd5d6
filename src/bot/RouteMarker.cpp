/*
 * Turns the action name stored with a route marker into the value the bot acts on, by searching
 * one constant table. The check at creation and kind() share that search, so a name logged as
 * unknown is exactly one that kind() reads as walk. A new action needs a table entry as well as
 * its enum value.
 */
#include "bot/RouteMarker.h"

#include <array>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace {

using Action = RouteMarker::Action;
constexpr std::array<std::pair<const char*, Action>, 17> action_names{{
    {"walk", Action::walk},
    {"run", Action::run},
    {"crouch", Action::crouch},
    {"stand", Action::stand},
    {"roll", Action::roll},
    {"jump", Action::jump},
    {"climb", Action::climb},
    {"pickup", Action::pickup},
    {"fight", Action::fight},
    {"sneak", Action::sneak},
    {"snap", Action::snap},
    {"first_person", Action::first_person},
    {"shoot", Action::shoot},
    {"third_person", Action::third_person},
    {"ride", Action::ride},
    {"wait", Action::wait},
    {"slate", Action::slate},
}};

const Action* find_action(const std::string& name) {
    // Each entry is taken by reference because the address of its action is returned; a copy would
    // leave that pointer dangling. The comparison is exact, so "Walk" finds nothing.
    for (const auto& entry : action_names)
        if (name == entry.first) return &entry.second;
    return nullptr;
}

}  // namespace

RouteMarker::Action RouteMarker::kind() const {
    const Action* a = find_action(action);
    return a ? *a : Action::walk;
}

void RouteMarker::on_create() {
    if (find_action(action)) return;
    engine::log_warning("RouteMarker on \"{}\": no action \"{}\"; the marker is walked to", game_object().name(),
                        action);
}

void RouteMarker::reflect(engine::Registry<RouteMarker>& r) {
    r.field("levelNo", &RouteMarker::levelNo)
        .field("step", &RouteMarker::step)
        .field("action", &RouteMarker::action)
        .field("radius", &RouteMarker::radius)
        .field("seconds", &RouteMarker::seconds);
}
