// JSON -> ScenePlan: reads and checks scene and prefab files completely before
// anything reaches a world. Every error is thrown once, with its place, and caught at
// the public entry points; no exception leaves this file.
#include "platform/core/SceneJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/core/AssetCatalog.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"

namespace engine::scene {

using json = nlohmann::ordered_json;  // keeps the file's order, so errors come in the order they are written

namespace {

// Turns JSON text into a checked ScenePlan. DocumentReader goes over "objects" twice, first
// declaring ids and component classes, then filling in settings and fields, and checks the parent
// chains last. Reader converts single values as their TypeDesc asks and looks up references among
// the ids of the first pass, so it needs that pass complete before it resolves any. Both write to
// one Place, whose fail throws a LoadError that names file, object and field. The entry points
// turn it into an error string and a null or false result; read_record uses Reader alone, without
// a plan.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// "engine::Guard" -> "Guard", "Ref<engine::Guard>" stays readable.
std::string plain(std::string_view name) {
    // Only a "::" before the first '<' counts, so template arguments keep their namespace:
    // "engine::Ref<engine::Guard>" gives "Ref<engine::Guard>". With no such "::" the name comes
    // back whole.
    size_t angle = name.find('<');
    size_t cut = name.rfind("::", angle == std::string_view::npos ? std::string_view::npos : angle);
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 2));
}

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The name is left out when it is empty or the same as the id, so an unnamed object does not show
// its id twice.
std::string object_place(const std::string& id, const std::string& name) {
    std::string p = "object " + in_quotes(id);
    if (!name.empty() && name != id) p += " (" + name + ")";
    return p;
}

/// Where the value being read sits: file, object, field path.
struct Place {
    std::string file;
    std::string object;  // 'object "guard_12" (Guard 12)' or 'objects[3]'
    std::string path;    // 'DoneEnemyAI.patrolWayPoints[3]'

    // Joins the parts that are set, as in 'level.json, object "guard_12", position: expected ...'.
    // The message is complete before the throw, so the PathScope destructors that shorten the path
    // during unwinding cannot change it.
    [[noreturn]] void fail(std::string_view what) const {
        std::string m = file;
        if (!object.empty()) m += ", " + object;
        if (!path.empty()) m += ", " + path;
        m += ": ";
        m += what;
        throw LoadError(m);
    }
};

/// Appends a segment to the field path for the life of a scope.
class PathScope {
public:
    // Only the old length is kept, not a copy of the path. Scopes must therefore end in the
    // reverse order of their start: "Guard.points" has length 12, grows to 15 with "[3]", and is
    // cut back to 12.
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

std::string index_segment(size_t i) { return "[" + std::to_string(i) + "]"; }

/// Whether a component of class `type` can sit in the Ref field described by `ref_type`.
/// Classes are only known by their tables, so a throwaway instance answers the
/// question once per pair and the answer is kept for the run.
bool fits(const ComponentType& type, const TypeDesc& ref_type) {
    // An exact class match needs no instance, so this also accepts a class that has no create
    // function.
    if (type.cpp_type && *type.cpp_type == *ref_type.ref_target) return true;
    static std::map<std::pair<const ComponentType*, const TypeDesc*>, bool> answers;
    // The key is the two addresses, not their contents, so a descriptor has to stay where it is
    // for as long as answers are reused.
    auto key = std::make_pair(&type, &ref_type);
    if (auto it = answers.find(key); it != answers.end()) return it->second;
    bool ok = false;
    // Without a way to make both the component and the field, the answer stays false, and that
    // answer is remembered too.
    if (type.create && ref_type.make) {
        std::unique_ptr<Component> probe = type.create();
        std::shared_ptr<void> field = ref_type.make();
        // The field's own ref_assign decides whether the probe can go in. Both the probe and the
        // field are destroyed at the end of this block.
        ok = ref_type.ref_assign(field.get(), probe.get());
    }
    answers[key] = ok;
    return ok;
}

// --- values ------------------------------------------------------------------------------

class Reader {
public:
    /// `plan` gives the ids references may name; nullptr where references are not allowed.
    Reader(Place& place, AssetCatalog* catalog, const ScenePlan* plan)
        : place_(place), catalog_(catalog), plan_(plan) {}

    // Picks the conversion by kind and checks the JSON type on the way. Arrays and records call
    // back into this method for their parts, so nested values are checked by the same rules and
    // the path grows with each level.
    Value read(const TypeDesc& t, const json& j) {
        switch (t.kind) {
            case ValueKind::Bool:
                return Value{boolean(j)};
            case ValueKind::Int32:
                return Value{whole(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())};
            case ValueKind::Int64:
                return Value{whole(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())};
            case ValueKind::Float: {
                double d = number(j);
                // A number such as 1e39 fits a double but not a float. Refusing it here keeps it
                // from being narrowed later to something that is not the written value.
                if (std::fabs(d) > FLT_MAX) fail("expected a number within the float range, got " + describe_json(j));
                return Value{d};
            }
            case ValueKind::Double:
                return Value{number(j)};
            case ValueKind::String:
                return Value{text(j)};
            case ValueKind::Vector2: {
                auto v = floats(j, 2, 2, "[x, y]");
                // Vectors, quaternions and colours all travel as a Vec4; the parts a kind does not
                // use are zero.
                return Value{Vec4{v[0], v[1], 0, 0}};
            }
            case ValueKind::Vector3: {
                Vector3 v = vec3(j);
                return Value{Vec4{v.x, v.y, v.z, 0}};
            }
            case ValueKind::Quaternion: {
                Quaternion q = quat(j);
                return Value{Vec4{q.x, q.y, q.z, q.w}};
            }
            case ValueKind::Color:
                return Value{color(j)};
            case ValueKind::Enum:
                return Value{enumeration(t, j)};
            case ValueKind::Ref:
                return Value{ref(t, j)};
            case ValueKind::Asset:
                return Value{asset(t, j)};
            case ValueKind::Array: {
                if (!j.is_array()) fail("expected an array, got " + describe_json(j));
                ArrayValue a;
                a.items.reserve(j.size());
                for (size_t i = 0; i < j.size(); ++i) {
                    // The scope ends with each turn of the loop, so the path shows "[0]", then
                    // "[1]", and not "[0][1]".
                    PathScope s(place_, index_segment(i));
                    a.items.push_back(read(*t.element, j[i]));
                }
                return Value{std::move(a)};
            }
            case ValueKind::Record:
                // EventList has a record descriptor, but in JSON it is an array of calls. It is
                // recognised by the address of its descriptor and must be caught before record(),
                // which would refuse the array.
                if (&t == &type_of<EventList>()) return Value{event_list(j)};
                return Value{record(t, j)};
            case ValueKind::Opaque:
                // Leaves the switch for the error below, because an opaque type has no JSON form.
                break;
        }
        fail("a " + plain(t.name) + " cannot be given in scene data");
    }

