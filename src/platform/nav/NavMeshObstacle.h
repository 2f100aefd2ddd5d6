// Something agents must go round that is not part of the level's floor plan: a door that
// opens, a parked truck, a crate the heroine pushes.
//
// With `carving` the obstacle cuts its shape (grown by the agent radius) out of the mesh, so
// paths plan round it. The cut follows the obstacle once it (or, for a box turning on the spot,
// a corner of it) has moved more than carving_move_threshold since the last cut: cutting
// rebuilds the tiles under it, far too costly to do every frame for something being pushed.
// Fields changed after it joined (carving on or off, a new size) take effect at the next
// navigation update.
//
// Without carving the mesh is left as it is, and the obstacle stands in the crowd as an agent
// that never walks and never gives way, a circle round its shape across the floor: paths still
// lead through it, and the agents step aside round it as they do round each other (keeping the
// same distance from it as from each other). That suits things that move often or only briefly
// stand in the way.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace engine {

class NavigationSystem;

enum class NavMeshObstacleShape { Box, Capsule };

class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    /// Centre of the shape in the object's own space (scaled with it).
    Vector3 center;
    /// Box: full size along the object's own axes (scaled with it). Its up axis stays upright:
    /// only the object's turn about the vertical counts.
    Vector3 size = Vector3::one();
    /// Capsule: an upright cylinder of this radius and height round `center`.
    float radius = 0.5f;
    float height = 2.0f;
    bool carving = false;
    /// Metres the obstacle must move before its cut is made again.
    float carving_move_threshold = 0.1f;

    /// The obstacle's footprint where its transform puts it now, in world space.
    struct Footprint {
        Vector3 center;        ///< of the shape
        Vector3 half_extents;  ///< box: half sizes; capsule: (radius, half height, radius)
        float yaw_degrees = 0;
    };
    Footprint footprint() const;

    /// True while it cuts the mesh (carving, enabled, and a mesh to cut).
    bool is_carving() const { return cut_ != 0; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<NavMeshObstacle>& r);

private:
    friend class NavigationSystem;

    NavigationSystem* system_ = nullptr;
    NavObstacleId cut_ = 0;   // the mesh's obstacle while carving
    NavAgentId stand_in_;     // the crowd's never-walking agent while not carving
    Vector3 stand_in_at_;     // where the crowd put the stand-in (walkers jostle it)
    bool carved_as_ = false;  // the carving flag the obstacle was placed with
    Footprint placed_;        // where it was cut or stood in last
};

}  // namespace engine
