/*
 * Connects a game object to its agent in the navigation crowd. The lifecycle hooks enter and
 * remove the agent through NavigationSystem; the moves and readings go to the crowd under the
 * handle id_. Moves and readings that need the mesh test on_mesh() first and fall back to idle
 * values, while warp and the setters need just a crowd. The public fields hold the wanted
 * settings, and applied_ remembers what the crowd was last given.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"

namespace engine {
namespace {

// One line per run (and per test world) is enough to say what is missing; a scene full of
// guards would otherwise repeat it for each.
bool warned_no_system = false;
// Initialised at program start for its side effect: the registered reset clears the flag, so the
// next run can warn again.
const bool statics_registered = register_statics_reset("NavMeshAgent", [] { warned_no_system = false; });

void warn_no_system(const GameObject& o) {
    if (warned_no_system) return;
    warned_no_system = true;
    log_warning(
        "object \"{}\": NavMeshAgent without a navigation system; it stays off the mesh and never "
        "moves (call install_navigation)",
        o.name());
}

}  // namespace

// The strings are the registered names and are independent of the members, so renaming a member
// does not change them.
void NavMeshAgent::reflect(Registry<NavMeshAgent>& r) {
    r.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angular_speed)
        .field("stoppingDistance", &NavMeshAgent::stopping_distance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("updateRotation", &NavMeshAgent::update_rotation)
        .field("updatePosition", &NavMeshAgent::update_position)
        .field("autoBraking", &NavMeshAgent::auto_braking)
        .op("SetDestination", &NavMeshAgent::set_destination)
        .op("Warp", &NavMeshAgent::warp)
        .op("ResetPath", &NavMeshAgent::reset_path)
        .op("Stop", &NavMeshAgent::stop)
        .op("Resume", &NavMeshAgent::resume);
}

// The system is looked up here and the hooks below reuse the pointer; without a system they do
// nothing.
void NavMeshAgent::on_create() {
    system_ = world().system<NavigationSystem>();
    if (!system_) warn_no_system(game_object());
}

void NavMeshAgent::on_enable() {
    if (system_) system_->add_agent(*this);
}

void NavMeshAgent::on_disable() {
    if (system_) system_->remove_agent(*this);
}

void NavMeshAgent::on_destroy() {
    if (system_) system_->remove_agent(*this);
}

// Null unless the agent has both a handle and a system. A non-null crowd does not mean the agent
// is on the mesh; on_mesh() asks that separately.
NavCrowd* NavMeshAgent::crowd() const { return id_ && system_ ? system_->crowd() : nullptr; }

bool NavMeshAgent::on_mesh() const {
    const NavCrowd* c = crowd();
    return c && c->is_on_mesh(id_);
}

// Clamps the fields without changing them: a speed of -1 stays in the field but reaches the crowd
// as 0. Radius and height keep a minimum of 0.01 so the agent has a body. angular_speed is not
// among the crowd's parameters.
NavAgentParams NavMeshAgent::wanted_params() const {
    NavAgentParams p;
    p.radius = std::max(radius, 0.01f);
    p.height = std::max(height, 0.01f);
    p.max_speed = std::max(speed, 0.0f);
    p.max_acceleration = std::max(acceleration, 0.0f);
    p.stopping_distance = std::max(stopping_distance, 0.0f);
    return p;
}

// --- moves ---------------------------------------------------------------------------------

bool NavMeshAgent::set_destination(const Vector3& target) {
    if (!on_mesh()) return false;
    if (!crowd()->set_destination(id_, target)) return false;
    // Stored only once the crowd has accepted it, and unsnapped, so destination() returns exactly
    // the point the caller gave.
    requested_ = target;
    return true;
}

Vector3 NavMeshAgent::destination() const {
    const NavCrowd* c = crowd();
    return c && c->destination(id_) ? requested_ : next_position();
}

void NavMeshAgent::reset_path() {
    if (on_mesh()) crowd()->reset_path(id_);
}

// Tests for a crowd and not for on_mesh(), since this is the way onto the mesh for an agent that
// is off it.
bool NavMeshAgent::warp(const Vector3& position) {
    NavCrowd* c = crowd();
    if (!c || !c->warp(id_, position)) return false;
    if (update_position) {
        // Read back from the crowd because the agent lands on the nearest mesh point, not on the
        // one asked for. last_written_ must change together with the transform to stay true.
        last_written_ = c->position(id_);
        transform().set_position(last_written_);
    }
    return true;
}

void NavMeshAgent::set_is_stopped(bool stopped) {
    // Kept even without a crowd, so the wish is not lost while the agent is out of it.
    stopped_ = stopped;
    if (NavCrowd* c = crowd()) {
        if (stopped)
            c->stop(id_);
        else
            c->resume(id_);
    }
}

Vector3 NavMeshAgent::velocity() const { return on_mesh() ? crowd()->velocity(id_) : Vector3::zero(); }

void NavMeshAgent::set_velocity(const Vector3& v) {
    if (on_mesh()) crowd()->set_velocity(id_, v);
}

Vector3 NavMeshAgent::desired_velocity() const { return on_mesh() ? crowd()->desired_velocity(id_) : Vector3::zero(); }

// --- readings ------------------------------------------------------------------------------

bool NavMeshAgent::is_on_nav_mesh() const { return on_mesh(); }

float NavMeshAgent::remaining_distance() const { return on_mesh() ? crowd()->remaining_distance(id_) : 0.0f; }

// Excludes a pending search, so has_path() and path_pending() are never true together.
bool NavMeshAgent::has_path() const { return on_mesh() && crowd()->destination(id_) && !crowd()->path_pending(id_); }

bool NavMeshAgent::path_pending() const { return on_mesh() && crowd()->path_pending(id_); }

bool NavMeshAgent::path_partial() const { return on_mesh() && crowd()->path_partial(id_); }

bool NavMeshAgent::has_arrived() const { return on_mesh() && crowd()->has_arrived(id_); }

// Asks for a crowd, not for the mesh: an agent in the crowd but off the mesh still reports the
// crowd's position, and one in no crowd reports its transform's.
Vector3 NavMeshAgent::next_position() const {
    const NavCrowd* c = crowd();
    return c ? c->position(id_) : transform().position();
}

// --- settings ------------------------------------------------------------------------------

void NavMeshAgent::set_speed(float metres_per_second) {
    speed = metres_per_second;
    if (NavCrowd* c = crowd()) {
        // Only the speed is marked as applied. A radius written directly to its field still
        // differs from applied_, so it is not mistaken for one the crowd already has.
        applied_.max_speed = wanted_params().max_speed;
        c->set_max_speed(id_, applied_.max_speed);
    }
}

void NavMeshAgent::set_acceleration(float metres_per_second_squared) {
    acceleration = metres_per_second_squared;
    // Sends the whole set, so other fields written directly since the last update go along. The
    // assignment inside the call keeps applied_ equal to what was sent; the setters below do the
    // same.
    if (NavCrowd* c = crowd()) c->set_params(id_, applied_ = wanted_params());
}

void NavMeshAgent::set_stopping_distance(float metres) {
    stopping_distance = metres;
    if (NavCrowd* c = crowd()) c->set_params(id_, applied_ = wanted_params());
}

void NavMeshAgent::set_radius(float metres) {
    radius = metres;
    if (NavCrowd* c = crowd()) c->set_params(id_, applied_ = wanted_params());
}

void NavMeshAgent::set_height(float metres) {
    height = metres;
    if (NavCrowd* c = crowd()) c->set_params(id_, applied_ = wanted_params());
}

}  // namespace engine
