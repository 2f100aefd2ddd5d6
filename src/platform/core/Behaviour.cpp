/*
 * Passes a component's enabled flag, routines and delayed calls on to the owning World, which
 * keeps the tasks and the pending calls. Everything goes through the owner pointer, so these
 * methods need a component that is already attached to an object.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::reflect(Registry<Behaviour>&) {}

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is set first, so code run by this notification already reads the new state.
    world().on_behaviour_enabled_changed(*this);
}

bool Behaviour::is_active_and_enabled() const { return enabled_ && game_object().active_in_hierarchy(); }

RoutineHandle Behaviour::start_routine(std::string_view name, Routine routine) {
    // Only the object's activity is tested, not enabled_: a disabled behaviour on an active object
    // can still start a routine.
    if (!game_object().active_in_hierarchy()) {
        log_error("{}: routine \"{}\" was not started: the object is inactive", log_place(), name);
        return {};
    }
    RoutineTask* task = world().start_routine_task(*this, name, std::move(routine));
    return task ? RoutineHandle{task->id} : RoutineHandle{};
}

void Behaviour::stop_routines(std::string_view name) { world().stop_routines_of(*this, name, false); }
void Behaviour::stop_routine(RoutineHandle handle) { world().stop_routine(handle.id); }
// Routines started without a name carry an empty one, so the flag, not the empty name, tells this
// call from stop_routines("").
void Behaviour::stop_all_routines() { world().stop_routines_of(*this, {}, true); }
int Behaviour::running_routines(std::string_view name) const { return world().count_routines(*this, name); }

void Behaviour::invoke(std::string_view op_name, float delay_seconds) {
    world().add_invoke(*this, op_name, delay_seconds, -1.0f);
}

void Behaviour::invoke_repeating(std::string_view op_name, float delay_seconds, float interval_seconds) {
    world().add_invoke(*this, op_name, delay_seconds, interval_seconds);
}

void Behaviour::cancel_invokes() { world().cancel_invokes_of(*this, {}); }
void Behaviour::cancel_invokes(std::string_view op_name) { world().cancel_invokes_of(*this, op_name); }
bool Behaviour::is_invoking(std::string_view op_name) const { return world().has_invokes(*this, op_name); }

}  // namespace engine
