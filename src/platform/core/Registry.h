// The one registration table per component class: its scene-data fields and
// its operations callable by name (named messages, delayed calls, event lists).
//
//     void AudioSource::reflect(Registry<AudioSource>& r) {
//         r.field("clip", &AudioSource::clip)
//          .field("volume", &AudioSource::volume)
//          .op("Play", &AudioSource::play);
//     }
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Reflect.h"

namespace engine {

class Component;
class Behaviour;

/// An operation callable by name: no argument, or one argument of a described type.
struct OpDesc {
    std::string name;
    const TypeDesc* arg = nullptr;  // nullptr: the operation takes no argument
    std::function<void(Component&, const void* arg)> call;
};

/// A message or operation name turned into a small number once, so that repeated
/// sends cost no string hashing. Names are interned for the whole run.
class MessageName {
public:
    explicit MessageName(std::string_view name);
    uint32_t id() const { return id_; }
    const std::string& str() const;

private:
    uint32_t id_;
};

/// Which per-frame moments a behaviour class overrides; the frame loop visits
/// only those classes in each phase.
struct PhaseMask {
    bool start = false;
    bool update = false;
    bool late_update = false;
    bool physics_step = false;
    bool gui = false;
};

/// Everything the engine knows about one component class.
class ComponentType {
public:
    std::string name;
    const std::type_info* cpp_type = nullptr;
    const ComponentType* base = nullptr;  // the class whose table this one extends, if any
    /// The C++ classes this one is (itself first, then every public base), recorded when
    /// it registers: answers "is a" even for a base that has no table of its own.
    std::vector<const std::type_info*> lineage;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    PhaseMask phases;
    bool is_behaviour = false;

    const std::vector<FieldDesc>& fields() const { return fields_; }
    const std::vector<OpDesc>& ops() const { return ops_; }
    const FieldDesc* field(std::string_view field_name) const;
    const OpDesc* op(std::string_view op_name) const;
    const OpDesc* op(const MessageName& message) const;
    /// The operation of that name that takes `arg` (a class may answer one name with several
    /// argument types: a guard's "TakeDamage" takes a gun's whole number and a blade's record).
    const OpDesc* op(const MessageName& message, const TypeDesc* arg) const;
    bool is_a(const ComponentType& other) const;
    bool is_a(const std::type_info& cpp) const;

    // Set-up only (the registry builder).
    void add_field(FieldDesc f);
    void add_op(OpDesc o);

private:
    std::vector<FieldDesc> fields_;
    std::vector<OpDesc> ops_;
    std::unordered_map<uint32_t, size_t> op_by_message_;
};

/// All registered component classes, by name (for scene data) and by C++ type.
class TypeRegistry {
public:
    static TypeRegistry& global();
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(const std::type_info& type) const;
    std::vector<const ComponentType*> all() const;
    void add(ComponentType* type);

private:
    std::unordered_map<std::string, ComponentType*> by_name_;
    std::unordered_map<const std::type_info*, ComponentType*> by_type_;
    std::vector<ComponentType*> order_;
};

template <class T>
const ComponentType& component_type();

template <class T>
class Registry {
public:
    explicit Registry(ComponentType& type) : type_(type) {}

    /// Brings in the fields and operations of a registered base class first.
    template <class B>
    Registry& base() {
        static_assert(std::is_base_of_v<B, T>);
        Registry<B> rb(type_);
        B::reflect(rb);
        // After B's own base() calls, so the chain reads T -> B -> B's base.
        type_.base = &component_type<B>();
        return *this;
    }

    template <class C, class F>
    Registry& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        type_.add_field(FieldDesc{std::move(name), &type_of<F>(), [member](void* o) -> void* {
                                      return &(static_cast<T*>(static_cast<Component*>(o))->*member);
                                  }});
        return *this;
    }

    template <class C, class R>
    Registry& op(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>, "operation of another class");
        type_.add_op(OpDesc{std::move(name), nullptr, [fn](Component& c, const void*) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class C, class R, class A>
    Registry& op(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>, "operation of another class");
        using Arg = std::remove_cvref_t<A>;
        type_.add_op(OpDesc{std::move(name), &type_of<Arg>(), [fn](Component& c, const void* arg) {
                                (static_cast<T&>(c).*fn)(*static_cast<const Arg*>(arg));
                            }});
        return *this;
    }

    /// An operation written as a lambda taking (T&) or (T&, const Arg&).
    template <class Arg = void, class Fn>
    Registry& op_fn(std::string name, Fn fn) {
        if constexpr (std::is_void_v<Arg>) {
            type_.add_op(OpDesc{std::move(name), nullptr, [fn](Component& c, const void*) { fn(static_cast<T&>(c)); }});
        } else {
            type_.add_op(OpDesc{std::move(name), &type_of<Arg>(), [fn](Component& c, const void* arg) {
                                    fn(static_cast<T&>(c), *static_cast<const Arg*>(arg));
                                }});
        }
        return *this;
    }

private:
    ComponentType& type_;
};

namespace detail {
template <class T>
ComponentType* make_component_type();
/// `type` and every class it publicly derives from, read from its run-time type information.
std::vector<const std::type_info*> class_lineage(const std::type_info& type);
}  // namespace detail

/// The table of component class T, registered on first use.
template <class T>
const ComponentType& component_type() {
    static ComponentType* type = detail::make_component_type<T>();
    return *type;
}

}  // namespace engine
