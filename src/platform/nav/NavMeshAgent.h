// A character that walks the navigation mesh: the guards, soldiers and melee enemies. The AI
// gives it a destination (every frame while chasing), a speed (walk, run, stand), stops and
// resumes it, or drives it with the animation's own velocity; it reads back the remaining
// distance, the desired velocity and arrival.
//
// The agent joins the world's navigation crowd while it is enabled on an active object, placed
// at its transform's position; disabling it forgets its path, and enabling it again places it
// anew where its transform stands. The crowd moves it before the frame's updates and writes its
// position (and, with update_rotation, its heading) back to the transform.
//
// Off the mesh (no mesh in the scene, placed too far from it, or no NavigationSystem in the
// world) is_on_nav_mesh() is false and every move does nothing: set_destination and warp answer
// false, the readings are those of an idle agent. Only warp can bring it onto the mesh. Its
// settings (speed, stopping distance, is_stopped...) are kept and apply once it is on.
//
// Settings may be changed through the setters or by writing the fields; a field written
// directly reaches the crowd at the next navigation update.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavCrowd.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;              ///< m/s, the top walking speed
    float acceleration = 8.0f;       ///< m/s^2, also its braking
    float angular_speed = 120.0f;    ///< degrees per second it turns its object by
    float stopping_distance = 0.0f;  ///< m short of the destination where it comes to rest
    float radius = 0.5f;             ///< m, for keeping clear of other agents
    float height = 2.0f;             ///< m
    /// The agent turns its object to face where it walks; off when the animation turns it.
    bool update_rotation = true;
    /// The agent writes its position to the transform; off, it only simulates (next_position()).
    bool update_position = true;
    /// Kept for scene data. The crowd always eases into the destination, and it brakes for the
    /// stopping distance whenever that is above zero, so this flag changes nothing.
    bool auto_braking = true;

    // --- moves (nothing happens off the mesh) ---------------------------------------------------
    /// Sends the agent to the mesh point nearest `target`; the path is searched at once. False,
    /// and the agent is left without a destination, when the target or the agent is off the mesh.
    bool set_destination(const Vector3& target);
    /// Where it was sent, as given to set_destination (so the AI may compare it with the point it
    /// set); its own position while it has no destination.
    Vector3 destination() const;
    /// Forgets the destination; the agent brakes to a stop.
    void reset_path();
    /// Teleports the agent (and, with update_position, its object) to the mesh point nearest
    /// `position`, keeping its destination. The one move that also works off the mesh: false
    /// when there is no mesh near the point.
    bool warp(const Vector3& position);

    /// A stopped agent brakes to a standstill but keeps its destination and path.
    bool is_stopped() const { return stopped_; }
    void set_is_stopped(bool stopped);
    void stop() { set_is_stopped(true); }
    void resume() { set_is_stopped(false); }

    /// The velocity it moved with in the last navigation update (m/s).
    Vector3 velocity() const;
    /// Moves the agent with `v` (m/s) in the next navigation update instead of its own steering,
    /// e.g. the velocity of the animation's root motion; its path and readings carry on.
    void set_velocity(const Vector3& v);
    /// Where its path wants it to go and how fast, before avoidance and acceleration.
    Vector3 desired_velocity() const;

    // --- readings -----------------------------------------------------------------------------
    bool is_on_nav_mesh() const;
    /// Metres left along the path; 0 without a destination, infinity while the path is pending.
    float remaining_distance() const;
    /// It has a destination and a path to it (complete or partial).
    bool has_path() const;
    bool path_pending() const;
    /// The destination is not reachable; the path ends at the reachable point nearest to it.
    bool path_partial() const;
    /// It has a destination and stands within the stopping distance of it.
    bool has_arrived() const;
    /// The simulated position; the transform's too while update_position is on.
    Vector3 next_position() const;

    // --- settings (kept off the mesh too) -----------------------------------------------------
    void set_speed(float metres_per_second);
    void set_acceleration(float metres_per_second_squared);
    void set_angular_speed(float degrees_per_second) { angular_speed = degrees_per_second; }
    void set_stopping_distance(float metres);
    void set_radius(float metres);
    void set_height(float metres);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<NavMeshAgent>& r);

    // --- NavigationSystem's side ----------------------------------------------------------------
    /// The crowd handle while the agent is in a crowd (empty otherwise).
    NavAgentId crowd_id() const { return id_; }
    /// The crowd parameters the fields give now.
    NavAgentParams wanted_params() const;

private:
    friend class NavigationSystem;
    NavCrowd* crowd() const;
    /// The crowd has this agent on the mesh.
    bool on_mesh() const;

    NavigationSystem* system_ = nullptr;
    NavAgentId id_;
    NavAgentParams applied_;  // what the crowd was last given
    Vector3 last_written_;    // the position last written to the transform
    Vector3 requested_;       // the point set_destination was last given and accepted
    bool stopped_ = false;
};

}  // namespace engine