    // Only the keys present in the JSON end up in the result, in the order of the file; a field
    // that is not mentioned gets no entry. An unknown key is an error, so a misspelt field cannot
    // pass unnoticed.
    RecordValue record(const TypeDesc& t, const json& j) {
        if (!j.is_object()) fail("expected an object with fields of " + plain(t.name) + ", got " + describe_json(j));
        RecordValue r;
        r.fields.reserve(j.size());
        for (const auto& [key, value] : j.items()) {
            const FieldDesc* f = t.field(key);
            if (!f) fail(plain(t.name) + " has no field " + in_quotes(key));
            // The dot is left out at the start of a path: a top-level field is "speed", while one
            // inside an array element is "points[3].x".
            PathScope s(place_, (place_.path.empty() ? "" : ".") + key);
            r.fields.emplace_back(f, read(*f->type, value));
        }
        return r;
    }

    bool boolean(const json& j) {
        if (!j.is_boolean()) fail("expected true or false, got " + describe_json(j));
        return j.get<bool>();
    }

    // Takes any JSON number that has a whole value within lo and hi, both included. The library
    // stores non-negative integers as unsigned and negative ones as signed, hence a branch for
    // each.
    int64_t whole(const json& j, int64_t lo, int64_t hi) {
        auto range = [&] {
            return "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                   describe_json(j);
        };
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            // The comparison is made in unsigned 64 bits, so a value above the int64 range is
            // refused before the cast could make it negative. The lower bound needs no test, as
            // the callers here pass a lo of zero or less.
            if (u > static_cast<uint64_t>(hi)) fail(range());
            return static_cast<int64_t>(u);
        }
        if (j.is_number_integer()) {
            int64_t v = j.get<int64_t>();
            if (v < lo || v > hi) fail(range());
            return v;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // A number written with a fraction part is fine as long as that part is zero: 3.0
            // passes this test, 3.5 does not.
            if (std::floor(d) != d) fail("expected a whole number, got " + describe_json(j));
            if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) fail(range());
            return static_cast<int64_t>(d);
        }
        fail("expected a whole number, got " + describe_json(j));
    }

    double number(const json& j) {
        if (!j.is_number()) fail("expected a number, got " + describe_json(j));
        return j.get<double>();
    }

    // An empty string is accepted here; text_at is the stricter one that refuses it.
    std::string text(const json& j) {
        if (!j.is_string()) fail("expected a string, got " + describe_json(j));
        return j.get<std::string>();
    }

    Vector3 vec3(const json& j) {
        auto v = floats(j, 3, 3, "[x, y, z]");
        return {v[0], v[1], v[2]};
    }

    /// [x, y, z] Euler degrees, or [x, y, z, w].
    Quaternion quat(const json& j) {
        auto v = floats(j, 3, 4, "[x, y, z] in degrees or [x, y, z, w]");
        // The length of the array decides its meaning: three numbers are angles in degrees, four
        // are the quaternion itself.
        if (j.size() == 3) return Quaternion::euler(v[0], v[1], v[2]);
        Quaternion q{v[0], v[1], v[2], v[3]};
        float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // The length is divided by below, so a quaternion close to zero must stop here. Others are
        // scaled to unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        if (len < 1e-6f) fail("expected a rotation, got a zero quaternion");
        return {q.x / len, q.y / len, q.z / len, q.w / len};
    }

    Vec4 color(const json& j) {
        if (j.is_string()) {
            auto c = Color::from_hex(j.get_ref<const std::string&>());
            if (!c) fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe_json(j));
            return {c->r, c->g, c->b, c->a};
        }
        auto v = floats(j, 3, 4, "[r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"");
        // Alpha is 1 when only three numbers are given, so [1, 0.5, 0] is opaque. The numbers are
        // passed on as written, without limiting them to 0 to 1.
        return {v[0], v[1], v[2], j.size() == 4 ? v[3] : 1.0f};
    }

    // Accepts a registered name or its number. When the type has no registered names there is
    // nothing to compare with, so any whole number passes and any name is refused.
    int64_t enumeration(const TypeDesc& t, const json& j) {
        auto names = [&] {
            std::string s;
            for (const auto& [n, v] : t.enum_values) s += (s.empty() ? "" : ", ") + n;
            return s;
        };
        if (j.is_string()) {
            const std::string& name = j.get_ref<const std::string&>();
            for (const auto& [n, v] : t.enum_values)
                if (n == name) return v;
            if (t.enum_values.empty())
                fail("expected the number of a " + plain(t.name) + " (its names are not registered), got " +
                     describe_json(j));
            fail("expected one of " + names() + " (or its number), got " + describe_json(j));
        }
        if (!j.is_number()) fail("expected a " + plain(t.name) + " name or number, got " + describe_json(j));
        int64_t v = whole(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        if (t.enum_values.empty()) return v;
        // With registered names the number has to be one of them, so combined or unlisted values
        // are errors.
        for (const auto& [n, value] : t.enum_values)
            if (value == v) return v;
        fail(plain(t.name) + " has no value " + std::to_string(v) + "; expected one of " + names());
    }

    /// An id of the plan, as written in the data.
    RefTarget find_id(const std::string& id) {
        // Without a plan there are no ids to look in, as when read_record builds the Reader. This
        // stops scene references and the targets of event calls; a null reference never gets this
        // far.
        if (!plan_) fail("references to scene objects are not allowed here");
        auto it = plan_->ids.find(id);
        if (it == plan_->ids.end()) fail("no object with id " + in_quotes(id));
        // Returns a copy, so callers can change its component part without touching the id table.
        return it->second;
    }

    // Needs a plan and a valid index; the callers have both because find_id succeeded first.
    std::string describe_object(int32_t index) const {
        const PlannedObject& o = plan_->objects[static_cast<size_t>(index)];
        return object_place(o.id, o.name);
    }

    // Finds the object or component a field should point to. The id is looked up first; then the
    // field type, an optional "component" class and the components declared on the object settle
    // which part is meant. The declared components must be complete, so this belongs to the second
    // pass.
    RefTarget ref(const TypeDesc& t, const json& j) {
        // Null is a valid reference to nothing and needs no plan.
        if (j.is_null()) return RefTarget{};
        if (!j.is_object() || !j.contains("ref"))
            fail("expected a reference {\"ref\": \"<id>\"} or null, got " + describe_json(j));
        for (const auto& [key, v] : j.items())
            if (key != "ref" && key != "component")
                fail("unknown key " + in_quotes(key) + " in a reference (it takes \"ref\" and \"component\")");
        const std::string id = text_at(j, "ref");
        const json* component = j.contains("component") ? &j["component"] : nullptr;
        RefTarget target = find_id(id);
        // A field for a whole object takes the object even when the id names one of its
        // components: the component part is overwritten.
        if (t.ref_to_game_object) {
            if (component) fail("a reference to an object takes no \"component\"");
            target.component = RefTarget::the_object;
            return target;
        }
        const std::string wanted = plain(detail::short_type_name(*t.ref_target));
        const PlannedObject& o = plan_->objects[static_cast<size_t>(target.object)];
        // Zero or more means the id belongs to one declared component and the number is its
        // position in the object's list. The class is then already settled, so a "component" key
        // could only contradict it.
        if (target.component >= 0) {
            if (component) fail(in_quotes(id) + " names a component; leave out \"component\"");
            const ComponentType& type = *o.components[static_cast<size_t>(target.component)].type;
            if (!fits(type, t)) fail("component " + in_quotes(id) + " is of class " + type.name + ", not " + wanted);
            return target;
        }
        const ComponentType& transform = component_type<Transform>();
        if (component) {
            if (!component->is_string()) fail("\"component\" must be a class name, got " + describe_json(*component));
            const std::string& name = component->get_ref<const std::string&>();
            // Transform is never in o.components, because declare_component refuses it. It is
            // handled by a marker instead of an index, here and in the search without a class
            // name.
            if (name == transform.name) {
                if (!fits(transform, t)) fail("expected a reference to " + wanted + ", and Transform is not one");
                target.component = RefTarget::the_transform;
                return target;
            }
            const ComponentType* named = TypeRegistry::global().find(name);
            if (!named) fail("unknown component type " + in_quotes(name));
            for (size_t i = 0; i < o.components.size(); ++i) {
                // is_a also lets the name of a base class find a derived component. The first
                // match in file order decides: if it does not fit the field, the reference fails
                // and later components are not tried.
                if (!o.components[i].type->is_a(*named)) continue;
                if (!fits(*o.components[i].type, t))
                    fail("expected a reference to " + wanted + ", and " + name + " is not one");
                target.component = static_cast<int32_t>(i);
                return target;
            }
            fail(describe_object(target.object) + " has no " + name + " component");
        }
        // Transform is tried before the listed components, so a field type that accepts it gets
        // the Transform unless "component" or a component id says otherwise.
        if (fits(transform, t)) {
            target.component = RefTarget::the_transform;
            return target;
        }
        // Takes the first component that fits, in file order. With two of the same class the
        // second can only be reached through its own id.
        for (size_t i = 0; i < o.components.size(); ++i)
            if (fits(*o.components[i].type, t)) {
                target.component = static_cast<int32_t>(i);
                return target;
            }
        fail(describe_object(target.object) + " has no " + wanted + " component");
    }

    // Null gives an empty pointer. A plain string and {"asset": "name"} mean the same, but the
    // object form refuses extra keys and an empty name.
    std::shared_ptr<Asset> asset(const TypeDesc& t, const json& j) {
        if (j.is_null()) return nullptr;
        std::string name;
        if (j.is_string()) {
            name = j.get<std::string>();
        } else if (j.is_object() && j.size() == 1 && j.contains("asset")) {
            name = text_at(j, "asset");
        } else {
            fail("expected an asset name, {\"asset\": \"<name>\"} or null, got " + describe_json(j));
        }
        const std::string wanted = plain(detail::short_type_name(*t.asset_type));
        if (!catalog_) fail("no asset catalogue in this world to find " + wanted + " " + in_quotes(name));
        // Prefabs have their own lookup, which can explain in error why one cannot be used, so
        // they do not go through the candidates below.
        if (*t.asset_type == typeid(Prefab)) {
            std::string error;
            std::shared_ptr<Prefab> prefab = catalog_->prefab(name, error);
            if (!prefab) fail("prefab " + in_quotes(name) + " cannot be used: " + error);
            return prefab;
        }
        // Several assets may share one name. The field's asset_assign is tried on each in turn
        // against a throwaway field, and the first it accepts is returned; if none fits, the error
        // gives the class of the first candidate.
        std::vector<std::shared_ptr<Asset>> candidates = catalog_->named(name);
        if (candidates.empty()) fail("no " + wanted + " named " + in_quotes(name) + " in the asset catalogue");
        std::shared_ptr<void> probe = t.make();
        for (const auto& a : candidates)
            if (t.asset_assign(probe.get(), a)) return a;
        const Asset& found = *candidates.front();
        fail("asset " + in_quotes(name) + " is of class " + plain(detail::short_type_name(typeid(found))) + ", not " +
             wanted);
    }

    EventListValue event_list(const json& j) {
        EventListValue list;
        // Null counts as an empty list, the same result as an empty array.
        if (j.is_null()) return list;
        if (!j.is_array())
            fail(
                "expected an array of calls {\"target\", \"component\", \"operation\"[, \"argument\"]}, "
                "got " +
                describe_json(j));
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope s(place_, index_segment(i));
            list.calls.push_back(call(j[i]));
        }
        return list;
    }

    // Checks a call completely against the plan and the type tables: the target exists, it has the
    // component, the component has the operation, and an argument is present exactly when the
    // operation takes one. The errors therefore appear on reading, not when the event fires.
    PlannedCall call(const json& j) {
        if (!j.is_object()) fail("expected a call {\"target\", \"component\", \"operation\"}, got " + describe_json(j));
        for (const auto& [key, v] : j.items())
            if (key != "target" && key != "component" && key != "operation" && key != "argument")
                fail("unknown key " + in_quotes(key) +
                     " in a call (it takes \"target\", \"component\", \"operation\" and \"argument\")");
        PlannedCall c;
        if (!j.contains("target")) fail("a call needs a \"target\" object");
        {
            // Only the target is read inside this scope; the checks after it concern the call as a
            // whole and report the path of the call.
            PathScope s(place_, ".target");
            const json& target = j["target"];
            std::string id;
            if (target.is_string()) {
                id = target.get<std::string>();
            } else if (target.is_object() && target.size() == 1 && target.contains("ref")) {
                id = text_at(target, "ref");
            } else {
                fail("expected an object id or {\"ref\": \"<id>\"}, got " + describe_json(target));
            }
            c.target = find_id(id);
            // The id may belong to a component, but then only its object counts. Which component
            // receives the call is chosen by the class name in "component".
            c.target.component = RefTarget::the_object;
        }
        c.component = text_at(j, "component");
        c.operation = text_at(j, "operation");
        const ComponentType* type = TypeRegistry::global().find(c.component);
        if (!type) fail("unknown component type " + in_quotes(c.component));
        const PlannedObject& target = plan_->objects[static_cast<size_t>(c.target.object)];
        // Transform does not appear among the planned components, so it has to be counted as
        // present separately.
        bool present = type == &component_type<Transform>();
        for (const auto& pc : target.components) present = present || pc.type->is_a(*type);
        if (!present) fail(describe_object(c.target.object) + " has no " + c.component + " component");
        const OpDesc* op = type->op(c.operation);
        if (!op) fail(c.component + " has no operation " + in_quotes(c.operation));
        const bool has_argument = j.contains("argument");
        if (!op->arg && has_argument) fail(c.component + "." + c.operation + " takes no argument");
        if (op->arg && !has_argument)
            fail(c.component + "." + c.operation + " takes an argument (" + plain(op->arg->name) +
                 "); give it as \"argument\"");
        if (op->arg) {
            PathScope s(place_, ".argument");
            c.arg_type = op->arg;
            // The argument goes through read() with the operation's own type, so it follows the
            // rules of a field of that type, and a reference in it is resolved against the same
            // plan.
            c.arg = std::make_shared<Value>(read(*op->arg, j["argument"]));
        }
        return c;
    }

    // Tells a missing key from a wrong value, so the two get different messages. An empty string
    // is refused, which means ids and class names read this way have at least one character.
    std::string text_at(const json& j, const char* key) {
        auto it = j.find(key);
        if (it == j.end()) fail("missing " + in_quotes(key));
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            fail(in_quotes(key) + " must be a non-empty string, got " + describe_json(*it));
        return it->get<std::string>();
    }

    // Never returns, which is why the value methods above can end with a call to it and no return
    // statement.
    [[noreturn]] void fail(std::string_view what) const { place_.fail(what); }

