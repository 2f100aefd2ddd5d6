// Values of scene data: numbers, vectors, references, assets and event lists, read
// against the type descriptions of the registration tables.
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/core/AssetCatalog.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Log.h"
#include "platform/core/SceneJson.h"
#include "platform/core/SceneReading.h"
#include "platform/core/Transform.h"

namespace engine::scene {

// Searches for the last "::" that starts no later than the first '<', so namespaces inside
// template arguments are kept: "engine::Ref<engine::Guard>" becomes "Ref<engine::Guard>". A name
// without "::" comes back whole.
std::string plain(std::string_view name) {
    size_t angle = name.find('<');
    size_t cut = name.rfind("::", angle == std::string_view::npos ? std::string_view::npos : angle);
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 2));
}

// Ids, keys and names come from the data: a 10 MB key is cut, not echoed whole.
std::string in_quotes(std::string_view s) { return "\"" + clip_for_message(s, 80) + "\""; }

std::string object_place(const std::string& id, const std::string& name) {
    std::string p = "object " + in_quotes(id);
    if (!name.empty() && name != id) p += " (" + clip_for_message(name, 80) + ")";
    return p;
}

std::string index_segment(size_t i) { return "[" + std::to_string(i) + "]"; }

// Joins the parts that are not empty, as in: level.json, object "patrol_2" (Patrol 2),
// WaypointGroup.wayPoints[3]: expected a number, got null. The message is complete before the
// throw, so it keeps the full path even though the PathScopes shorten it again while the stack
// unwinds.
void Place::fail(std::string_view what) const {
    std::string m = file;
    if (!object.empty()) m += ", " + object;
    if (!path.empty()) m += ", " + clip_for_message(path, 200);
    m += ": ";
    m += what;
    throw LoadError(m);
}

namespace {

/// Whether a component of class `type` can sit in the Ref field described by `ref_type`:
/// the class's lineage is recorded when it registers, so this is a type question only.
bool fits(const ComponentType& type, const TypeDesc& ref_type) { return type.is_a(*ref_type.ref_target); }

}  // namespace

// Picks the reader by the described kind and calls itself for array elements and, through
// record(), for fields. Several kinds share one stored form: both integer sizes and enums end as
// int64_t, Float and Double as double, and vectors, quaternions and colours as Vec4 with unused
// places set to 0.
Value Reader::read(const TypeDesc& t, const json& j) {
    switch (t.kind) {
        case ValueKind::Bool:
            return Value{boolean(j)};
        case ValueKind::Int32:
            return Value{whole(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())};
        case ValueKind::Int64:
            return Value{whole(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())};
        case ValueKind::Float:
            return Value{static_cast<double>(float_number(j))};
        case ValueKind::Double:
            return Value{number(j)};
        case ValueKind::String:
            return Value{text(j)};
        case ValueKind::Vector2: {
            auto v = floats(j, 2, 2, "[x, y]");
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
                PathScope s(place_, index_segment(i));
                a.items.push_back(read(*t.element, j[i]));
            }
            return Value{std::move(a)};
        }
        case ValueKind::Record:
            // An event list is described as a Record, but its data is an array of calls, which
            // record() would refuse. The test compares addresses, so it relies on type_of giving
            // the same description object each time.
            if (&t == &type_of<EventList>()) return Value{event_list(j)};
            return Value{record(t, j)};
        case ValueKind::Opaque:
            break;
    }
    fail("a " + plain(t.name) + " cannot be given in scene data");
}

// Keeps the order of the data and writes nothing for a field the data leaves out, so applying the
// result touches the named fields alone.
RecordValue Reader::record(const TypeDesc& t, const json& j) {
    if (!j.is_object()) fail("expected an object with fields of " + plain(t.name) + ", got " + describe_json(j));
    RecordValue r;
    r.fields.reserve(j.size());
    for (const auto& [key, value] : j.items()) {
        const FieldDesc* f = t.field(key);
        if (!f) fail(plain(t.name) + " has no field " + in_quotes(key));
        // The dot is left out at the start of a path: key "a" gives "a", and key "b" inside it
        // gives "a.b". The scope opens after the field lookup, so an unknown key is reported at
        // the record that holds it.
        PathScope s(place_, (place_.path.empty() ? "" : ".") + key);
        r.fields.push_back(FieldWrite{f, read(*f->type, value)});
    }
    return r;
}

bool Reader::boolean(const json& j) {
    if (!j.is_boolean()) fail("expected true or false, got " + describe_json(j));
    return j.get<bool>();
}

