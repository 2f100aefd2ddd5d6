// The path mover: walks its object along a WaypointPath, the patrol of a melee enemy or the road
// of the truck. With an enabled NavMeshAgent on the mesh on its object it steers the agent from
// waypoint to waypoint (the agent keeps its own speed, which the AI or the animation sets);
// otherwise it moves the plain transform at `speed`, turned along the path when
// `orient_to_path` is on.
//
// Enabling the mover starts it along its path (when `play_on_enable`); disabling it stops it. A
// start without `move_to_path` puts the object on the first waypoint and heads for the second;
// with it, the object first walks from where it stands to the nearest waypoint and goes on from
// there (an enemy rejoining its patrol after a chase).
//
// At the last waypoint it stops (`once`), starts over at the first (`loop`) or turns back
// (`ping_pong`). A path of one waypoint is a post: it walks there and stays.
//
// Others may send the agent elsewhere meanwhile (a chase); the mover goes on counting its
// waypoints by where the object stands and sends the agent on only when it passes the next one,
// or when it is resumed from a pause.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/waypoints/WaypointPath.h"

namespace engine {

class NavMeshAgent;

enum class PathLoop { once, loop, ping_pong };

class PathMover : public Behaviour {
public:
    // --- scene data ----------------------------------------------------------------------------
    /// The current path; empty for none (the mover then stands).
    Ref<WaypointPath> path;
    PathLoop loop_type = PathLoop::loop;
    /// Metres per second for a plain transform (an agent walks at its own speed).
    float speed = 2.0f;
    /// A start walks back onto the path (to its nearest waypoint) instead of putting the object
    /// on the first waypoint.
    bool move_to_path = false;
    /// A plain transform faces where it goes.
    bool orient_to_path = true;
    /// Metres (measured flat) within which an agent counts as having reached a waypoint (at least
    /// its stopping distance and a little more, since it comes to rest that far short).
    float reach_distance = 0.3f;
    /// Enabling the mover starts it along its path.
    bool play_on_enable = true;

    // --- operations ----------------------------------------------------------------------------
    /// Stops, takes `new_path` (null for none) and starts along it.
    void set_path(WaypointPath* new_path);
    /// Starts along the current path from its beginning (or, with move_to_path, from the
    /// nearest waypoint); ends a pause.
    void start_move();
    /// Ends the walk (and a timed pause); stops the agent when it is enabled.
    void stop();
    /// Holds the object where it is; `seconds` above 0 resumes by itself after that long, 0 or
    /// less holds it until resume(). The agent keeps its destination.
    void pause(float seconds = 0.0f);
    /// Ends a pause and lets the agent move again (sending it back to the current waypoint if
    /// someone sent it elsewhere). Harmless when nothing is paused.
    void resume();

    // --- readings ------------------------------------------------------------------------------
    /// Walking a path (paused or not); false before a start, after stop() and at the end of a
    /// `once` path or a post.
    bool is_moving() const { return moving_; }
    bool is_paused() const { return paused_; }
    /// The waypoint it heads for, -1 when it is not moving.
    int current_point() const { return moving_ ? target_ : -1; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void reflect(Registry<PathMover>& r);

private:
    /// The agent to steer, or null to move the plain transform.
    NavMeshAgent* steering_agent() const;
    void head_for(int index);
    void arrive();
    void place_at(const Vector3& position);

    Ref<NavMeshAgent> agent_;
    int target_ = 0;
    int step_ = 1;  // +1 forward, -1 on the way back of a ping-pong
    bool moving_ = false;
    bool paused_ = false;
};

}  // namespace engine