private:
    // Both bounds are included, and on success the result has as many numbers as the JSON array.
    // Callers that allow a range look at j.size() to see which form was given.
    std::vector<float> floats(const json& j, size_t min, size_t max, const char* shape) {
        if (!j.is_array() || j.size() < min || j.size() > max)
            fail("expected " + std::string(shape) + ", got " + describe_json(j));
        std::vector<float> out;
        out.reserve(j.size());
        for (const auto& e : j) {
            if (!e.is_number()) fail("expected " + std::string(shape) + " of numbers, got " + describe_json(j));
            out.push_back(e.get<float>());
        }
        return out;
    }

    // Shared with the DocumentReader that made this Reader, so a path opened there also appears in
    // errors raised here.
    Place& place_;
    // Not owned and may be null; asset() then refuses every name but still accepts null.
    AssetCatalog* catalog_;
    const ScenePlan* plan_;
};

// --- documents ---------------------------------------------------------------------------

/// One entry of "objects": a plain object or a prefab placement.
struct Entry {
    int32_t index = -1;  // the planned object (the instance root for a placement)
    // Null marks a plain object. For a placement it points into a prefab that held_ keeps, and its
    // ids are the ones overrides use, without the placement's prefix.
    const ScenePlan* prefab = nullptr;
    int32_t first = 0;  // placements: where the instance's objects start in the plan
    // The text for errors, made in the first pass and used again in the second pass and the parent
    // check.
    std::string place;
};

