// The agents that walk on a NavMesh: soldiers and guards with a destination, a speed, local
// avoidance of each other, and the readings that the AI steers by (remaining distance,
// desired velocity, arrival). Wraps DetourCrowd; one crowd per level, stepped by update().
//
// Handles are generation-checked: once an agent is removed its handle reads as gone and every
// call on it is a harmless no-op returning the default. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/math/Vector3.h"

namespace engine {

class NavMesh;

struct NavAgentParams {
    float radius = 0.5f;             ///< m; walls are kept the build's agent_radius away by the mesh
    float height = 2.0f;             ///< m
    float max_speed = 3.5f;          ///< m/s
    float max_acceleration = 8.0f;   ///< m/s^2; also its braking
    float stopping_distance = 0.0f;  ///< m short of the destination where it brakes to a stop
    bool avoid_others = true;        ///< steer round other agents
};

struct NavAgentId {
    int32_t slot = -1;
    uint32_t generation = 0;

    explicit operator bool() const { return slot >= 0; }
    friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

class NavCrowd {
public:
    /// `max_agent_radius` sizes the neighbour search; agents may be smaller, not larger.
    explicit NavCrowd(NavMesh& mesh, int max_agents = 128, float max_agent_radius = 1.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Places an agent on the mesh point nearest to `position`. An agent too far from the mesh is
    /// still added but stands still, off the mesh (is_on_mesh() false) until warped onto it.
    /// Returns an empty handle (logged) when the crowd is full.
    NavAgentId add_agent(const Vector3& position, const NavAgentParams& params = {});
    void remove_agent(NavAgentId id);
    bool contains(NavAgentId id) const;
    int agent_count() const;

    const NavAgentParams& params(NavAgentId id) const;
    void set_params(NavAgentId id, const NavAgentParams& params);
    /// The setting the AI changes most: walk, run, stand.
    void set_max_speed(NavAgentId id, float speed);

    /// Sends the agent to the mesh point nearest `target`; the path is searched at once (a new goal
    /// in the same mesh polygon as the last only moves the path's end, so chasing a moving target
    /// every step is cheap). False, and the agent is left idle (no destination, no path), when
    /// the target is off the mesh or the agent is.
    bool set_destination(NavAgentId id, const Vector3& target);
    /// The point on the mesh it is heading for; empty when idle.
    std::optional<Vector3> destination(NavAgentId id) const;
    /// Forgets the destination; the agent brakes and stays idle.
    void reset_path(NavAgentId id);

    /// Brakes to a standstill but keeps the destination and the path, so resume() goes on at
    /// once without a new path search.
    void stop(NavAgentId id);
    void resume(NavAgentId id);
    bool is_stopped(NavAgentId id) const;

    Vector3 position(NavAgentId id) const;
    /// The velocity it moved with in the last update.
    Vector3 velocity(NavAgentId id) const;
    /// Moves the agent with `velocity` in the next update instead of its own steering (root
    /// motion drives it); its path, desired velocity and remaining distance carry on as usual.
    void set_velocity(NavAgentId id, const Vector3& velocity);
    /// Where its path wants it to go and how fast (before avoidance and acceleration).
    Vector3 desired_velocity(NavAgentId id) const;

    /// Metres left along the path's corners to the destination; 0 when idle, infinity while no
    /// path is known (see path_pending).
    float remaining_distance(NavAgentId id) const;
    /// A path is being searched over the coming updates; only when the search in set_destination
    /// could not be made there and the crowd's own search took over.
    bool path_pending(NavAgentId id) const;
    /// The destination is not reachable; the path ends at the reachable point nearest to it.
    bool path_partial(NavAgentId id) const;
    /// Has a destination, its path is found, and the remaining distance is within the stopping
    /// distance (plus 5 cm, since the crowd eases into its goal and never quite touches it).
    bool has_arrived(NavAgentId id) const;
    bool is_on_mesh(NavAgentId id) const;

    /// Teleports the agent to the mesh point nearest `position`, dropping its velocity; it keeps
    /// its destination. False (and the agent off the mesh) when there is no mesh near.
    bool warp(NavAgentId id, const Vector3& position);

    /// Steps every agent by dt seconds (nothing happens for dt <= 0).
    void update(float dt);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
