// What a navigation mesh is built from: the level's static geometry as a triangle soup, the
// places marked as walkable or not, and the build settings. The scene's static colliders are
// boxes mostly, so boxes and flat quads have helpers; anything else goes in as triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

/// Whether agents may stand somewhere. Surfaces that are walkable still need a gentle enough
/// slope (NavMeshSettings::max_slope_degrees) and enough head room to end up in the mesh.
enum class NavArea : uint8_t { not_walkable = 0, walkable = 1 };

/// An axis-aligned volume that agents keep out of (a roped-off yard, a minefield), with the
/// same clearance of one agent radius that they keep from walls.
struct NavAreaMarker {
    Vector3 min;
    Vector3 max;
};

/// Build settings in metres and degrees. The defaults suit a human-sized soldier.
struct NavMeshSettings {
    float cell_size = 0.3f;     ///< horizontal voxel size
    float cell_height = 0.2f;   ///< vertical voxel size
    float agent_height = 2.0f;  ///< head room an agent needs
    float agent_radius = 0.5f;  ///< walls, ledges and obstacles are kept this far from the mesh
    float max_climb = 0.4f;     ///< highest step an agent walks up
    float max_slope_degrees = 45.0f;
    int tile_size = 48;           ///< cells per tile side (1..255); obstacles rebuild whole tiles
    float max_edge_error = 1.3f;  ///< how far (in cells) simplified mesh edges may stray from walls
    int max_obstacles = 128;      ///< obstacles that may exist at once
};

struct NavMeshInput {
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle. Wind triangles so that cross(b - a, c - a) points
    /// out of the solid (up for a floor); the helpers below do that for you.
    std::vector<int32_t> indices;
    /// One entry per triangle, or empty for "all walkable".
    std::vector<NavArea> triangle_areas;
    std::vector<NavAreaMarker> markers;
    NavMeshSettings settings;

    int triangle_count() const { return static_cast<int>(indices.size() / 3); }

    void add_triangle(const Vector3& a, const Vector3& b, const Vector3& c, NavArea area = NavArea::walkable);
    /// A quad from its four corners in order round the edge; it is wound to face up (or, for a
    /// vertical quad, whichever way the corners give).
    void add_quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                  NavArea area = NavArea::walkable);
    /// A horizontal quad centred on `center`, 2 * half_x by 2 * half_z.
    void add_flat_quad(const Vector3& center, float half_x, float half_z, NavArea area = NavArea::walkable);
    /// An axis-aligned box: 8 vertices, 12 triangles facing out. Its top is walkable unless
    /// `area` says otherwise; its sides and bottom never are.
    void add_box(const Vector3& center, const Vector3& half_extents, NavArea area = NavArea::walkable);
    /// A box turned by `rotation` about its centre (a box collider with its transform).
    void add_box(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation,
                 NavArea area = NavArea::walkable);
    /// Marks an axis-aligned volume (corners in any order) as not walkable.
    void mark_not_walkable(const Vector3& min, const Vector3& max);
};

}  // namespace engine
