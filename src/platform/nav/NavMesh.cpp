/*
 * Turns packed tile layers into a Detour mesh that can be searched and cut by obstacles while the
 * game runs. NavMesh::build checks the input, makes the layers and hands them to
 * NavMeshAccess::assemble, which fills a tile cache, the mesh and a query in that order. Point
 * searches, paths and raycasts first put their points on the mesh through Impl::nearest and then
 * ask the query. Adding or removing an obstacle queues a change in the tile cache, and
 * flush_obstacles works the queue off before the call returns, so later searches see the new
 * polygons.
 */
#include "platform/nav/NavMesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <fmt/core.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshInternal.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Tile-cache hooks. They hold no state, so every mesh shares one of each.

namespace nav_detail {
namespace {

// Layers are a few kilobytes each and a level has a few hundred: storing them as they are keeps
// obstacle rebuilds and cache loads free of decompression, at a couple of megabytes of memory.
struct StoreUncompressed final : dtTileCacheCompressor {
    // Nothing is packed, so a buffer as large as the input is exactly enough for compress().
    int maxCompressedSize(const int buffer_size) override { return buffer_size; }
    dtStatus compress(const unsigned char* buffer, const int buffer_size, unsigned char* compressed,
                      const int max_compressed_size, int* compressed_size) override {
        // The size is checked before the copy because the buffer belongs to the caller; on failure
        // neither the buffer nor the size is written.
        if (buffer_size > max_compressed_size) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(buffer_size));
        *compressed_size = buffer_size;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressed_size, unsigned char* buffer,
                        const int max_buffer_size, int* buffer_size) override {
        if (compressed_size > max_buffer_size) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressed_size));
        *buffer_size = compressed_size;
        return DT_SUCCESS;
    }
};

// FlagPolygons writes this bit into the polygons and assemble() puts the same bit into the query
// filter. The two must agree, or searches find no polygon.
constexpr unsigned short kWalkFlag = 0x01;

// Detour's default filter skips polygons without flags, so every polygon built gets one.
struct FlagPolygons final : dtTileCacheMeshProcess {
    // The tile cache calls this for each tile it builds, obstacle rebuilds included. A polygon of
    // area 0 gets no flag, so the filter passes over it.
    void process(dtNavMeshCreateParams* params, unsigned char* poly_areas, unsigned short* poly_flags) override {
        for (int i = 0; i < params->polyCount; ++i) poly_flags[i] = poly_areas[i] != 0 ? kWalkFlag : 0;
    }
};

// Tile caches keep plain pointers to these three objects, so they need static storage that
// outlasts every mesh.
StoreUncompressed g_compressor;
FlagPolygons g_mesh_process;
dtTileCacheAlloc g_tile_alloc;

}  // namespace

// Gives code outside the unnamed namespace the same compressor the tile cache reads with; layers
// packed by a different one could not be unpacked here.
dtTileCacheCompressor* tile_compressor() { return &g_compressor; }

}  // namespace nav_detail

// ---------------------------------------------------------------------------------------------

struct NavMesh::Impl {
    NavMeshSettings settings;
    dtTileCache* tile_cache = nullptr;
    dtNavMesh* navmesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // Obstacles accepted and not yet removed; added() raises it and remove_obstacle() lowers it.
    int obstacles = 0;