// Accepts the three ways the JSON library stores a number and checks each against the range before
// converting. The unsigned branch compares with hi alone, so lo must not be above 0 and hi must
// not be negative.
int64_t Reader::whole(const json& j, int64_t lo, int64_t hi) {
    auto range = [&] {
        return "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
               describe_json(j);
    };
    // Has to come before the signed test, because is_number_integer() is also true for unsigned
    // values. Read as int64_t, 9223372036854775808 would turn negative and could pass the range
    // check.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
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
        // Whole numbers written as floats are welcome: 3.0 and 2e3 pass, 3.5 does not.
        if (std::floor(d) != d) fail("expected a whole number, got " + describe_json(j));
        // hi + 1 is a power of two, exact as a double (hi itself rounds up to it for int64).
        if (d < static_cast<double>(lo) || d >= static_cast<double>(hi) + 1.0) fail(range());
        // The range test has to come first, since casting a double that int64_t cannot hold is
        // undefined behaviour.
        return static_cast<int64_t>(d);
    }
    fail("expected a whole number, got " + describe_json(j));
}

// Integers are converted too; beyond 2^53 a double can no longer hold each of them exactly.
double Reader::number(const json& j) {
    if (!j.is_number()) fail("expected a number, got " + describe_json(j));
    return j.get<double>();
}

float Reader::float_number(const json& j) {
    double d = number(j);
    // Checked while still a double: 1e39 is a valid double but lies beyond FLT_MAX, and narrowing
    // it first would lose the value the message should show.
    if (std::fabs(d) > FLT_MAX) fail("expected a number within the float range, got " + describe_json(j));
    return static_cast<float>(d);
}

std::string Reader::text(const json& j) {
    if (!j.is_string()) fail("expected a string, got " + describe_json(j));
    return j.get<std::string>();
}

Vector3 Reader::vec3(const json& j) {
    auto v = floats(j, 3, 3, "[x, y, z]");
    return {v[0], v[1], v[2]};
}

/// [x, y, z] Euler degrees, or [x, y, z, w].
Quaternion Reader::quat(const json& j) {
    // The number of elements chooses the form: three are angles, four are the quaternion itself.
    auto v = floats(j, 3, 4, "[x, y, z] in degrees or [x, y, z, w]");
    if (j.size() == 3) return Quaternion::euler(v[0], v[1], v[2]);
    Quaternion q{v[0], v[1], v[2], v[3]};
    // The four numbers need not have unit length: [0, 0, 0, 2] has length 2 and becomes [0, 0, 0,
    // 1]. A length under 1e-6 gives no usable direction to divide out, so it is refused.
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len < 1e-6f) fail("expected a rotation, got a zero quaternion");
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Alpha defaults to 1 when three numbers are given. Number channels are not clamped, so [2, 0, 0]
// is stored as 2, 0, 0, 1.
Vec4 Reader::color(const json& j) {
    if (j.is_string()) {
        auto c = Color::from_hex(j.get_ref<const std::string&>());
        if (!c) fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe_json(j));
        return {c->r, c->g, c->b, c->a};
    }
    auto v = floats(j, 3, 4, "[r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"");
    return {v[0], v[1], v[2], j.size() == 4 ? v[3] : 1.0f};
}

