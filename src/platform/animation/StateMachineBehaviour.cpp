/*
 * Keeps one process-wide table of state behaviour classes, keyed by type name, and writes
 * controller data into the fields of a behaviour instance. Registration and lookup take the same
 * lock; a lookup hands out a pointer to the stored entry, which is neither replaced nor removed
 * here. Setting fields starts from such an entry: each named field is found in its field table,
 * and its address goes with the value to a type-checked write. Data that does not fit comes back
 * as text for the caller, while a name clash between two classes is logged here.
 */
#include "platform/animation/StateMachineBehaviour.h"

#include <fmt/core.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/math/Color.h"

namespace engine {
namespace {

// The mutex guards the map alone. An entry is not changed after it goes in, so pointers from
// find_state_behaviour_type are read without the lock.
struct BehaviourTable {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<StateBehaviourType>> by_name;
};

// The local static is built on first use, so a registration that initialises a static in another
// source file finds the table ready, whatever order those statics run in.
BehaviourTable& table() {
    static BehaviourTable t;
    return t;
}

std::string kind_word(StateBehaviourField::Kind k) {
    switch (k) {
        case StateBehaviourField::Kind::boolean:
            return "a bool";
        case StateBehaviourField::Kind::number:
            return "a number";
        case StateBehaviourField::Kind::text:
            return "a string";
        case StateBehaviourField::Kind::numbers:
            return "an array of numbers";
    }
    return "a value";
}

/// Writes one value into a field of the described type; returns what did not fit.
std::string assign(const TypeDesc& type, void* field, const StateBehaviourField& v) {
    using K = StateBehaviourField::Kind;
    auto expected = [&](const char* what) {
        return fmt::format("expected {} for a {} field, got {}", what, type.name, kind_word(v.kind));
    };
    // The range is checked before the caller casts, because converting an out-of-range double to
    // an integer is undefined. 2.5 floors to 2 and is refused; NaN differs from its own floor and
    // infinity exceeds the bounds, so both fail too.
    auto whole = [&](double lo, double hi) -> std::string {
        if (v.kind != K::number) return expected("a number");
        if (std::floor(v.number) != v.number || v.number < lo || v.number > hi)
            return fmt::format("expected a whole number for a {} field, got {}", type.name, v.number);
        return {};
    };
    auto numbers = [&](size_t n) -> std::string {
        if (v.kind != K::numbers || v.numbers.size() != n)
            return expected(n == 3 ? "3 numbers" : n == 2 ? "2 numbers" : "4 numbers");
        return {};
    };
    // Reads without a bounds check: call it only after numbers(n) has passed.
    auto f = [&](size_t i) { return static_cast<float>(v.numbers[i]); };
    std::string bad;
    switch (type.kind) {
        case ValueKind::Bool:
            if (v.kind != K::boolean) return expected("true or false");
            *static_cast<bool*>(field) = v.boolean;
            return {};
        case ValueKind::Int32:
            if (!(bad = whole(-2147483648.0, 2147483647.0)).empty()) return bad;
            *static_cast<int32_t*>(field) = static_cast<int32_t>(v.number);
            return {};
        case ValueKind::Int64:
            // The bounds sit just inside the int64 limits (about 9.223e18), since the largest
            // int64 has no exact double and would round up to a value that overflows the cast.
            if (!(bad = whole(-9.2e18, 9.2e18)).empty()) return bad;
            *static_cast<int64_t*>(field) = static_cast<int64_t>(v.number);
            return {};
        case ValueKind::Float:
            if (v.kind != K::number) return expected("a number");
            *static_cast<float*>(field) = static_cast<float>(v.number);
            return {};
        case ValueKind::Double:
            if (v.kind != K::number) return expected("a number");
            *static_cast<double*>(field) = v.number;
            return {};
        case ValueKind::String:
            if (v.kind != K::text) return expected("a string");
            *static_cast<std::string*>(field) = v.text;
            return {};
        case ValueKind::Enum:
            // Names must match exactly, case included. Other kinds go to the whole-number path,
            // which turns away bools and arrays.
            if (v.kind == K::text) {
                for (const auto& [n, value] : type.enum_values)
                    if (n == v.text) {
                        type.enum_set(field, value);
                        return {};
                    }
                std::string names;
                for (const auto& [n, value] : type.enum_values) names += (names.empty() ? "" : ", ") + n;
                return fmt::format("\"{}\" is no value of {} (one of: {})", v.text, type.name, names);
            }
            if (!(bad = whole(-9.2e18, 9.2e18)).empty()) return bad;
            type.enum_set(field, static_cast<int64_t>(v.number));
            return {};
        case ValueKind::Vector2:
            if (!(bad = numbers(2)).empty()) return bad;
            *static_cast<Vector2*>(field) = Vector2{f(0), f(1)};
            return {};
        case ValueKind::Vector3:
            if (!(bad = numbers(3)).empty()) return bad;
            *static_cast<Vector3*>(field) = Vector3{f(0), f(1), f(2)};
            return {};
        case ValueKind::Quaternion:
            // Stored at unit length: 0, 0, 0, 2 becomes 0, 0, 0, 1.
            if (!(bad = numbers(4)).empty()) return bad;
            *static_cast<Quaternion*>(field) = Quaternion{f(0), f(1), f(2), f(3)}.normalized();
            return {};
        case ValueKind::Color:
            if (!(bad = numbers(4)).empty()) return bad;
            *static_cast<Color*>(field) = Color{f(0), f(1), f(2), f(3)};
            return {};
        default:
            return fmt::format("a {} field cannot be set from controller data", type.name);
    }
}

}  // namespace

bool add_state_behaviour_type(StateBehaviourType type) {
    BehaviourTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.by_name.find(type.name);
    if (it != t.by_name.end()) {
        // Compares the type_info objects, not their addresses, as one class may have several such
        // objects in a program.
        if (*it->second->cpp_type != *type.cpp_type)
            log_error("state behaviour name \"{}\" is used by two classes ({} and {}); controllers get the first",
                      type.name, detail::demangle(*it->second->cpp_type), detail::demangle(*type.cpp_type));
        return true;
    }
    // The key is copied first, because moving type into its entry takes type.name along before the
    // map could build a key from it.
    std::string name = type.name;
    t.by_name.emplace(std::move(name), std::make_unique<StateBehaviourType>(std::move(type)));
    return true;
}

const StateBehaviourType* find_state_behaviour_type(std::string_view name) {
    BehaviourTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.by_name.find(std::string(name));
    return it == t.by_name.end() ? nullptr : it->second.get();
}

std::string apply_state_behaviour_fields(const StateBehaviourType& type, StateMachineBehaviour& behaviour,
                                         const std::vector<StateBehaviourField>& fields) {
    if (fields.empty()) return {};
    if (type.fields == nullptr || type.fields->kind != ValueKind::Record)
        return fmt::format(
            "{} has no field table (static void reflect(RecordRegistry<T>&)), so it takes no "
            "\"fields\"",
            type.name);
    void* self = type.self(behaviour);
    for (const StateBehaviourField& v : fields) {
        const FieldDesc* desc = type.fields->field(v.name);
        if (desc == nullptr) {
            std::string names;
            for (const FieldDesc& f : type.fields->fields) names += (names.empty() ? "" : ", ") + f.name;
            return fmt::format("{} has no field \"{}\" (fields: {})", type.name, v.name, names);
        }
        if (std::string bad = assign(*desc->type, desc->address(self), v); !bad.empty())
            return fmt::format("field \"{}\": {}", v.name, bad);
    }
    return {};
}

}  // namespace engine
