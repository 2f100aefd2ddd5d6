// Shared by the .cpp files of this folder only: the steps between "input" and "mesh" and the
// back door that the crowd uses to reach Detour. Detour types are only forward-declared here so
// that no Recast/Detour header leaks out of the .cpp files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtTileCacheCompressor;

namespace engine {

namespace nav_detail {

/// Everything a mesh is made of, as plain bytes: what a build produces and the cache stores.
struct NavMeshBlobs {
    Vector3 origin;  ///< minimum corner of the tile grid
    int32_t tiles_x = 0, tiles_z = 0;
    /// Detour tile-cache layers, one per (tile, layer); obstacles rebuild tiles from these.
    std::vector<std::vector<uint8_t>> layers;
    /// The Detour mesh tiles built from the layers; empty until built.
    std::vector<std::vector<uint8_t>> tiles;
};

/// The layer packer shared by builds and the tile cache (stores layers as they are).
dtTileCacheCompressor* tile_compressor();

/// Voxelises the input tile by tile into tile-cache layers (the Recast half of a build).
bool build_layers(const NavMeshInput& input, NavMeshBlobs& out, std::string& error);

/// Checks the input before any Recast work: triangles, indices, finite numbers, settings.
bool validate_input(const NavMeshInput& input, std::string& error);

/// FNV-1a (64 bit) of everything that shapes the mesh, and of the formats it is stored in.
uint64_t input_hash(const NavMeshInput& input);
uint64_t fnv1a64(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull);

bool write_cache_file(const std::filesystem::path& path, uint64_t key, const NavMeshBlobs& blobs, std::string& error);
bool read_cache_file(const std::filesystem::path& path, uint64_t key, NavMeshBlobs& blobs, std::string& error);

}  // namespace nav_detail

struct NavMeshAccess {
    /// Makes the tile cache and the Detour mesh from the blobs; when blobs.tiles is empty the
    /// mesh tiles are built from the layers, else they are taken as they are (a cache load).
    static std::unique_ptr<NavMesh> assemble(const NavMeshSettings& settings, const nav_detail::NavMeshBlobs& blobs,
                                             std::string& error);
    /// Copies the mesh tiles into blobs.tiles (for the cache; call before any obstacle exists).
    static void export_tiles(const NavMesh& mesh, nav_detail::NavMeshBlobs& blobs);

    /// The polygon nearest to p whose nearest point lies inside the box; 0 when there is none.
    static uint32_t nearest_poly(const NavMesh& mesh, const Vector3& p, const Vector3& half_extents, Vector3& on_mesh);

    static dtNavMesh* detour_mesh(const NavMesh& mesh);
    static dtNavMeshQuery* query(const NavMesh& mesh);
    static const dtQueryFilter* filter(const NavMesh& mesh);
};

}  // namespace engine