// Reads one document into one plan. The entries and the plan only grow, so an instance serves a
// single call of read.
class DocumentReader {
public:
    DocumentReader(std::string file, AssetCatalog* catalog, bool is_prefab)
        : catalog_(catalog), is_prefab_(is_prefab), plan_(std::make_shared<ScenePlan>()) {
        place_.file = std::move(file);
        // Taken from place_, because the parameter has already been moved from.
        plan_->source = place_.file;
    }

    // The order of the steps matters: fill resolves references against ids and components that
    // declare has gathered from the whole file, and check_hierarchy needs the parents that fill
    // sets.
    std::shared_ptr<ScenePlan> read(const json& doc) {
        if (!doc.is_object()) place_.fail("expected an object with an \"objects\" array, got " + describe_json(doc));
        for (const auto& [key, v] : doc.items())
            if (key != "objects") place_.fail("unknown key " + in_quotes(key) + " (a scene file has only \"objects\")");
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array())
            place_.fail("expected an \"objects\" array, got " +
                        (objects == doc.end() ? std::string("none") : describe_json(*objects)));
        // Sized once before the first pass, so entries_[i] belongs to the i-th element of
        // "objects" and references to entries stay valid.
        entries_.resize(objects->size());
        for (size_t i = 0; i < objects->size(); ++i) declare(i, (*objects)[i]);
        for (size_t i = 0; i < objects->size(); ++i) fill(i, (*objects)[i]);
        check_hierarchy();
        return plan_;
    }

