// The navigation mesh of a level: built from its static geometry with Recast, held as a tiled
// Detour mesh so that obstacles (an open door) can cut it at run time, and cached on disk by
// content hash because a full build of a big level takes a good part of a second.
//
// Points on the mesh (paths, agent positions) lie on voxel tops: up to one cell_height above
// the true floor. Queries and obstacle changes are main-thread only. A NavMesh must outlive
// every NavCrowd made on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshInput.h"

namespace engine {

/// A path over the mesh as the corners an agent walks through, start and end included.
struct NavPath {
    std::vector<Vector3> corners;
    /// The end was not reachable; the path stops at the reachable point nearest to it.
    bool partial = false;

    bool found() const { return !corners.empty(); }
    /// Length along the corners.
    float length() const;
};

/// Where a straight walk over the mesh is stopped by the mesh's edge.
struct NavRaycastHit {
    Vector3 position;
    Vector3 normal;  ///< of the edge, horizontal
    float distance = 0;
};

/// Handle of a run-time obstacle; 0 is "none".
using NavObstacleId = uint32_t;

class NavMesh {
public:
    /// Builds the mesh. On failure logs the reason, stores it in *error when given, and
    /// returns null.
    static std::unique_ptr<NavMesh> build(const NavMeshInput& input, std::string* error = nullptr);

    /// Like build(), but first looks in `cache_dir` for the mesh of exactly this input and these
    /// settings (file cache_file_name(input)). A hit is a file read and no Recast work. A miss,
    /// or a cache file that is damaged (logged and replaced), builds and writes the file; a cache
    /// that cannot be written is logged and the built mesh is still returned.
    static std::unique_ptr<NavMesh> build_cached(const NavMeshInput& input, const std::filesystem::path& cache_dir,
                                                 std::string* error = nullptr);

    /// "navmesh-<16 hex digits>.bin": the content hash of the geometry, markers and settings.
    static std::string cache_file_name(const NavMeshInput& input);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& settings() const;
    /// The search box (half sizes) used to put a point on the mesh when no other is given:
    /// two agent radii across and one agent height up and down.
    Vector3 query_half_extents() const;

    /// The nearest point of the mesh inside the box `half_extents` round `point`.
    std::optional<Vector3> find_nearest(const Vector3& point) const;
    std::optional<Vector3> find_nearest(const Vector3& point, const Vector3& half_extents) const;
    /// The nearest point of the mesh no farther than `max_distance` from `point`.
    std::optional<Vector3> sample_position(const Vector3& point, float max_distance) const;
    /// The shortest path; empty when start or end is off the mesh.
    NavPath find_path(const Vector3& start, const Vector3& end) const;
    /// Walks straight from start towards end over the mesh (heights ignored). Empty when end is
    /// reached; a start off the mesh is a hit at the start.
    std::optional<NavRaycastHit> raycast(const Vector3& start, const Vector3& end) const;

    /// Obstacles cut holes, grown by the agent radius, into the mesh until removed. The change is
    /// made at once: the tiles it touches are rebuilt before the call returns, and crowd agents
    /// whose path crosses them plan again on their next update. Return 0 when the obstacle
    /// limit (NavMeshSettings::max_obstacles) is reached (logged).
    /// A box standing on `center` - half_extents.y, turned by yaw_degrees about the up axis.
    NavObstacleId add_box_obstacle(const Vector3& center, const Vector3& half_extents, float yaw_degrees = 0);
    /// An upright cylinder whose bottom centre is `base`.
    NavObstacleId add_cylinder_obstacle(const Vector3& base, float radius, float height);
    /// False when there is no such obstacle.
    bool remove_obstacle(NavObstacleId id);
    int obstacle_count() const;

    /// Detour tiles and polygons now in the mesh.
    int tile_count() const;
    int polygon_count() const;

    struct Impl;

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    friend struct NavMeshAccess;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
