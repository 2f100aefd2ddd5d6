// The Recast half of a build: the triangle soup is voxelised tile by tile into the layers that
// Detour's tile cache keeps. The mesh itself is made from those layers in NavMesh.cpp, the same
// way an obstacle change remakes a tile, so a built mesh and a rebuilt tile cannot disagree.
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/nav/NavMeshInternal.h"

namespace engine::nav_detail {

namespace {

// build_layers passes the address of the first vertex as a float array and finds vertex n at float
// 3 * n, so padding or an extra member in Vector3 would shift every later vertex.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// Recast reports failures through its context; keep the first error for the caller's message.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string first_error;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && first_error.empty()) first_error.assign(msg, static_cast<size_t>(len));
    }
};

// One deleter with an overload per Recast type, so RcPtr frees each object with the matching
// rcFree function on every return path of build_layers.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, HeightfieldDeleter>;

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Has to pass before build_layers, which indexes vertices and areas without checking. The order
// counts: once the index list is known to be non-empty and in range, there is at least one vertex,
// so build_layers can take the address of vertices[0]. error is written only on failure.
bool validate_input(const NavMeshInput& input, std::string& error) {
    const NavMeshSettings& s = input.settings;
    auto fail = [&](std::string why) {
        error = "navigation mesh: " + std::move(why);
        return false;
    };
    if (input.indices.empty()) return fail("the input has no triangles; add the level's static geometry first");
    if (input.indices.size() % 3 != 0)
        return fail(fmt::format("{} indices is not a whole number of triangles", input.indices.size()));
    const auto nverts = static_cast<int64_t>(input.vertices.size());
    for (size_t i = 0; i < input.indices.size(); ++i) {
        if (input.indices[i] < 0 || input.indices[i] >= nverts)
            return fail(fmt::format("index {} of triangle {} is {}, but there are {} vertices", i % 3, i / 3,
                                    input.indices[i], nverts));
    }
    for (size_t i = 0; i < input.vertices.size(); ++i) {
        if (!finite(input.vertices[i])) return fail(fmt::format("vertex {} is not a finite point", i));
    }
    if (!input.triangle_areas.empty() && input.triangle_areas.size() != input.indices.size() / 3)
        return fail(
            fmt::format("{} triangle areas for {} triangles", input.triangle_areas.size(), input.indices.size() / 3));
    for (size_t i = 0; i < input.markers.size(); ++i) {
        if (!finite(input.markers[i].min) || !finite(input.markers[i].max))
            return fail(fmt::format("area marker {} is not a finite box", i));
    }
    // Written as negated comparisons because every ordered comparison with NaN is false: !(NaN >
    // 0) is true and rejects it, where NaN <= 0 would let it through.
    if (!(s.cell_size > 0) || !(s.cell_height > 0)) return fail("cell_size and cell_height must be above 0");
    // Recast needs a walkable height of at least 3 cells, and build_layers gets that number by
    // dividing these two settings.
    if (!(s.agent_height >= 3 * s.cell_height)) return fail("agent_height must be at least three cell heights");
    if (!(s.agent_radius >= 0) || !(s.max_climb >= 0) || !std::isfinite(s.agent_radius) || !std::isfinite(s.max_climb))
        return fail("agent_radius and max_climb must be 0 or more");
    if (!(s.max_slope_degrees >= 0 && s.max_slope_degrees < 90)) return fail("max_slope_degrees must lie in 0..90");
    // The upper limit comes from the layer header, which stores width and height in one byte each.
    if (s.tile_size < 8 || s.tile_size > 255) return fail("tile_size must lie in 8..255 cells");
    if (!(s.max_edge_error > 0)) return fail("max_edge_error must be above 0");
    if (s.max_obstacles < 0 || s.max_obstacles > 0xffff) return fail("max_obstacles must lie in 0..65535");
    return true;
}