    // The query points into the mesh, so it goes first. The dtFree functions accept null, which
    // lets assemble() drop a half-made Impl at any of its early returns.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(tile_cache);
        dtFreeNavMesh(navmesh);
    }

    // The cell term keeps the box from shrinking below the voxel grid for thin agents. With cells
    // of 0.2, a radius of 0.5 gives max(1.0, 0.8) = 1.0, while a radius of 0.1 gives max(0.2, 0.8)
    // = 0.8.
    Vector3 half_extents() const {
        const float h = std::max(2.0f * settings.agent_radius, 4.0f * settings.cell_size);
        return {h, settings.agent_height, h};
    }

    // Returns the polygon under the nearest mesh point, or 0 when there is none in the box. Use
    // on_mesh only after a non-zero answer: Detour leaves it unwritten when it finds no polygon,
    // and a rejected point may still be in it.
    dtPolyRef nearest(const Vector3& p, const Vector3& extents, Vector3& on_mesh) const {
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, &on_mesh.x))) return 0;
        // Detour picks candidates by their bounding boxes, so a polygon round a hole (an obstacle)
        // may answer with a point on the hole's far edge: only points inside the box count.
        const Vector3 d = on_mesh - p;
        // Absorbs float rounding, so a point lying right on the face of the box still counts. With
        // a half extent of 1.0, an edge 1.4 away is refused.
        const float slack = 1e-3f;
        if (std::fabs(d.x) > extents.x + slack || std::fabs(d.y) > extents.y + slack ||
            std::fabs(d.z) > extents.z + slack)
            return 0;
        return ref;
    }

    // Applies queued obstacle changes now: a door that opened this frame is in the mesh before
    // anyone asks for a path through it.
    bool flush_obstacles() {
        // One update() call rebuilds at most one tile, so an obstacle that touches four tiles
        // needs several rounds. The bound turns a queue that never empties into a failure instead
        // of a hang.
        for (int guard = 0; guard < 100000; ++guard) {
            bool up_to_date = false;
            // The time step is 0 because the tile cache does its work per call, not per elapsed
            // time.
            if (dtStatusFailed(tile_cache->update(0, navmesh, &up_to_date))) return false;
            if (up_to_date) return true;
        }
        return false;
    }

    // Shared end of both add functions: turns Detour's status into a handle and brings the mesh up
    // to date.
    NavObstacleId added(dtStatus status, dtObstacleRef ref) {
        if (dtStatusFailed(status)) {
            log_error("navigation mesh: no room for another obstacle (max_obstacles is {})", settings.max_obstacles);
            return 0;
        }
        // The obstacle counts from here on even if the rebuild below fails: the tile cache holds
        // it, and the returned handle is what removes it.
        ++obstacles;
        if (!flush_obstacles()) log_error("navigation mesh: rebuilding the tiles under a new obstacle failed");
        return ref;
    }
};

namespace {

// Smallest number of bits that can number v different things: 1 gives 0, 5 gives 3 (8 slots), 300
// gives 9 (512 slots).
int ilog2_ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

}  // namespace

// Sums the straight pieces between neighbouring corners, so an empty path or a single corner gives
// 0. Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavPath::length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::distance(corners[i - 1], corners[i]);
    return sum;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

