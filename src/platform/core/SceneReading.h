// What the scene loader's .cpp files share while they read JSON: the place of the
// value being read, the value reader and the entries of an "objects" array. Values
// are read in SceneValues.cpp, documents and prefab placements in SceneDocument.cpp,
// the parent chains checked in SceneHierarchy.cpp. Every error is thrown once, as a
// LoadError carrying its place, and caught at the entry points in SceneDocument.cpp.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/core/ScenePlan.h"

namespace engine {

class AssetCatalog;

namespace scene {

using json = nlohmann::ordered_json;  // keeps the file's order, so errors come in the order they are written

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// "engine::Guard" -> "Guard", "Ref<engine::Guard>" stays readable.
std::string plain(std::string_view name);
std::string in_quotes(std::string_view s);
/// 'object "guard_12" (Guard 12)'.
std::string object_place(const std::string& id, const std::string& name);
std::string index_segment(size_t i);

/// Where the value being read sits: file, object, field path.
struct Place {
    std::string file;
    std::string object;  // 'object "patrol_2" (Patrol 2)' or 'objects[3]'
    std::string path;    // 'WaypointGroup.wayPoints[3]'

    [[noreturn]] void fail(std::string_view what) const;
};

/// Appends a segment to the field path for the life of a scope.
class PathScope {
public:
    PathScope(Place& place, std::string_view segment) : place_(place), old_(place.path.size()) {
        place_.path += segment;
    }
    ~PathScope() { place_.path.resize(old_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    Place& place_;
    size_t old_;
};

/// Reads one value of a described type; a value that does not fit fails at its place.
class Reader {
public:
    /// `plan` gives the ids references may name; nullptr where references are not allowed.
    Reader(Place& place, AssetCatalog* catalog, const ScenePlan* plan)
        : place_(place), catalog_(catalog), plan_(plan) {}

    Value read(const TypeDesc& t, const json& j);
    RecordValue record(const TypeDesc& t, const json& j);
    bool boolean(const json& j);
    int64_t whole(const json& j, int64_t lo, int64_t hi);
    double number(const json& j);
    float float_number(const json& j);
    std::string text(const json& j);
    Vector3 vec3(const json& j);
    /// [x, y, z] Euler degrees, or [x, y, z, w].
    Quaternion quat(const json& j);
    Vec4 color(const json& j);
    int64_t enumeration(const TypeDesc& t, const json& j);
    /// An id of the plan, as written in the data.
    RefTarget find_id(const std::string& id);
    std::string describe_object(int32_t index) const;
    RefTarget ref(const TypeDesc& t, const json& j);
    std::shared_ptr<Asset> asset(const TypeDesc& t, const json& j);
    EventListValue event_list(const json& j);
    PlannedCall call(const json& j);
    std::string text_at(const json& j, const char* key);

    [[noreturn]] void fail(std::string_view what) const { place_.fail(what); }

private:
    std::vector<float> floats(const json& j, size_t min, size_t max, const char* shape);

    Place& place_;
    AssetCatalog* catalog_;
    const ScenePlan* plan_;
};

/// One entry of "objects": a plain object or a prefab placement.
struct Entry {
    int32_t index = -1;  // the planned object (the instance root for a placement)
    const ScenePlan* prefab = nullptr;
    int32_t first = 0;  // placements: where the instance's objects start in the plan
    std::string place;
};

/// Fails on a parent chain that loops or a kept-across-scenes child; a prefab's plan
/// gets its one root. Linear in the number of objects, whatever the depth.
void check_hierarchy(ScenePlan& plan, const std::vector<Entry>& entries, bool is_prefab, Place& place);

}  // namespace scene
}  // namespace engine