// A name is turned into its registered number and a number must be one of the registered values,
// so both spellings give the same int64_t. An enum without registered names can be given by number
// alone.
int64_t Reader::enumeration(const TypeDesc& t, const json& j) {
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
    // The full int64_t range is allowed here because the list of registered values below does the
    // real checking; with no list, any whole number is taken.
    int64_t v = whole(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    if (t.enum_values.empty()) return v;
    for (const auto& [n, value] : t.enum_values)
        if (value == v) return v;
    fail(plain(t.name) + " has no value " + std::to_string(v) + "; expected one of " + names());
}

/// An id of the plan, as written in the data.
RefTarget Reader::find_id(const std::string& id) {
    // This is the gate for all use of plan_: ref() and call() go through here before they or
    // describe_object() dereference it, so a reader without a plan fails with a message instead.
    // Keep the lookup ahead of any access to plan_->objects.
    if (!plan_) fail("references to scene objects are not allowed here");
    auto it = plan_->ids.find(id);
    // Ids have to be in the plan before the values that name them are read, or a reference to a
    // later object would fail here. The target found may be an object or one of its components.
    if (it == plan_->ids.end()) fail("no object with id " + in_quotes(id));
    return it->second;
}

std::string Reader::describe_object(int32_t index) const {
    const PlannedObject& o = plan_->objects[static_cast<size_t>(index)];
    return object_place(o.id, o.name);
}

// Resolves in order of precision: an object field takes the object; an id that names a component
// takes that component; a "component" class name picks from the object; otherwise the field's own
// type does the picking. Null gives the empty target, with object index -1.
RefTarget Reader::ref(const TypeDesc& t, const json& j) {
    if (j.is_null()) return RefTarget{};
    if (!j.is_object() || !j.contains("ref"))
        fail("expected a reference {\"ref\": \"<id>\"} or null, got " + describe_json(j));
    for (const auto& [key, v] : j.items())
        if (key != "ref" && key != "component")
            fail("unknown key " + in_quotes(key) + " in a reference (it takes \"ref\" and \"component\")");
    const std::string id = text_at(j, "ref");
    // The contains() test is needed because operator[] on a const JSON object must not be given a
    // missing key.
    const json* component = j.contains("component") ? &j["component"] : nullptr;
    RefTarget target = find_id(id);
    if (t.ref_to_game_object) {
        if (component) fail("a reference to an object takes no \"component\"");
        // Overwritten because the id may name a component; the field then gets the object that
        // holds it.
        target.component = RefTarget::the_object;
        return target;
    }
    const std::string wanted = plain(detail::short_type_name(*t.ref_target));
    const PlannedObject& o = plan_->objects[static_cast<size_t>(target.object)];
    // A component index of 0 or more means the id belongs to a component: target {4, 2} is the
    // third planned component of object 4. Its class is already fixed, so it is checked against
    // the field and no search is made.
    if (target.component >= 0) {
        if (component) fail(in_quotes(id) + " names a component; leave out \"component\"");
        const ComponentType& type = *o.components[static_cast<size_t>(target.component)].type;
        if (!fits(type, t)) fail("component " + in_quotes(id) + " is of class " + type.name + ", not " + wanted);
        return target;
    }
    // Transform is not looked for among the planned components. It has its own marker,
    // the_transform, so it needs separate handling in both the named and the unnamed case.
    const ComponentType& transform = component_type<Transform>();
    if (component) {
        if (!component->is_string()) fail("\"component\" must be a class name, got " + describe_json(*component));
        const std::string& name = component->get_ref<const std::string&>();
        if (name == transform.name) {
            if (!fits(transform, t)) fail("expected a reference to " + wanted + ", and Transform is not one");
            target.component = RefTarget::the_transform;
            return target;
        }
        const ComponentType* named = TypeRegistry::global().find(name);
        if (!named) fail("unknown component type " + in_quotes(name));
        // The name may be a base class, as is_a() accepts derived ones. The first match in planned
        // order decides, and if it does not fit the field the read fails without trying later
        // ones. To reach the second of two components of one class, the data must use that
        // component's own id.
        for (size_t i = 0; i < o.components.size(); ++i) {
            if (!o.components[i].type->is_a(*named)) continue;
            if (!fits(*o.components[i].type, t))
                fail("expected a reference to " + wanted + ", and " + name + " is not one");
            target.component = static_cast<int32_t>(i);
            return target;
        }
        fail(describe_object(target.object) + " has no " + name + " component");
    }
    // Transform is tried before the planned components, so a field whose type is a base of
    // Transform gets the Transform even when other components would fit.
    if (fits(transform, t)) {
        target.component = RefTarget::the_transform;
        return target;
    }
    for (size_t i = 0; i < o.components.size(); ++i)
        if (fits(*o.components[i].type, t)) {
            target.component = static_cast<int32_t>(i);
            return target;
        }
    fail(describe_object(target.object) + " has no " + wanted + " component");
}

// Null is a valid empty asset and returns before the catalogue is needed. Otherwise the name is
// looked up and the result must suit the field's asset class.
std::shared_ptr<Asset> Reader::asset(const TypeDesc& t, const json& j) {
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
    // Prefabs have their own lookup, which also says why one cannot be used; that reason is passed
    // on in the message.
    if (*t.asset_type == typeid(Prefab)) {
        std::string error;
        std::shared_ptr<Prefab> prefab = catalog_->prefab(name, error);
        if (!prefab) fail("prefab " + in_quotes(name) + " cannot be used: " + error);
        return prefab;
    }
    std::vector<std::shared_ptr<Asset>> candidates = catalog_->named(name);
    if (candidates.empty()) fail("no " + wanted + " named " + in_quotes(name) + " in the asset catalogue");
    // A scratch value of the field's type takes the trial assignments, so the class check touches
    // no real field. Assets of different classes may share a name; the first one the field accepts
    // is returned.
    std::shared_ptr<void> probe = t.make();
    for (const auto& a : candidates)
        if (t.asset_assign(probe.get(), a)) return a;
    // The list is known not to be empty here. The message names the class of the first candidate,
    // even if several were tried.
    const Asset& found = *candidates.front();
    fail("asset " + in_quotes(name) + " is of class " + plain(detail::short_type_name(typeid(found))) + ", not " +
         wanted);
}

// Null means no calls, the same as an empty array. Each call is read under its index, so an error
// place can end in "[1].target".
EventListValue Reader::event_list(const json& j) {
    EventListValue list;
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

// Checks a call completely against the plan and the registry: target, class, presence on the
// object, operation and argument. It needs a plan, which find_id() enforces before the target
// object is looked at.
PlannedCall Reader::call(const json& j) {
    if (!j.is_object()) fail("expected a call {\"target\", \"component\", \"operation\"}, got " + describe_json(j));
    // Unknown keys are refused so that a misspelt "argument" is reported as such instead of being
    // dropped.
    for (const auto& [key, v] : j.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
            fail("unknown key " + in_quotes(key) +
                 " in a call (it takes \"target\", \"component\", \"operation\" and \"argument\")");
    PlannedCall c;
    if (!j.contains("target")) fail("a call needs a \"target\" object");
    {
        // The inner block ends this scope early; errors about the component or operation are then
        // placed at the call, not at its target.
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
        // An id that names a component is reduced to its object, since "component" states the
        // class to call.
        c.target.component = RefTarget::the_object;
    }
    c.component = text_at(j, "component");
    c.operation = text_at(j, "operation");
    const ComponentType* type = TypeRegistry::global().find(c.component);
    if (!type) fail("unknown component type " + in_quotes(c.component));
    const PlannedObject& target = plan_->objects[static_cast<size_t>(c.target.object)];
    bool present = type == &component_type<Transform>();
    // A base class name counts as present when a derived component is planned. The operation is
    // still looked up on the class as named.
    for (const auto& pc : target.components) present = present || pc.type->is_a(*type);
    if (!present) fail(describe_object(c.target.object) + " has no " + c.component + " component");
    const OpDesc* op = type->op(c.operation);
    if (!op) fail(c.component + " has no operation " + in_quotes(c.operation));
    // An explicit null counts as given: it is refused for an operation without an argument, and
    // otherwise goes to read(), where a reference or asset argument accepts it.
    const bool has_argument = j.contains("argument");
    if (!op->arg && has_argument) fail(c.component + "." + c.operation + " takes no argument");
    if (op->arg && !has_argument)
        fail(c.component + "." + c.operation + " takes an argument (" + plain(op->arg->name) +
             "); give it as \"argument\"");
    // The argument goes through read() like any field value, so it can itself be a reference, an
    // asset or a record. Without one, arg_type and arg both stay null.
    if (op->arg) {
        PathScope s(place_, ".argument");
        c.arg_type = op->arg;
        c.arg = std::make_shared<Value>(read(*op->arg, j["argument"]));
    }
    return c;
}

// Missing, not a string and empty are all errors, so callers can use the result as an id or a name
// without testing for emptiness.
std::string Reader::text_at(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) fail("missing " + in_quotes(key));
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        fail(in_quotes(key) + " must be a non-empty string, got " + describe_json(*it));
    return it->get<std::string>();
}

// The result has as many elements as the array, between min and max, so callers may index up to
// min freely and must check the size beyond that. The shape text is used in messages only.
std::vector<float> Reader::floats(const json& j, size_t min, size_t max, const char* shape) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        fail("expected " + std::string(shape) + ", got " + describe_json(j));
    std::vector<float> out;
    out.reserve(j.size());
    for (const auto& e : j) {
        if (!e.is_number()) fail("expected " + std::string(shape) + " of numbers, got " + describe_json(j));
        const double d = e.get<double>();
        // Tested on the double, before narrowing, as in float_number().
        if (std::fabs(d) > FLT_MAX)
            fail("expected " + std::string(shape) + " of numbers within the float range, got " + describe_json(e));
        out.push_back(static_cast<float>(d));
    }
    return out;
}

// Keeps messages short: arrays show their size, objects nothing of their content, and a string
// over 40 bytes is cut to its first 37 plus "...".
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

// Reads a single record outside any scene. With no plan, a reference must be null and an event
// list empty, which is why an empty BuiltObjects is enough for apply_value(). The record is read
// in full before anything is written, so data that fails to read leaves dst as it was.
bool read_record(const TypeDesc& record, const json& j, void* dst, AssetCatalog* catalog, const std::string& place,
                 std::string& error) {
    Place p;
    p.file = place;
    try {
        Reader reader(p, catalog, nullptr);
        Value v{reader.record(record, j)};
        apply_value(record, v, dst, BuiltObjects{});
        return true;
    } catch (const LoadError& e) {
        // A LoadError already starts with the place; the JSON library's own exceptions do not, so
        // the place is added to those.
        error = e.what();
    } catch (const json::exception& e) {
        error = place + ": " + e.what();
    }
    return false;
}

}  // namespace engine::scene