// Makes a ready mesh from blobs. The layers are loaded even when finished mesh tiles come with
// them, since obstacle rebuilds start from the layers. On failure it returns null with the reason
// in error, and Impl's destructor frees whatever was made so far.
std::unique_ptr<NavMesh> NavMeshAccess::assemble(const NavMeshSettings& settings, const nav_detail::NavMeshBlobs& blobs,
                                                 std::string& error) {
    auto impl = std::make_unique<NavMesh::Impl>();
    impl->settings = settings;
    const int layer_count = static_cast<int>(blobs.layers.size());

    // 32-bit polygon refs share their bits between tile index, polygon index and a salt of at
    // least 10 bits (Detour 1.5.1), so a level with many tiles gets fewer polygons per tile.
    const int tile_bits = ilog2_ceil(static_cast<unsigned>(std::max(1, layer_count)));
    // 14 tile bits leave 8 polygon bits, that is 16384 tiles of 256 polygons each; beyond that a
    // tile would hold too few.
    if (tile_bits > 14) {
        error = fmt::format("navigation mesh: {} tiles is more than 32-bit polygon refs can hold; raise tile_size",
                            layer_count);
        return nullptr;
    }
    // Tile and polygon bits share 22, which leaves the salt its 10 of 32. For 300 layers that is 9
    // tile bits and 13 polygon bits: 512 tiles of up to 8192 polygons.
    const int poly_bits = 22 - tile_bits;

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, &blobs.origin.x);
    tcp.cs = settings.cell_size;
    tcp.ch = settings.cell_height;
    tcp.width = settings.tile_size;
    tcp.height = settings.tile_size;
    tcp.walkableHeight = settings.agent_height;
    tcp.walkableRadius = settings.agent_radius;
    tcp.walkableClimb = settings.max_climb;
    tcp.maxSimplificationError = settings.max_edge_error;
    // At least one slot even without layers, so an empty level gets as far as the polygon count
    // check at the end.
    tcp.maxTiles = std::max(1, layer_count);
    tcp.maxObstacles = std::max(1, settings.max_obstacles);
    impl->tile_cache = dtAllocTileCache();
    if (!impl->tile_cache ||
        dtStatusFailed(impl->tile_cache->init(&tcp, &nav_detail::g_tile_alloc, &nav_detail::g_compressor,
                                              &nav_detail::g_mesh_process))) {
        error = "navigation mesh: the tile cache could not be made (out of memory?)";
        return nullptr;
    }
    for (int i = 0; i < layer_count; ++i) {
        const auto& layer = blobs.layers[i];
        // Detour frees this buffer itself once addTile succeeds, so it must come from dtAlloc and
        // cannot be the vector's own memory.
        auto* data = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
        if (!data) {
            error = "navigation mesh: out of memory for the tile layers";
            return nullptr;
        }
        std::memcpy(data, layer.data(), layer.size());
        // The length test comes first because addTile reads the header straight from the buffer.
        if (layer.size() < sizeof(dtTileCacheLayerHeader) ||
            dtStatusFailed(impl->tile_cache->addTile(data, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA,
                                                     nullptr))) {
            // A failed addTile has not taken the buffer over, so it is still ours to free.
            dtFree(data);
            error = fmt::format("navigation mesh: tile layer {} is not valid", i);
            return nullptr;
        }
    }

    dtNavMeshParams nmp{};
    // Origin and tile size must equal the tile cache's, or tile (x, z) would cover different
    // ground in the two. A tile of 48 cells of 0.2 is 9.6 wide in both.
    dtVcopy(nmp.orig, &blobs.origin.x);
    nmp.tileWidth = static_cast<float>(settings.tile_size) * settings.cell_size;
    nmp.tileHeight = nmp.tileWidth;
    nmp.maxTiles = 1 << tile_bits;
    nmp.maxPolys = 1 << poly_bits;
    impl->navmesh = dtAllocNavMesh();
    if (!impl->navmesh || dtStatusFailed(impl->navmesh->init(&nmp))) {
        error = "navigation mesh: the Detour mesh could not be made (out of memory?)";
        return nullptr;
    }
    // Without finished tiles the polygons are built from the layers; with them, such as those
    // export_tiles() copied out, this work is skipped.
    if (blobs.tiles.empty()) {
        for (int tz = 0; tz < blobs.tiles_z; ++tz) {
            for (int tx = 0; tx < blobs.tiles_x; ++tx) {
                if (dtStatusFailed(impl->tile_cache->buildNavMeshTilesAt(tx, tz, impl->navmesh))) {
                    error = fmt::format("navigation mesh: building the polygons of tile ({}, {}) failed", tx, tz);
                    return nullptr;
                }
            }
        }
    } else {
        for (size_t i = 0; i < blobs.tiles.size(); ++i) {
            const auto& tile = blobs.tiles[i];
            auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
            if (!data) {
                error = "navigation mesh: out of memory for the mesh tiles";
                return nullptr;
            }
            std::memcpy(data, tile.data(), tile.size());
            // Same ownership rule as for the layers: Detour owns the data after success, we do
            // after failure.
            if (tile.size() < sizeof(dtMeshHeader) ||
                dtStatusFailed(
                    impl->navmesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                error = fmt::format("navigation mesh: mesh tile {} is not valid", i);
                return nullptr;
            }
        }
    }

    impl->query = dtAllocNavMeshQuery();
    // 4096 is the number of search nodes. A search that runs out of them ends with the best path
    // found so far, which find_path reports as partial.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->navmesh, 4096))) {
        error = "navigation mesh: the query could not be made (out of memory?)";
        return nullptr;
    }
    impl->filter.setIncludeFlags(nav_detail::kWalkFlag);
    impl->filter.setExcludeFlags(0);

    // The constructor is private, so make_unique cannot call it; NavMeshAccess can as a friend.
    std::unique_ptr<NavMesh> mesh(new NavMesh(std::move(impl)));
    // A mesh without polygons would answer every search with nothing, so it is treated as a failed
    // build.
    if (mesh->polygon_count() == 0) {
        error = "navigation mesh: the build left no walkable polygons";
        return nullptr;
    }
    return mesh;
}

// Copies the tiles as they are now, holes cut by obstacles included, in the form assemble() takes
// them back.
void NavMeshAccess::export_tiles(const NavMesh& mesh, nav_detail::NavMeshBlobs& blobs) {
    blobs.tiles.clear();
    const dtNavMesh* nav = mesh.impl_->navmesh;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // Slots without a header are free: the slot count is rounded up to a power of two, so
        // there are often some.
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        blobs.tiles.emplace_back(tile->data, tile->data + tile->dataSize);
    }
}

