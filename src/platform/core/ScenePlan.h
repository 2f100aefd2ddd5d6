// The scene loader's checked form of scene data, between the JSON and the world.
//
// Loading is two steps so that bad data never touches the world: the JSON of a
// scene (or prefab) is read and checked completely into a ScenePlan — every
// component class, field, value, reference and asset already resolved — and
// only then is the plan built into a world, which cannot fail. A scene switch
// checks the new scene before the old one is unloaded, so a broken scene
// leaves the current one running.
//
// Loader internals: game code uses SceneLoader.h, Prefab.h and SceneManager.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/core/Registry.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;
class Component;
class Object;
class World;

namespace scene {

/// What a reference in scene data points at, as indices into the plan.
struct RefTarget {
    static constexpr int32_t the_object = -1;
    static constexpr int32_t the_transform = -2;

    int32_t object = -1;             // -1: an empty reference
    int32_t component = the_object;  // or the_transform, or an index into the object's planned components
};

struct Value;
struct FieldWrite;

struct ArrayValue {
    std::vector<Value> items;
};
struct RecordValue {
    std::vector<FieldWrite> fields;  // only the fields the data names
};
struct PlannedCall {
    RefTarget target;
    std::string component;
    std::string operation;
    const TypeDesc* arg_type = nullptr;  // nullptr: the operation takes no argument
    std::shared_ptr<Value> arg;
};
struct EventListValue {
    std::vector<PlannedCall> calls;
};

using Vec4 = std::array<float, 4>;

/// One checked value, shaped like the type it will be written into.
struct Value {
    std::variant<std::monostate, bool, int64_t, double, std::string, Vec4, RefTarget, std::shared_ptr<Asset>,
                 ArrayValue, RecordValue, EventListValue>
        data;
};

struct FieldWrite {
    const FieldDesc* field = nullptr;
    Value value;
};

struct PlannedComponent {
    const ComponentType* type = nullptr;
    std::string id;                  // "" when the data gives none
    std::optional<bool> enabled;     // behaviours only
    std::vector<FieldWrite> writes;  // in order: a prefab's own values, then a placement's overrides
};

struct PlannedObject {
    std::string id;  // full id: "guard_12", or "guard_12/body" inside a prefab instance
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool keep_across_scenes = false;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int32_t parent = -1;
    std::vector<PlannedComponent> components;
};

/// A checked scene or prefab: objects in scene order (prefab instances expanded in place).
struct ScenePlan {
    std::string source;  // the file (or fixture name) it was read from
    std::vector<PlannedObject> objects;
    /// Every object and component id of the document, full ids.
    std::unordered_map<std::string, RefTarget> ids;
    /// Prefabs: the one object without a parent.
    int32_t root = -1;
};

/// Shifts every object index inside `v` by `by` (a prefab plan copied into a scene plan).
void offset_refs(Value& v, int32_t by);

/// The world objects a plan was built into, so references can be resolved.
struct BuiltObjects {
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
    Object* resolve(const RefTarget& t) const;
};

/// Writes a checked value into a field of type `type` at `dst`.
void apply_value(const TypeDesc& type, const Value& v, void* dst, const BuiltObjects& built);

/// Creates the plan's objects in `world` and fills `built`. The caller holds a
/// World::CreationBatch, so nothing is created-called before every field is written.
void build_plan(World& world, const ScenePlan& plan, BuiltObjects& built);

}  // namespace scene
}  // namespace engine