// Fills out.layers and leaves out.tiles empty. Triangles are sorted into tile buckets once, then
// each tile goes on its own through rasterising, filtering, compacting, eroding and layering. The
// input must have passed validate_input. After a failure out may hold the layers of earlier tiles,
// so use it only when the result is true.
bool build_layers(const NavMeshInput& input, NavMeshBlobs& out, std::string& error) {
    const NavMeshSettings& s = input.settings;
    BuildContext ctx;
    const float* verts = &input.vertices[0].x;
    const int nverts = static_cast<int>(input.vertices.size());
    const int* tris = input.indices.data();
    const int ntris = input.triangle_count();

    float bmin[3], bmax[3];
    rcCalcBounds(verts, nverts, bmin, bmax);
    int grid_w = 0, grid_h = 0;
    rcCalcGridSize(bmin, bmax, s.cell_size, &grid_w, &grid_h);
    const int ts = s.tile_size;
    // Rounds up to whole tiles: 100 cells at tile size 48 give 147 / 48 = 3. A level with no
    // extent along an axis, such as one upright wall, gives 47 / 48 = 0 and is raised to one tile.
    const int tiles_x = std::max(1, (grid_w + ts - 1) / ts);
    const int tiles_z = std::max(1, (grid_h + ts - 1) / ts);

    // Height and radius round up and climb rounds down, so the voxel agent errs towards being
    // bigger and less agile. The defaults give 10 cells of height, 2 of climb and 2 of radius (0.5
    // / 0.3 = 1.67).
    const int walkable_height = static_cast<int>(std::ceil(s.agent_height / s.cell_height));
    const int walkable_climb = static_cast<int>(std::floor(s.max_climb / s.cell_height));
    const int walkable_radius = static_cast<int>(std::ceil(s.agent_radius / s.cell_size));
    // The border lets a tile see the walls just outside it, so erosion and ledges agree at seams.
    const int border = walkable_radius + 3;
    const float tile_world = static_cast<float>(ts) * s.cell_size;
    const float border_world = static_cast<float>(border) * s.cell_size;

    // Slope decides walkability first; a triangle marked not walkable stays solid but never floor.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    // Writes only to triangles that pass, judged by the upward part of their normal. The rest keep
    // RC_NULL_AREA from the fill above, and a floor wound to face down is not walkable.
    rcMarkWalkableTriangles(&ctx, s.max_slope_degrees, verts, nverts, tris, ntris, areas.data());
    if (!input.triangle_areas.empty()) {
        for (int i = 0; i < ntris; ++i)
            if (input.triangle_areas[i] == NavArea::not_walkable) areas[i] = RC_NULL_AREA;
    }

    // Bucket the triangles by the tiles (border included) that their footprint touches.
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tiles_x) * tiles_z);
    // The footprint is the triangle's bounding rectangle in x and z, so a slanted triangle can
    // land in tiles it misses. Rasterising clips to the tile, so that costs time but changes
    // nothing.
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[tris[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // With the default settings a tile is 14.4 m and the border 1.5 m. A vertex 14.0 m from
        // the origin lies in tile 0, but (14.0 + 1.5) / 14.4 = 1.08 puts it in tile 1's bucket as
        // well. At 0 m, (0 - 1.5) / 14.4 floors to -1 and is clamped to 0.
        const int x0 =
            std::clamp(static_cast<int>(std::floor((lo[0] - bmin[0] - border_world) / tile_world)), 0, tiles_x - 1);
        const int x1 =
            std::clamp(static_cast<int>(std::floor((hi[0] - bmin[0] + border_world) / tile_world)), 0, tiles_x - 1);
        const int z0 =
            std::clamp(static_cast<int>(std::floor((lo[1] - bmin[2] - border_world) / tile_world)), 0, tiles_z - 1);
        const int z1 =
            std::clamp(static_cast<int>(std::floor((hi[1] - bmin[2] + border_world) / tile_world)), 0, tiles_z - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z) * tiles_x + x].push_back(t);
    }

    out = NavMeshBlobs{};
    out.origin = {bmin[0], bmin[1], bmin[2]};
    out.tiles_x = tiles_x;
    out.tiles_z = tiles_z;

    const int size = ts + border * 2;
    for (int tz = 0; tz < tiles_z; ++tz) {
        for (int tx = 0; tx < tiles_x; ++tx) {
            const auto& bucket = buckets[static_cast<size_t>(tz) * tiles_x + tx];
            // A tile without triangles yields no layers. The gap does no harm because each layer
            // header carries its own tile position.
            if (bucket.empty()) continue;
            // The box grows by the border on all four sides but keeps the full height of the
            // level. With the defaults, tile 1 spans 12.9 to 30.3 m from the origin, which is 58
            // cells and matches size.
            float tmin[3] = {bmin[0] + tx * tile_world - border_world, bmin[1],
                             bmin[2] + tz * tile_world - border_world};
            float tmax[3] = {bmin[0] + (tx + 1) * tile_world + border_world, bmax[1],
                             bmin[2] + (tz + 1) * tile_world + border_world};
            auto fail = [&](const char* step) {
                error = fmt::format("navigation mesh: {} failed in tile ({}, {}){}{}", step, tx, tz,
                                    ctx.first_error.empty() ? "" : ": ", ctx.first_error);
                return false;
            };

            RcPtr<rcHeightfield> solid(rcAllocHeightfield());
            if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, tmin, tmax, s.cell_size, s.cell_height))
                return fail("making the heightfield");
            for (int t : bucket) {
                // Triangles with RC_NULL_AREA are rasterised too, since they still block.
                // walkable_climb is the merge limit: where overlapping spans have tops within it,
                // the walkable area wins.
                if (!rcRasterizeTriangle(&ctx, &verts[tris[t * 3] * 3], &verts[tris[t * 3 + 1] * 3],
                                         &verts[tris[t * 3 + 2] * 3], areas[t], *solid, walkable_climb))
                    return fail("rasterising");
            }
            // Must come before the ledge filter: it makes low obstacles such as kerbs walkable
            // when they rise at most walkable_climb above a walkable span, and run later it could
            // restore spans the ledge filter had removed.
            rcFilterLowHangingWalkableObstacles(&ctx, walkable_climb, *solid);
            rcFilterLedgeSpans(&ctx, walkable_height, walkable_climb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, walkable_height, *solid);

            RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
            if (!chf || !rcBuildCompactHeightfield(&ctx, walkable_height, walkable_climb, *solid, *chf))
                return fail("compacting the heightfield");
            solid.reset();
            // Keep-out volumes are cut before erosion so that agents keep their radius from them
            // as they do from walls.
            for (const NavAreaMarker& m : input.markers) rcMarkBoxArea(&ctx, &m.min.x, &m.max.x, RC_NULL_AREA, *chf);
            if (!rcErodeWalkableArea(&ctx, walkable_radius, *chf)) return fail("eroding by the agent radius");

            RcPtr<rcHeightfieldLayerSet> lset(rcAllocHeightfieldLayerSet());
            // Floors above one another, such as a bridge over a road, go to separate flat layers.
            // The border is cropped here, so a layer is tile_size cells wide again. A tile with
            // nothing walkable gives zero layers, not a failure.
            if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, border, walkable_height, *lset))
                return fail("splitting into layers");
            for (int i = 0; i < lset->nlayers; ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = tz;
                header.tlayer = i;
                std::memcpy(header.bmin, layer.bmin, sizeof header.bmin);
                std::memcpy(header.bmax, layer.bmax, sizeof header.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int data_size = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(tile_compressor(), &header, layer.heights, layer.areas,
                                                         layer.cons, &data, &data_size)))
                    return fail("packing a layer");
                // Detour allocated the packed buffer, so its bytes are copied into out.layers and
                // the buffer goes back through dtFree, not delete.
                out.layers.emplace_back(data, data + data_size);
                dtFree(data);
            }
        }
    }
    // Single tiles may come out empty; only a level with no layer at all counts as failed.
    if (out.layers.empty()) {
        error =
            "navigation mesh: nothing in the input is walkable (floors must face up, slope at most "
            "max_slope_degrees, with agent_height of head room)";
        return false;
    }
    return true;
}

}  // namespace engine::nav_detail