uint32_t NavMeshAccess::nearest_poly(const NavMesh& mesh, const Vector3& p, const Vector3& half_extents,
                                     Vector3& on_mesh) {
    return mesh.impl_->nearest(p, half_extents, on_mesh);
}

dtNavMesh* NavMeshAccess::detour_mesh(const NavMesh& mesh) { return mesh.impl_->navmesh; }
dtNavMeshQuery* NavMeshAccess::query(const NavMesh& mesh) { return mesh.impl_->query; }
const dtQueryFilter* NavMeshAccess::filter(const NavMesh& mesh) { return &mesh.impl_->filter; }

// ---------------------------------------------------------------------------------------------

std::unique_ptr<NavMesh> NavMesh::build(const NavMeshInput& input, std::string* error) {
    std::string why;
    nav_detail::NavMeshBlobs blobs;
    std::unique_ptr<NavMesh> mesh;
    // The steps stop at the first failure, which leaves its reason in why.
    if (nav_detail::validate_input(input, why) && nav_detail::build_layers(input, blobs, why))
        mesh = NavMeshAccess::assemble(input.settings, blobs, why);
    if (!mesh) {
        log_error("{}", why);
        if (error) *error = why;
    }
    return mesh;
}

const NavMeshSettings& NavMesh::settings() const { return impl_->settings; }

Vector3 NavMesh::query_half_extents() const { return impl_->half_extents(); }

std::optional<Vector3> NavMesh::find_nearest(const Vector3& point) const {
    return find_nearest(point, impl_->half_extents());
}

std::optional<Vector3> NavMesh::find_nearest(const Vector3& point, const Vector3& half_extents) const {
    Vector3 on_mesh;
    if (!impl_->nearest(point, half_extents, on_mesh)) return std::nullopt;
    return on_mesh;
}

std::optional<Vector3> NavMesh::sample_position(const Vector3& point, float max_distance) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(max_distance >= 0)) return std::nullopt;
    Vector3 on_mesh;
    if (!impl_->nearest(point, {max_distance, max_distance, max_distance}, on_mesh)) return std::nullopt;
    // The search box reaches farther at its corners than the distance allows. With a maximum of 1,
    // a point 0.9 off in both x and z is inside the box but about 1.27 away.
    if (Vector3::distance(point, on_mesh) > max_distance) return std::nullopt;
    return on_mesh;
}

// Works in two stages: findPath gives the chain of polygons, then findStraightPath pulls a line
// taut through it and yields the corners.
NavPath NavMesh::find_path(const Vector3& start, const Vector3& end) const {
    constexpr int kMaxPolys = 1024;
    constexpr int kMaxCorners = 256;
    NavPath path;
    Vector3 from, to;
    const dtPolyRef start_ref = impl_->nearest(start, impl_->half_extents(), from);
    const dtPolyRef end_ref = impl_->nearest(end, impl_->half_extents(), to);
    if (!start_ref || !end_ref) return path;

    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    const dtStatus status =
        impl_->query->findPath(start_ref, end_ref, &from.x, &to.x, &impl_->filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(status) || npolys == 0) return path;
    // An unreachable end and a chain longer than kMaxPolys both leave a last polygon other than
    // the end's, so both count as partial.
    path.partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[npolys - 1] != end_ref;
    if (polys[npolys - 1] != end_ref) {
        // Moves the end to the closest point of the last polygon reached, so that the final corner
        // lies on the mesh.
        Vector3 closest;
        if (dtStatusSucceed(impl_->query->closestPointOnPoly(polys[npolys - 1], &to.x, &closest.x, nullptr)))
            to = closest;
    }
    float corners[kMaxCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(&from.x, &to.x, polys, npolys, corners, nullptr, nullptr,
                                                      &ncorners, kMaxCorners)))
        return path;
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    return path;
}

