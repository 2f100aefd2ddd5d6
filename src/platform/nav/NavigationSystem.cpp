#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshStatic.h"
#include "platform/nav/NavSceneGeometry.h"

namespace engine {
namespace {

// A transform this far (squared, m^2) from where the crowd last put it was moved by someone else.
constexpr float kMovedSquared = 1e-6f;
// Below this speed (m/s) an agent keeps its heading: turning to face a creep looks like a twitch.
constexpr float kTurnSpeed = 0.1f;
// A cut is made again once the obstacle has changed size by this much (m).
constexpr float kRecarveSize = 0.01f;
// A stand-in that walkers have pushed further than this (m) is put back.
constexpr float kStandInSlack = 0.01f;

// Exact comparison is enough, since applied_ is a plain copy of earlier wanted parameters. A
// parameter missing from this list would not reach the crowd when it alone changes.
bool same(const NavAgentParams& a, const NavAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.max_speed == b.max_speed &&
           a.max_acceleration == b.max_acceleration && a.stopping_distance == b.stopping_distance &&
           a.avoid_others == b.avoid_others;
}

float horizontal_distance_squared(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

template <class T>
void erase_one(std::vector<T*>& list, T* item) {
    // Keeps the order of the rest, and does nothing when the item is absent, so removing twice is
    // allowed.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

NavigationSystem::NavigationSystem(World& world, std::filesystem::path cache_dir, NavigationSettings settings)
    : world_(world), cache_dir_(std::move(cache_dir)), settings_(settings) {}

// Defined here because the header only forward-declares NavCrowd and NavMesh, and unique_ptr needs
// the full types to delete them.
NavigationSystem::~NavigationSystem() = default;

// --- the mesh ------------------------------------------------------------------------------

void NavigationSystem::clear() {
    // The ids go without being removed one by one, as the whole crowd and mesh are dropped below.
    // Left standing, they would be used against the next crowd, where they mean nothing.
    for (NavMeshAgent* a : agents_) a->id_ = {};
    for (NavMeshObstacle* o : obstacles_) {
        o->cut_ = 0;
        o->stand_in_ = {};
    }
    // The crowd was made on a reference to the mesh, so it must go first.
    crowd_.reset();
    mesh_.reset();
}

bool NavigationSystem::rebuild() {
    // Done before anything can fail, so a failed build leaves no mesh rather than the one of the
    // previous scene.
    clear();
    build_error_.clear();
    const NavMeshInput input = collect_nav_geometry(world_, settings_.mesh);
    if (input.triangle_count() == 0) {
        build_error_ = "no enabled collider is marked NavMeshStatic";
        log_info("navigation: scene \"{}\" has no navigation mesh ({}); its agents stay off the mesh",
                 world_.scene_name(), build_error_);
        return false;
    }
    std::string error;
    mesh_ = cache_dir_.empty() ? NavMesh::build(input, &error) : NavMesh::build_cached(input, cache_dir_, &error);
    if (!mesh_) {
        build_error_ = error.empty() ? "the build failed" : error;
        log_error(
            "navigation: scene \"{}\": the navigation mesh could not be built ({}); its agents stay off "
            "the mesh",
            world_.scene_name(), build_error_);
        return false;
    }
    crowd_ = std::make_unique<NavCrowd>(*mesh_, settings_.max_agents, settings_.max_agent_radius);
    // Cuts first, so that agents standing where an obstacle stands are placed beside it.
    for (NavMeshObstacle* o : obstacles_) place_obstacle(*o);
    // Agents the crowd has no room for keep an empty id and are passed over each frame.
    for (NavMeshAgent* a : agents_) place_agent(*a);
    return true;
}

void NavigationSystem::scene_unloaded(World&) { clear(); }

void NavigationSystem::scene_loaded(World&) { rebuild(); }

// --- agents --------------------------------------------------------------------------------

void NavigationSystem::add_agent(NavMeshAgent& agent) {
    // A second entry would have the agent synced and written back twice per frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    // Without a crowd the agent is only listed; rebuild() places it later.
    if (crowd_) place_agent(agent);
}

void NavigationSystem::remove_agent(NavMeshAgent& agent) {
    erase_one(agents_, &agent);
    if (crowd_ && agent.id_) crowd_->remove_agent(agent.id_);
    agent.id_ = {};
}

void NavigationSystem::place_agent(NavMeshAgent& agent) {
    Transform& t = agent.transform();
    agent.applied_ = agent.wanted_params();
    agent.id_ = crowd_->add_agent(t.position(), agent.applied_);
    // Set before the early returns, so that an agent left off the mesh is not taken for a moved
    // one on the next step.
    agent.last_written_ = t.position();
    if (!agent.id_) return;  // the crowd is full (logged)
    // The crowd's agent is new and knows nothing of an earlier stop, so the component's flag is
    // applied again.
    if (agent.stopped_) crowd_->stop(agent.id_);
    if (!crowd_->is_on_mesh(agent.id_)) {
        log_warning(
            "object \"{}\": NavMeshAgent at {} is not near the navigation mesh; it stays off the mesh "
            "until warped onto it",
            agent.game_object().name(), to_string(t.position()));
        return;
    }
    if (agent.update_position) {
        t.set_position(crowd_->position(agent.id_));
        // Read back from the transform rather than copied from the crowd, so that rounding in
        // set_position is not later mistaken for a move by someone else.
        agent.last_written_ = t.position();
    }
}

void NavigationSystem::sync_agent_before_step(NavMeshAgent& agent) {
    const NavAgentParams wanted = agent.wanted_params();
    if (!same(wanted, agent.applied_)) {
        crowd_->set_params(agent.id_, wanted);
        agent.applied_ = wanted;
    }
    // With update_position off, the object and its agent may drift apart on purpose, so the
    // difference must not cause a warp.
    if (!agent.update_position) return;
    const Vector3 at = agent.transform().position();
    // The limit is 1 mm: an object moved by 0.5 m gives 0.25 and takes its agent along, while 0.5
    // mm gives 2.5e-7 and is ignored.
    if ((at - agent.last_written_).sqr_magnitude() > kMovedSquared) {
        crowd_->warp(agent.id_, at);
        agent.last_written_ = at;
    }
}

void NavigationSystem::write_back(NavMeshAgent& agent, float dt) {
    // An agent off the mesh leaves its object where it is, free to be moved by other code.
    if (!crowd_->is_on_mesh(agent.id_)) return;
    Transform& t = agent.transform();
    if (agent.update_position) {
        t.set_position(crowd_->position(agent.id_));
        agent.last_written_ = t.position();
    }
    // The turn per step is angular_speed * dt, so a paused frame with dt = 0 has none to make. The
    // vertical part of the velocity is dropped so that the object does not tilt on slopes.
    if (agent.update_rotation && dt > 0) {
        const Vector3 v = crowd_->velocity(agent.id_);
        const Vector3 across{v.x, 0, v.z};
        if (across.sqr_magnitude() > kTurnSpeed * kTurnSpeed)
            t.set_rotation(
                Quaternion::rotate_towards(t.rotation(), Quaternion::look_rotation(across), agent.angular_speed * dt));
    }
}

// --- obstacles -----------------------------------------------------------------------------

void NavigationSystem::add_obstacle(NavMeshObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
    obstacles_.push_back(&obstacle);
    // Testing the mesh covers the crowd too, which place_obstacle also needs: the two are made and
    // dropped together.
    if (mesh_) place_obstacle(obstacle);
}

void NavigationSystem::remove_obstacle(NavMeshObstacle& obstacle) {
    erase_one(obstacles_, &obstacle);
    lift_obstacle(obstacle);
}

void NavigationSystem::place_obstacle(NavMeshObstacle& o) {
    const NavMeshObstacle::Footprint fp = o.footprint();
    o.placed_ = fp;
    o.carved_as_ = o.carving;
    const Vector3 base{fp.center.x, fp.center.y - fp.half_extents.y, fp.center.z};
    if (o.carving) {
        o.cut_ = o.shape == NavMeshObstacleShape::Capsule
                     ? mesh_->add_cylinder_obstacle(base, fp.half_extents.x, fp.half_extents.y * 2.0f)
                     : mesh_->add_box_obstacle(fp.center, fp.half_extents, fp.yaw_degrees);
        return;
    }
    NavAgentParams p;
    p.radius = o.shape == NavMeshObstacleShape::Capsule
                   ? fp.half_extents.x
                   : std::sqrt(fp.half_extents.x * fp.half_extents.x + fp.half_extents.z * fp.half_extents.z);
    // Keeps a shape of zero size from giving the crowd an agent without radius or height.
    p.radius = std::max(p.radius, 0.01f);
    p.height = std::max(fp.half_extents.y * 2.0f, 0.01f);
    p.max_speed = 0;
    p.max_acceleration = 0;
    p.avoid_others = false;
    o.stand_in_ = crowd_->add_agent(base, p);
    if (o.stand_in_) {
        crowd_->stop(o.stand_in_);
        // The crowd's own position is kept, not base: the two may differ, and before_update()
        // measures pushes from here.
        o.stand_in_at_ = crowd_->position(o.stand_in_);
    }
}

void NavigationSystem::lift_obstacle(NavMeshObstacle& o) {
    if (o.cut_ && mesh_) mesh_->remove_obstacle(o.cut_);
    if (o.stand_in_ && crowd_) crowd_->remove_agent(o.stand_in_);
    o.cut_ = 0;
    o.stand_in_ = {};
}

void NavigationSystem::follow_obstacles() {
    for (NavMeshObstacle* o : obstacles_) {
        const NavMeshObstacle::Footprint now = o->footprint();
        // A reference into the obstacle, so placing it again changes these values: finish
        // comparing before that.
        const NavMeshObstacle::Footprint& was = o->placed_;
        const bool resized = (now.half_extents - was.half_extents).sqr_magnitude() > kRecarveSize * kRecarveSize;
        if (o->carving != o->carved_as_ || resized) {
            lift_obstacle(*o);
            place_obstacle(*o);
        } else if (o->carved_as_) {
            // Without the clamp, a negative threshold would turn positive when squared: -0.5 would
            // act as 0.5.
            const float threshold = std::max(o->carving_move_threshold, 0.0f);
            // Measured from the last cut, not the last frame, so slow pushing adds up: at 0.04 m
            // per frame and a threshold of 0.1, the third frame (0.12) cuts again.
            const bool moved = (now.center - was.center).sqr_magnitude() > threshold * threshold;
            // A box that turns on the spot moves its corners: the same threshold holds for them.
            const float corner =
                std::sqrt(now.half_extents.x * now.half_extents.x + now.half_extents.z * now.half_extents.z);
            // Angle in radians times corner distance is the arc the corner travels. With the
            // corner 1 m out and a threshold of 0.1, 5 degrees (0.087 m) keeps the cut and 6
            // degrees (0.105 m) renews it.
            const bool turned =
                o->shape == NavMeshObstacleShape::Box &&
                std::fabs(mathf::delta_angle(was.yaw_degrees, now.yaw_degrees)) * mathf::deg2rad * corner > threshold;
            if (moved || turned) {
                lift_obstacle(*o);
                place_obstacle(*o);
            }
        } else if (o->stand_in_ && (now.center - was.center).sqr_magnitude() > kMovedSquared) {
            o->placed_ = now;
            crowd_->warp(o->stand_in_, {now.center.x, now.center.y - now.half_extents.y, now.center.z});
            o->stand_in_at_ = crowd_->position(o->stand_in_);
        }
    }
}

// --- the frame -----------------------------------------------------------------------------

void NavigationSystem::before_update(World& world) {
    if (!crowd_) return;
    const float dt = world.time().delta_time();
    follow_obstacles();
    for (NavMeshAgent* a : agents_)
        if (a->id_) sync_agent_before_step(*a);
    // Comes after the syncs, so that warps and new parameters count in this step, and before the
    // write-back, which reads its results.
    crowd_->update(dt);
    for (NavMeshAgent* a : agents_)
        if (a->id_) write_back(*a, dt);
    // Walkers shove the stand-ins as they shove each other; an obstacle does not give way.
    for (NavMeshObstacle* o : obstacles_)
        if (o->stand_in_ && horizontal_distance_squared(crowd_->position(o->stand_in_), o->stand_in_at_) >
                                kStandInSlack * kStandInSlack)
            crowd_->warp(o->stand_in_, o->stand_in_at_);
}

// --- module --------------------------------------------------------------------------------

void register_nav_types() {
    reflect_enum<NavMeshObstacleShape>(
        {{"Box", NavMeshObstacleShape::Box}, {"Capsule", NavMeshObstacleShape::Capsule}});
    component_type<NavMeshAgent>();
    component_type<NavMeshObstacle>();
    component_type<NavMeshStatic>();
}

NavigationSystem& install_navigation(World& world, const std::filesystem::path& cache_dir,
                                     const NavigationSettings& settings) {
    // The first installation wins: the cache folder and settings of a later call are ignored.
    if (NavigationSystem* existing = world.system<NavigationSystem>()) return *existing;
    return world.add_system<NavigationSystem>(world, cache_dir, settings);
}

}  // namespace engine