private:
    // A Reader holds only a reference and two pointers, so one is made wherever it is needed.
    // During the first pass it is used for plain strings only, as the ids are still incomplete.
    Reader reader() { return Reader(place_, catalog_, plan_.get()); }

    void at_entry(size_t i) {
        place_.object = entries_[i].place;
        place_.path.clear();
    }

    void add_id(const std::string& id, RefTarget target) {
        // Objects, components and the insides of placed prefabs share one set of ids. A component
        // called "door" therefore clashes with an object called "door"; emplace keeps the first
        // and the reading stops.
        if (!plan_->ids.emplace(id, target).second) place_.fail("id " + in_quotes(id) + " is used twice in this file");
    }

    // Pass 1: ids, names and component classes, so that references may point forward.
    void declare(size_t i, const json& e) {
        Entry& entry = entries_[i];
        // Until the id is known, the position in the array is the only way to name the object, as
        // in "objects[3]".
        place_.object = "objects" + index_segment(i);
        place_.path.clear();
        if (!e.is_object()) place_.fail("expected an object, got " + describe_json(e));
        auto id_it = e.find("id");
        if (id_it == e.end()) place_.fail("missing \"id\" (every object needs one, unique in its file)");
        if (!id_it->is_string() || id_it->get_ref<const std::string&>().empty())
            place_.fail("\"id\" must be a non-empty string, got " + describe_json(*id_it));
        const std::string id = id_it->get<std::string>();
        // The slash is kept for ids made by expand_prefab. If "gate/lamp" could be written by
        // hand, it could collide with the lamp inside a placed "gate".
        if (id.find('/') != std::string::npos)
            place_.fail("id " + in_quotes(id) +
                        " contains '/', which separates a prefab instance from the objects inside it");
        std::string name;
        if (auto n = e.find("name"); n != e.end()) {
            PathScope s(place_, "name");
            name = reader().text(*n);
        }
        place_.object = entry.place = object_place(id, name);

        // A placement adds its own objects to the plan and needs none of the steps below. Keys
        // that do not go with "prefab" are refused later, in fill.
        if (e.contains("prefab")) {
            expand_prefab(entry, id, name, e);
            return;
        }
        PlannedObject o;
        o.id = id;
        o.name = name.empty() ? id : name;
        // This is the place the object will have once it is appended at the end. Ids of the object
        // and its components are stored with it before that, so nothing else may be appended to
        // the plan in between.
        entry.index = static_cast<int32_t>(plan_->objects.size());
        add_id(id, RefTarget{entry.index, RefTarget::the_object});
        if (auto comps = e.find("components"); comps != e.end()) {
            if (!comps->is_array()) {
                PathScope s(place_, "components");
                place_.fail("expected an array of components, got " + describe_json(*comps));
            }
            for (size_t k = 0; k < comps->size(); ++k) {
                PathScope s(place_, "components" + index_segment(k));
                o.components.push_back(declare_component((*comps)[k], entry.index, static_cast<int32_t>(k)));
            }
        }
        plan_->objects.push_back(std::move(o));
    }

    // Settles only the class and the id of a component. Its fields may refer to objects further
    // down the file and wait for fill_component.
    PlannedComponent declare_component(const json& c, int32_t object, int32_t index) {
        if (!c.is_object())
            place_.fail("expected a component {\"type\": ..., \"fields\": {...}}, got " + describe_json(c));
        PlannedComponent pc;
        const std::string type_name = reader().text_at(c, "type");
        pc.type = TypeRegistry::global().find(type_name);
        if (!pc.type)
            place_.fail("unknown component type " + in_quotes(type_name) +
                        " (misspelt, or its module's register_..._types() was not called)");
        if (pc.type == &component_type<Transform>())
            place_.fail(
                "every object has its Transform; give \"position\", \"rotation\" and \"scale\" on the "
                "object");
        // An abstract class has no create function, so no instance could be made from it.
        if (!pc.type->create) place_.fail("component type " + type_name + " cannot be created (it is abstract)");
        if (c.contains("id")) {
            pc.id = reader().text_at(c, "id");
            if (pc.id.find('/') != std::string::npos) place_.fail("id " + in_quotes(pc.id) + " contains '/'");
            add_id(pc.id, RefTarget{object, index});
        }
        return pc;
    }

    // Copies the objects of a prefab plan to the end of this plan, so a placement becomes ordinary
    // planned objects. Indices are shifted by the plan's size before the copy, and ids get the
    // placement's id as a prefix.
    void expand_prefab(Entry& entry, const std::string& id, const std::string& name, const json& e) {
        std::string prefab_name;
        {
            PathScope s(place_, "prefab");
            prefab_name = reader().text(e["prefab"]);
        }
        if (!catalog_) place_.fail("no asset catalogue in this world to find prefab " + in_quotes(prefab_name));
        std::string error;
        std::shared_ptr<Prefab> prefab = catalog_->prefab(prefab_name, error);
        if (!prefab) place_.fail("prefab " + in_quotes(prefab_name) + " cannot be placed: " + error);
        // The catalogue found the prefab but it has no plan yet, which is the sign that it is
        // still being read further up.
        if (!prefab->plan())
            place_.fail("prefab " + in_quotes(prefab_name) + " places itself (directly or through other prefabs)");
        const ScenePlan& pp = *prefab->plan();
        // With 5 objects already planned, the prefab's object 0 becomes 5 and its object 2 becomes
        // 7. The same shift applies to parents, references and ids.
        const auto offset = static_cast<int32_t>(plan_->objects.size());
        entry.prefab = &pp;
        entry.first = offset;
        entry.index = offset + pp.root;
        held_.push_back(std::move(prefab));  // keeps `pp` alive while this file is read

        for (size_t k = 0; k < pp.objects.size(); ++k) {
            // Works on a copy, so the prefab's own plan is unchanged and can be placed again.
            PlannedObject copy = pp.objects[k];
            // The root takes the placement's id and the others go below it: placing a prefab as
            // "gate" turns its "lamp" into "gate/lamp". Nested placements simply add another part.
            copy.id = static_cast<int32_t>(k) == pp.root ? id : id + "/" + copy.id;
            // The root has a negative parent and keeps it, so it is a root here too until fill
            // gives the placement a parent.
            if (copy.parent >= 0) copy.parent += offset;
            for (auto& c : copy.components)
                for (auto& w : c.writes) offset_refs(w.value, offset);
            plan_->objects.push_back(std::move(copy));
        }
        // Ids sorted so that a clash is reported the same way on every run.
        std::map<std::string, RefTarget> inner(pp.ids.begin(), pp.ids.end());
        for (const auto& [inner_id, target] : inner) {
            RefTarget t{target.object + offset, target.component};
            // Must agree with the renaming above: only the root object itself takes the bare id. A
            // component id on the root still becomes "gate/" and its name.
            const bool is_root = target.object == pp.root && target.component == RefTarget::the_object;
            add_id(is_root ? id : id + "/" + inner_id, t);
        }
        if (!name.empty()) plan_->objects[static_cast<size_t>(entry.index)].name = name;
        // Set again because without a name of its own the placement shows the one inherited from
        // the prefab's root.
        entry.place = object_place(id, plan_->objects[static_cast<size_t>(entry.index)].name);
    }

    // Pass 2: object settings, component fields, overrides.
    void fill(size_t i, const json& e) {
        at_entry(i);
        Entry& entry = entries_[i];
        // For a placement this is the root of the instance, so tag, position and the like replace
        // what the prefab gave it. The reference stays valid because the second pass adds no
        // objects to the plan.
        PlannedObject& o = plan_->objects[static_cast<size_t>(entry.index)];
        const bool placed = entry.prefab != nullptr;
        Reader r = reader();
        for (const auto& [key, v] : e.items()) {
            PathScope s(place_, key);
            if (key == "id" || key == "name" || key == "prefab") continue;
            if (key == "tag") {
                o.tag = r.text(v);
                if (o.tag.empty()) place_.fail("expected a tag, got an empty string");
            } else if (key == "layer") {
                o.layer = static_cast<int>(r.whole(v, 0, 31));
            } else if (key == "active") {
                o.active = r.boolean(v);
            } else if (key == "position") {
                o.position = r.vec3(v);
            } else if (key == "rotation") {
                o.rotation = r.quat(v);
            } else if (key == "scale") {
                // A single number scales all three axes alike: 2 means [2, 2, 2].
                o.scale = v.is_number() ? Vector3::one() * static_cast<float>(r.number(v)) : r.vec3(v);
            } else if (key == "parent") {
                o.parent = parent_of(v);
            } else if (key == "keep_across_scenes") {
                o.keep_across_scenes = r.boolean(v);
            } else if (key == "components") {
                // For a plain object the key is accepted here and its contents are read after the
                // loop, when the path no longer starts with the key.
                if (placed) place_.fail("a prefab placement takes \"overrides\", not \"components\"");
            } else if (key == "overrides") {
                if (!placed) place_.fail("\"overrides\" belong to a prefab placement (an object with \"prefab\")");
            } else {
                place_.fail("unknown key " + in_quotes(key) +
                            " (an object takes id, name, tag, layer, active, position, rotation, scale, parent, "
                            "keep_across_scenes, components, prefab, overrides)");
            }
        }
        if (placed) {
            if (auto overrides = e.find("overrides"); overrides != e.end()) fill_overrides(entry, *overrides);
            return;
        }
        // The first pass has checked that this is an array and added one planned component per
        // element, in the same order, so k fits both lists.
        if (auto comps = e.find("components"); comps != e.end())
            for (size_t k = 0; k < comps->size(); ++k) fill_component(o.components[k], (*comps)[k], k);
    }

    // Null makes the object a root. Any object id in the plan will do, also one inside a placed
    // prefab such as "gate/lamp"; loops are found later, in check_hierarchy.
    int32_t parent_of(const json& v) {
        if (v.is_null()) return -1;
        Reader r = reader();
        const std::string id = r.text(v);
        RefTarget t = r.find_id(id);
        if (t.component != RefTarget::the_object) place_.fail(in_quotes(id) + " is a component; a parent is an object");
        return t.object;
    }

    void fill_component(PlannedComponent& pc, const json& c, size_t k) {
        {
            PathScope s(place_, "components" + index_segment(k));
            for (const auto& [key, v] : c.items()) {
                if (key == "type" || key == "id" || key == "fields") continue;
                // Anything that gets here must be "enabled", and only behaviours have that switch.
                if (key != "enabled")
                    place_.fail("unknown key " + in_quotes(key) + " (a component takes type, id, enabled, fields)");
                if (!pc.type->is_behaviour)
                    place_.fail("\"enabled\" is for behaviours; " + pc.type->name + " has none");
                pc.enabled = reader().boolean(v);
            }
        }
        // The place of a field error is "Class.field", as the class's table names it.
        if (auto fields = c.find("fields"); fields != c.end()) read_fields(pc, *fields);
    }

    // Adds one write per key after those already there. For an override these are the prefab's own
    // writes, so the new ones come later in the list. Each value is checked against the type of
    // its field.
    void read_fields(PlannedComponent& pc, const json& fields) {
        if (!fields.is_object()) {
            PathScope s(place_, pc.type->name + ".fields");
            place_.fail("expected an object of field values, got " + describe_json(fields));
        }
        Reader r = reader();
        for (const auto& [key, v] : fields.items()) {
            PathScope s(place_, pc.type->name + "." + key);
            const FieldDesc* f = pc.type->field(key);
            if (!f) place_.fail(pc.type->name + " has no field " + in_quotes(key));
            pc.writes.push_back(FieldWrite{f, r.read(*f->type, v)});
        }
    }

    // Each override picks one component of the instance and adds field values to it. "component"
    // is tried as a class name on the chosen object first, and as a component id inside the prefab
    // if that finds nothing.
    void fill_overrides(const Entry& entry, const json& overrides) {
        if (!overrides.is_array()) {
            PathScope s(place_, "overrides");
            place_.fail("expected an array of {\"object\", \"component\", \"fields\"}, got " +
                        describe_json(overrides));
        }
        for (size_t m = 0; m < overrides.size(); ++m) {
            const json& ov = overrides[m];
            PathScope s(place_, "overrides" + index_segment(m));
            if (!ov.is_object())
                place_.fail("expected {\"object\", \"component\", \"fields\"}, got " + describe_json(ov));
            for (const auto& [key, v] : ov.items())
                if (key != "object" && key != "component" && key != "fields")
                    place_.fail("unknown key " + in_quotes(key) + " (an override takes object, component, fields)");
            Reader r = reader();
            // Without "object" the override is meant for the root of the instance.
            int32_t object = entry.index;
            bool object_named = false;
            if (ov.contains("object")) {
                const std::string inner = r.text_at(ov, "object");
                // Looked up in the prefab's own ids, so the data says "lamp" and not "gate/lamp".
                // An id that belongs to a component is not accepted as an object.
                auto it = entry.prefab->ids.find(inner);
                if (it == entry.prefab->ids.end() || it->second.component != RefTarget::the_object)
                    place_.fail("the prefab has no object with id " + in_quotes(inner));
                // From the prefab's numbering to this plan's: with first at 5, inner object 2 is
                // object 7.
                object = entry.first + it->second.object;
                object_named = true;
            }
            const std::string component = r.text_at(ov, "component");
            PlannedObject& target = plan_->objects[static_cast<size_t>(object)];
            PlannedComponent* pc = nullptr;
            // A base class name also matches, and the first such component on the object is taken.
            if (const ComponentType* named = TypeRegistry::global().find(component))
                for (auto& c : target.components)
                    if (c.type->is_a(*named)) {
                        pc = &c;
                        break;
                    }
            if (!pc) {
                // Not a class on that object: a component id inside the prefab.
                auto it = entry.prefab->ids.find(component);
                // If "object" was given, the component has to sit on that object. If not, its id
                // may lead to any object of the prefab, not just the root.
                if (it != entry.prefab->ids.end() && it->second.component >= 0 &&
                    (!object_named || entry.first + it->second.object == object)) {
                    PlannedObject& owner = plan_->objects[static_cast<size_t>(entry.first + it->second.object)];
                    pc = &owner.components[static_cast<size_t>(it->second.component)];
                }
            }
            if (!pc)
                place_.fail((object_named ? object_place(target.id, target.name) : std::string("the prefab's root")) +
                            " has no component " + in_quotes(component) +
                            " (a class name on it, or a component id inside the prefab)");
            if (!ov.contains("fields")) place_.fail("an override needs \"fields\"");
            // Separates the override from the field that read_fields adds, as in "overrides[2]
            // Guard.speed". The enclosing scope cuts off the space as well.
            place_.path += " ";
            read_fields(*pc, ov["fields"]);
        }
    }

    // Runs after both passes, when no parent will change any more. It looks for loops, then for
    // kept objects that are not roots, and for a prefab sets plan_->root, which expand_prefab
    // relies on when the prefab is placed.
    void check_hierarchy() {
        const size_t n = plan_->objects.size();
        // Which entry each planned object came from, for the place of an error.
        std::vector<int32_t> entry_of(n, -1);
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.prefab) {
                entry_of[static_cast<size_t>(e.index)] = static_cast<int32_t>(i);
            } else {
                // All objects of an instance lead back to their one placement, since the file has
                // no other text to point to for them.
                for (size_t k = 0; k < e.prefab->objects.size(); ++k)
                    entry_of[static_cast<size_t>(e.first) + k] = static_cast<int32_t>(i);
            }
        }
        // Replaces object and path outright instead of using a PathScope, because the callers fail
        // straight afterwards.
        auto at_object = [&](size_t index, const char* path) {
            place_.object = entries_[static_cast<size_t>(entry_of[index])].place;
            place_.path = path;
        };

        std::vector<uint8_t> state(n, 0);  // 0 not seen, 1 on the chain being walked, 2 known good
        for (size_t i = 0; i < n; ++i) {
            std::vector<int32_t> chain;
            int32_t j = static_cast<int32_t>(i);
            // Stops at a root, at an object already known to be good, or at one met on this same
            // walk. Every object changes from 0 only once, so long shared chains cost no repeated
            // work.
            while (j >= 0 && state[static_cast<size_t>(j)] == 0) {
                state[static_cast<size_t>(j)] = 1;
                chain.push_back(j);
                j = plan_->objects[static_cast<size_t>(j)].parent;
            }
            // State 1 can only come from the current walk, as finished chains are set to 2.
            // Reaching it again means the chain has closed on itself.
            if (j >= 0 && state[static_cast<size_t>(j)] == 1) {
                std::string loop;
                bool in_loop = false;
                for (int32_t c : chain) {
                    // Objects before the meeting point only lead into the loop and are skipped. A
                    // chain a, b, c that returns to b is shown as "b -> c -> b".
                    in_loop = in_loop || c == j;
                    if (in_loop) loop += plan_->objects[static_cast<size_t>(c)].id + " -> ";
                }
                loop += plan_->objects[static_cast<size_t>(j)].id;
                at_object(static_cast<size_t>(j), "parent");
                place_.fail("the parent chain loops back to this object (" + loop + ")");
            }
            for (int32_t c : chain) state[static_cast<size_t>(c)] = 2;
        }

        std::vector<size_t> roots;
        for (size_t i = 0; i < n; ++i) {
            const PlannedObject& o = plan_->objects[i];
            if (o.parent < 0) roots.push_back(i);
            if (o.keep_across_scenes && o.parent >= 0) {
                at_object(i, "keep_across_scenes");
                place_.fail("only root objects are kept across scenes; this one has parent " +
                            in_quotes(plan_->objects[static_cast<size_t>(o.parent)].id));
            }
        }
        if (is_prefab_) {
            // This error is about the whole file, so no object or path may be left in its place.
            place_.object.clear();
            place_.path.clear();
            if (roots.size() != 1) {
                std::string list;
                for (size_t r : roots) list += (list.empty() ? "" : ", ") + in_quotes(plan_->objects[r].id);
                place_.fail("a prefab needs exactly one root object (one without \"parent\"); it has " +
                            std::to_string(roots.size()) + (list.empty() ? "" : ": " + list));
            }
            // There is exactly one root at this point, so front() is valid.
            plan_->root = static_cast<int32_t>(roots.front());
        }
    }

    Place place_;
    AssetCatalog* catalog_;
    bool is_prefab_;
    std::shared_ptr<ScenePlan> plan_;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<Prefab>> held_;
};