std::optional<NavRaycastHit> NavMesh::raycast(const Vector3& start, const Vector3& end) const {
    constexpr int kMaxPolys = 256;
    Vector3 from;
    const dtPolyRef start_ref = impl_->nearest(start, impl_->half_extents(), from);
    // Differs from a failure of the ray itself only in the position: here the caller's own point,
    // below the point on the mesh. Both have a zero normal and distance 0.
    if (!start_ref) return NavRaycastHit{start, Vector3::zero(), 0.0f};
    float t = 0;
    Vector3 normal;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    if (dtStatusFailed(impl_->query->raycast(start_ref, &from.x, &end.x, &impl_->filter, &t, &normal.x, polys, &npolys,
                                             kMaxPolys)))
        return NavRaycastHit{from, Vector3::zero(), 0.0f};
    if (t >= 1.0f) return std::nullopt;  // Detour gives FLT_MAX when the end was reached
    NavRaycastHit hit;
    // t is the fraction of the way to the end: from x = 0 to x = 10 with t = 0.3 the hit is at x =
    // 3. The height interpolated here is only a fallback.
    hit.position = Vector3::lerp_unclamped(from, end, t);
    float height = 0;
    // The ray ignores heights, so the floor height is read from the last polygon it crossed. If
    // that fails, the interpolated one stays.
    if (npolys > 0 && dtStatusSucceed(impl_->query->getPolyHeight(polys[npolys - 1], &hit.position.x, &height)))
        hit.position.y = height;
    hit.normal = normal;
    hit.distance = Vector3::distance(from, hit.position);
    return hit;
}

NavObstacleId NavMesh::add_box_obstacle(const Vector3& center, const Vector3& half_extents, float yaw_degrees) {
    const NavMeshSettings& s = impl_->settings;
    // Grown by the agent radius as walls are; reaching one cell down catches floors whose
    // voxel top sits a little above the obstacle's bottom.
    const float bottom = center.y - half_extents.y - s.cell_height;
    const float top = center.y + half_extents.y;
    const Vector3 c{center.x, (bottom + top) * 0.5f, center.z};
    const Vector3 h{half_extents.x + s.agent_radius, (top - bottom) * 0.5f, half_extents.z + s.agent_radius};
    dtObstacleRef ref = 0;
    dtStatus status;
    // Detour's upright box takes its two corners, the turned one a centre and half sizes.
    if (yaw_degrees == 0) {
        const Vector3 lo = c - h, hi = c + h;
        status = impl_->tile_cache->addBoxObstacle(&lo.x, &hi.x, &ref);
    } else {
        // Detour turns boxes the way our yaw does (+z towards +x), in radians.
        status = impl_->tile_cache->addBoxObstacle(&c.x, &h.x, yaw_degrees * mathf::deg2rad, &ref);
    }
    return impl_->added(status, ref);
}

NavObstacleId NavMesh::add_cylinder_obstacle(const Vector3& base, float radius, float height) {
    const NavMeshSettings& s = impl_->settings;
    // The base drops by one cell and the height grows by the same amount, so the top stays at
    // base.y + height.
    const Vector3 pos{base.x, base.y - s.cell_height, base.z};
    dtObstacleRef ref = 0;
    const dtStatus status =
        impl_->tile_cache->addObstacle(&pos.x, radius + s.agent_radius, height + s.cell_height, &ref);
    return impl_->added(status, ref);
}

bool NavMesh::remove_obstacle(NavObstacleId id) {
    // A handle carries a salt that changes when its slot is freed, so an old handle finds nothing
    // even after the slot is used again. Together with the state check, this lowers the count once
    // per obstacle.
    const dtTileCacheObstacle* ob = id ? impl_->tile_cache->getObstacleByRef(id) : nullptr;
    if (!ob || ob->state == DT_OBSTACLE_EMPTY || ob->state == DT_OBSTACLE_REMOVING) return false;
    if (dtStatusFailed(impl_->tile_cache->removeObstacle(id))) return false;
    if (!impl_->flush_obstacles()) log_error("navigation mesh: rebuilding the tiles under a removed obstacle failed");
    --impl_->obstacles;
    return true;
}

int NavMesh::obstacle_count() const { return impl_->obstacles; }

int NavMesh::tile_count() const {
    int n = 0;
    const dtNavMesh* nav = impl_->navmesh;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) ++n;
    }
    return n;
}

// Obstacles change this number, because rebuilt tiles are split into different polygons around the
// holes.
int NavMesh::polygon_count() const {
    int n = 0;
    const dtNavMesh* nav = impl_->navmesh;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

}  // namespace engine
