// The disk cache of built meshes. A file holds the tile-cache layers and the Detour tiles of one
// input, named by the input's content hash, so a level whose geometry and settings did not
// change loads with one file read. The file is checked whole before use, because Detour trusts
// tile data blindly and a damaged tile would crash the game, not just mislead it.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <fmt/core.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/nav/NavMeshInternal.h"

namespace engine {
namespace nav_detail {
namespace {

// Bump when the file layout or what goes into the hash changes.
constexpr uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'G', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};

// Written to disk as raw bytes in the machine's byte order, ahead of the payload. The
// static_assert below holds it to 8 + 4 + 4 + 8 + 8 + 8 = 40 bytes, so no padding slips into the
// file.
struct FileHeader {
    char magic[8];
    uint32_t version;
    uint32_t header_size;
    uint64_t key;
    uint64_t payload_size;
    uint64_t payload_hash;
};
static_assert(sizeof(FileHeader) == 40);

// Runs one FNV-1a hash over a sequence of values; the order of the calls is part of the result.
// add hashes the raw bytes, padding included, so pass it fixed-width values without padding.
struct Hasher {
    uint64_t h = 0xcbf29ce484222325ull;
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        h = fnv1a64(&v, sizeof v, h);
    }
    void add_bytes(const void* p, size_t n) { h = fnv1a64(p, n, h); }
};

void put_bytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
template <class T>
void put(std::vector<uint8_t>& out, const T& v) {
    put_bytes(out, &v, sizeof v);
}

// Reads the payload front to back; any read past the end marks the file as truncated.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    // Sticky: a failed get returns a zero value, leaves p where it was and clears ok for good, so
    // a caller can do several reads and check once.
    bool ok = true;
    template <class T>
    T get() {
        T v{};
        if (static_cast<size_t>(end - p) < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
    // Checks the stored size against the bytes left before allocating: a size of 100 with 60 bytes
    // left clears ok and leaves blob as it was.
    bool get_blob(std::vector<uint8_t>& blob) {
        const auto n = get<uint32_t>();
        if (!ok || static_cast<size_t>(end - p) < n) return ok = false;
        blob.assign(p, p + n);
        p += n;
        return true;
    }
};

}  // namespace

// XORs each byte in, then multiplies modulo 2^64. Passing an earlier result as hash continues it,
// so hashing A and then B equals hashing AB in one call; size 0 returns hash unchanged.
uint64_t fnv1a64(const void* data, size_t size, uint64_t hash) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= b[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The key must cover whatever changes the stored bytes; a build setting missing here would let an
// old file load for new settings. Vertex and triangle order count too, so the same level listed in
// another order gets another key. triangle_areas must be empty or hold one entry per triangle.
uint64_t input_hash(const NavMeshInput& input) {
    Hasher h;
    h.add(kFormatVersion);
    // Hashing the library's format versions gives a new key, and so a new file name, when either
    // changes.
    h.add(static_cast<int32_t>(DT_NAVMESH_VERSION));
    h.add(static_cast<int32_t>(DT_TILECACHE_VERSION));
    const NavMeshSettings& s = input.settings;
    for (float f : {s.cell_size, s.cell_height, s.agent_height, s.agent_radius, s.max_climb, s.max_slope_degrees,
                    s.max_edge_error})
        h.add(f);
    h.add(static_cast<int32_t>(s.tile_size));  // max_obstacles is left out: it shapes no stored byte
    // The count goes in ahead of the list, so that bytes cannot move from one list to the next and
    // still give the same stream.
    h.add(static_cast<uint64_t>(input.vertices.size()));
    if (!input.vertices.empty()) h.add_bytes(input.vertices.data(), input.vertices.size() * sizeof(Vector3));
    h.add(static_cast<uint64_t>(input.indices.size()));
    if (!input.indices.empty()) h.add_bytes(input.indices.data(), input.indices.size() * sizeof(int32_t));
    // "No list" and "all walkable" make the same mesh, so both hash as the full list.
    for (int i = 0; i < input.triangle_count(); ++i) {
        const NavArea a = input.triangle_areas.empty() ? NavArea::walkable : input.triangle_areas[i];
        h.add(static_cast<uint8_t>(a));
    }
    h.add(static_cast<uint64_t>(input.markers.size()));
    for (const NavAreaMarker& m : input.markers) {
        h.add(m.min);
        h.add(m.max);
    }
    return h.h;
}

// Builds the payload in memory first because the header in front needs its size and hash. The
// order is origin, tile grid size, two blob counts, then the layers and the tiles, each as a
// 4-byte size and its bytes; read_cache_file depends on it.
bool write_cache_file(const std::filesystem::path& path, uint64_t key, const NavMeshBlobs& blobs, std::string& error) {
    std::vector<uint8_t> payload;
    put(payload, blobs.origin);
    put(payload, blobs.tiles_x);
    put(payload, blobs.tiles_z);
    put(payload, static_cast<uint32_t>(blobs.layers.size()));
    put(payload, static_cast<uint32_t>(blobs.tiles.size()));
    for (const auto* list : {&blobs.layers, &blobs.tiles}) {
        for (const auto& blob : *list) {
            put(payload, static_cast<uint32_t>(blob.size()));
            put_bytes(payload, blob.data(), blob.size());
        }
    }
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.header_size = sizeof(FileHeader);
    header.key = key;
    header.payload_size = payload.size();
    header.payload_hash = fnv1a64(payload.data(), payload.size());

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = fmt::format("cannot make the folder {}: {}", path.parent_path().string(), ec.message());
        return false;
    }
    // Written aside and renamed into place, so a crash mid-write never leaves a half file under
    // the real name (and another run never reads one).
    const std::filesystem::path temp = path.string() + fmt::format(".{}.tmp", static_cast<long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
        // Closed before the check because buffered bytes may fail to reach the disk only now. A
        // failed open or write also stays in the stream state, so one test covers them all.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            error = fmt::format("cannot write {}", temp.string());
            return false;
        }
    }
    // temp lies in the same folder as path, so this stays within one file system, where a POSIX
    // rename replaces an existing file in one step.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = fmt::format("cannot move the new cache file to {}", path.string());
        return false;
    }
    return true;
}