// The one way from text to plan for both scenes and prefabs. Malformed JSON ends it before any
// reader is made; a LoadError from the reader becomes the error text. The result is null whenever
// error was set here.
std::shared_ptr<const ScenePlan> prepare_document(std::string_view text, std::string source, AssetCatalog* catalog,
                                                  bool is_prefab, std::string& error) {
    json doc;
    if (!parse_json(text, source, doc, error)) return nullptr;
    try {
        return DocumentReader(std::move(source), catalog, is_prefab).read(doc);
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        error = source + ": " + e.what();  // a value the checks above let through; still no crash
    }
    return nullptr;
}

}  // namespace

// --- shared helpers ------------------------------------------------------------------------

bool parse_json(std::string_view text, const std::string& source, json& out, std::string& error) {
    try {
        // If the text is malformed, parse throws before the assignment, so out keeps its old
        // value.
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::parse_error& e) {
        // e.byte counts the characters read, the offending one included (the end of the
        // input counts as one more).
        size_t line = 1, column = 0;
        for (size_t i = 0; i < e.byte; ++i) {
            // The count may go one past the end of the text, so the index has to be checked before
            // the character is read.
            if (i < text.size() && text[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        // Happens when the last character counted is a line break; the error is then placed at the
        // start of the next line.
        if (column == 0) column = 1;
        std::string detail = e.what();
        // The library's message carries its own position. It is cut after the ": " that follows
        // "column ", since the position is written in front below; if the message does not have
        // this form, it is kept whole.
        if (size_t at = detail.find("column "); at != std::string::npos)
            if (size_t colon = detail.find(": ", at); colon != std::string::npos) detail = detail.substr(colon + 2);
        error = source + ", line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": malformed JSON: " + detail;
        return false;
    }
}

bool read_text_file(const std::filesystem::path& file, std::string& out, std::string& error) {
    // Binary mode keeps the bytes as they are in the file, with no conversion of line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        error = file.string() + ": cannot read (read error)";
        return false;
    }
    // Reached only on success, so out is unchanged when the file cannot be opened. An empty file
    // gives an empty string and true, and is left for the JSON parser to refuse.
    out = std::move(s).str();
    return true;
}

// Describes the value found, for the "got ..." part of messages. Scalars are shown with their
// value, arrays only by their size and objects only by kind, so that the message stays short.
std::string describe_json(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "number " + j.dump();
        case json::value_t::string: {
            std::string s = j.get<std::string>();
            // A longer string is shown by its first 37 bytes and three dots, 40 in all.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "string \"" + s + "\"";
        }
        case json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case json::value_t::object:
            return "an object";
        default:
            return "a binary value";
    }
}

// Reads a single record into dst without a scene around it. The Reader gets no plan, so a
// reference to a scene object or an event call is an error, while null references and assets can
// still be read.
bool read_record(const TypeDesc& record, const json& j, void* dst, AssetCatalog* catalog, const std::string& place,
                 std::string& error) {
    Place p;
    p.file = place;
    try {
        Reader reader(p, catalog, nullptr);
        // The whole record is read and checked before anything is applied, so an error in the JSON
        // leaves dst as it was.
        Value v{reader.record(record, j)};
        // No built objects are needed, because without a plan the value cannot hold a reference to
        // one.
        apply_value(record, v, dst, BuiltObjects{});
        return true;
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        error = place + ": " + e.what();
    }
    return false;
}

// Read as a prefab, the document must have exactly one root, and the plan's root index is set.
std::shared_ptr<const ScenePlan> prepare_prefab_text(std::string_view text, std::string source, AssetCatalog* catalog,
                                                     std::string& error) {
    return prepare_document(text, std::move(source), catalog, true, error);
}

}  // namespace engine::scene

namespace engine {

// Read as a scene, the document may have any number of roots, also none, and the plan's root is
// left alone.
std::shared_ptr<const scene::ScenePlan> prepare_scene_text(std::string_view json_text, std::string source,
                                                           AssetCatalog* catalog, std::string& error) {
    return scene::prepare_document(json_text, std::move(source), catalog, false, error);
}

std::shared_ptr<const scene::ScenePlan> prepare_scene_file(const std::filesystem::path& file, AssetCatalog* catalog,
                                                           std::string& error) {
    std::string text;
    if (!scene::read_text_file(file, text, error)) return nullptr;
    // The file's path serves as the source name, so it stands at the front of error messages.
    return prepare_scene_text(text, file.string(), catalog, error);
}

}  // namespace engine
