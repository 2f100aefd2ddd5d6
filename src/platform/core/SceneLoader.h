// Scenes and prefabs from JSON: the one format for both (assets/README.md says the same).
//
//     {"objects": [
//         {"id": "player", "name": "Heroine", "tag": "Player", "layer": 8, "active": true,
//          "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//          "parent": "level_1", "keep_across_scenes": false,
//          "components": [
//              {"type": "BoxCollider", "id": "player_box", "enabled": true,
//               "fields": {"size": [1, 2, 1], "target": {"ref": "guard_12"}}}]},
//         {"id": "guard_12", "prefab": "Guard", "name": "Guard 12", "position": [4, 0, 9],
//          "overrides": [{"component": "PathMover", "fields": {"speed": 2.5}},
//                        {"object": "gun", "component": "AudioSource", "fields": {"volume": 0.5}}]}]}
//
// Objects. "id" is required and unique in its file ('/' is reserved). Everything else
// is optional: "name" (default: the id), "tag" ("Untagged"), "layer" (0..31, 0),
// "active" (true), "position" / "rotation" (Euler degrees, or x,y,z,w) / "scale"
// relative to the parent, "parent" (an object id; no loops), "keep_across_scenes"
// (root objects only), "components". Objects come into the world in file order,
// which is the scene order; all fields and references are filled before the first
// on_create of the scene runs.
//
// Components. "type" is the registered class name; "id" lets references name the
// component itself; "enabled" is for behaviours; "fields" maps field names of the
// class's table to values. Fields the data leaves out keep the class's defaults.
//
// Values, by the field's type:
//   bool                 true / false
//   int, long            whole numbers (in range)
//   float, double        numbers
//   string               "text"
//   Vector2 / Vector3    [x, y] / [x, y, z]
//   Quaternion           [x, y, z] Euler degrees, or [x, y, z, w]
//   Color                [r, g, b] or [r, g, b, a] (0..1), or "#RRGGBB" / "#RRGGBBAA"
//   enum                 its registered name ("Patrol") or its number
//   Ref<GameObject>      {"ref": "id"} (a component id stands for its object), or null
//   Ref<Component class> {"ref": "component id"}, {"ref": "object id", "component": "Type"},
//                        or {"ref": "object id"} for the first component of the field's
//                        class on that object (its Transform counts first); or null
//   AssetRef<Asset class>"name" or {"asset": "name"}, from the asset catalog; or null
//   arrays               [ ... ] of element values
//   records              {"field": value, ...}; fields left out keep their values
//   EventList            [{"target": "id" or {"ref": "id"}, "component": "Type",
//                          "operation": "Name", "argument": value (only if it takes one)}]
//
// Prefabs. A prefab file has the same shape with exactly one root object (no parent).
// An object with "prefab": "Name" places assets/prefabs/Name.json: its own keys (name,
// tag, layer, active, position, rotation, scale, parent, keep_across_scenes) replace the
// root's; "overrides" set fields of the instance's components: "object" is an id inside
// the prefab (default: its root), "component" a class name or a component id inside it.
// The placement's id names the instance root; the objects inside are "<id>/<inner id>".
// References inside a prefab name ids inside it; references in overrides name ids of the
// file that places it.
//
// Bad data is one error with its place, and nothing of the scene reaches the world:
//     assets/scenes/GamePlay.json, object "patrol_2" (Patrol 2), WaypointGroup.wayPoints[3]:
//     no object with id "wp_99"
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class World;
class AssetCatalog;

namespace scene {
struct ScenePlan;
}

struct SceneLoadResult {
    bool ok = false;
    std::string error;  // the one message, with its place, when !ok
    /// The new objects in scene order (prefab instances expanded).
    std::vector<Ref<GameObject>> objects;
    /// Scene id -> index into objects ("guard_12", "guard_12/body").
    std::unordered_map<std::string, size_t> ids;

    explicit operator bool() const { return ok; }
    /// The new object of that scene id, or nullptr.
    GameObject* object(std::string_view id) const;
};

/// Reads, checks and builds a scene file into `world` (added to what is there). Assets and
/// prefabs come from the world's AssetCatalog. On bad data the world is left untouched.
SceneLoadResult load_scene_file(World& world, const std::filesystem::path& file);
/// The same from text; `source` names it in error messages.
SceneLoadResult load_scene_text(World& world, std::string_view json_text, std::string source);

/// The first step alone: the checked plan, or nullptr with `error` set. Touches no world.
std::shared_ptr<const scene::ScenePlan> prepare_scene_file(const std::filesystem::path& file, AssetCatalog* catalog,
                                                           std::string& error);
std::shared_ptr<const scene::ScenePlan> prepare_scene_text(std::string_view json_text, std::string source,
                                                           AssetCatalog* catalog, std::string& error);
/// The second step: builds a checked plan into `world`. Cannot fail.
SceneLoadResult build_scene(World& world, const scene::ScenePlan& plan);

/// Makes the core's own component classes (Transform) known to scene data by name.
void register_core_types();

}  // namespace engine