// The checks run from cheap to costly, and the contents are parsed only after the checksum
// matches. error is worded to follow the file name in build_cached's warning. blobs stays
// untouched until the checksum passes and can be half filled if parsing then fails.
bool read_cache_file(const std::filesystem::path& path, uint64_t key, NavMeshBlobs& blobs, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    // The stream was opened at its end, so this is the file size. A failed tellg gives -1, which
    // the header-size test also turns away.
    const std::streamoff size = in.tellg();
    if (size < static_cast<std::streamoff>(sizeof(FileHeader))) {
        error = "is truncated (no header)";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot be read";
        return false;
    }
    FileHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        error = "is not a navigation mesh cache file";
        return false;
    }
    if (header.version != kFormatVersion || header.header_size != sizeof(FileHeader)) {
        error = fmt::format("has format version {} (this build reads {})", header.version, kFormatVersion);
        return false;
    }
    // The file name already holds the key; testing it here catches a file that was renamed or
    // copied.
    if (header.key != key) {
        error = "was made from other geometry or settings";
        return false;
    }
    const uint8_t* payload = bytes.data() + sizeof header;
    const uint64_t payload_size = bytes.size() - sizeof header;
    if (header.payload_size != payload_size) {
        error =
            fmt::format("is truncated or padded ({} payload bytes, {} expected)", payload_size, header.payload_size);
        return false;
    }
    if (fnv1a64(payload, payload_size) != header.payload_hash) {
        error = "is damaged (checksum mismatch)";
        return false;
    }

    Reader r{payload, payload + payload_size};
    blobs = NavMeshBlobs{};
    blobs.origin = r.get<Vector3>();
    blobs.tiles_x = r.get<int32_t>();
    blobs.tiles_z = r.get<int32_t>();
    const auto nlayers = r.get<uint32_t>();
    const auto ntiles = r.get<uint32_t>();
    // Each blob has at least its 4-byte size, which bounds the counts before anything is sized.
    if (!r.ok || static_cast<uint64_t>(nlayers) + ntiles > payload_size / 4 || blobs.tiles_x <= 0 ||
        blobs.tiles_z <= 0) {
        error = "has a malformed table of contents";
        return false;
    }
    blobs.layers.resize(nlayers);
    for (auto& blob : blobs.layers) r.get_blob(blob);
    blobs.tiles.resize(ntiles);
    for (auto& blob : blobs.tiles) r.get_blob(blob);
    // The results of get_blob are ignored above because ok is sticky. Bytes left over count as
    // malformed as well.
    if (!r.ok || r.p != r.end) {
        error = "has a malformed table of contents";
        return false;
    }
    return true;
}

}  // namespace nav_detail

namespace {

// Pads the key to 16 hex digits: key 0xabc gives navmesh-0000000000000abc.bin.
std::string file_name_for(uint64_t key) { return fmt::format("navmesh-{:016x}.bin", key); }

}  // namespace

std::string NavMesh::cache_file_name(const NavMeshInput& input) { return file_name_for(nav_detail::input_hash(input)); }

// Trouble with the cache costs only time: a file that cannot be used leads to a new build, and a
// failed write to a warning. Null is returned only for input that fails validation or a mesh that
// cannot be built, and then error, if given, gets the text.
std::unique_ptr<NavMesh> NavMesh::build_cached(const NavMeshInput& input, const std::filesystem::path& cache_dir,
                                               std::string* error) {
    std::string why;
    if (!nav_detail::validate_input(input, why)) {
        log_error("{}", why);
        if (error) *error = why;
        return nullptr;
    }
    const uint64_t key = nav_detail::input_hash(input);
    const std::filesystem::path path = cache_dir / file_name_for(key);

    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        nav_detail::NavMeshBlobs blobs;
        std::unique_ptr<NavMesh> mesh;
        // why stays empty when the file reads well but holds no tiles; the warning below relies on
        // that to pick its text.
        if (nav_detail::read_cache_file(path, key, blobs, why) && !blobs.tiles.empty())
            mesh = NavMeshAccess::assemble(input.settings, blobs, why);
        if (mesh) {
            log_info("navigation mesh: loaded {} from the cache", path.string());
            return mesh;
        }
        log_warning("navigation mesh: cache file {} {}; building the mesh again", path.string(),
                    why.empty() ? "has no mesh tiles" : why);
        why.clear();
    }

    nav_detail::NavMeshBlobs blobs;
    std::unique_ptr<NavMesh> mesh;
    if (nav_detail::build_layers(input, blobs, why)) mesh = NavMeshAccess::assemble(input.settings, blobs, why);
    if (!mesh) {
        log_error("{}", why);
        if (error) *error = why;
        return nullptr;
    }
    // Must run before the write: build_layers leaves blobs.tiles empty, and the loading branch
    // above turns away a file without tiles.
    NavMeshAccess::export_tiles(*mesh, blobs);
    std::string write_error;
    if (nav_detail::write_cache_file(path, key, blobs, write_error)) {
        log_info("navigation mesh: built {} tiles, {} polygons; cached as {}", mesh->tile_count(),
                 mesh->polygon_count(), path.string());
    } else {
        log_warning("navigation mesh: built, but the cache could not be saved: {}", write_error);
    }
    return mesh;
}

}  // namespace engine
