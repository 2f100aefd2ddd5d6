// Run-time descriptions of value types, for the one registration table per
// class: the scene loader, prefab cloning, named messages, event lists and the
// inspector all read values through these descriptions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;
class Component;
struct TypeDesc;

enum class ValueKind {
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Enum,
    Ref,     // Ref<GameObject> or Ref<SomeComponent>
    Asset,   // AssetRef<SomeAsset>
    Array,   // std::vector<element>
    Record,  // plain struct with its own field table
    Opaque,  // a type that scene data cannot spell (messages may still carry it)
};

/// One named field of a component or record.
struct FieldDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    /// Address of the field inside an object of the owning class.
    std::function<void*(void*)> address;
};

/// Everything the engine knows about one value type.
struct TypeDesc {
    ValueKind kind = ValueKind::Opaque;
    std::string name;
    const std::type_info* cpp_type = nullptr;

    std::function<std::shared_ptr<void>()> make;           // a default value
    std::function<void(void* dst, const void* src)> copy;  // dst = src

    // Enum: names with their values.
    std::vector<std::pair<std::string, int64_t>> enum_values;
    std::function<int64_t(const void*)> enum_get;
    std::function<void(void*, int64_t)> enum_set;

    // Ref: the target's type (GameObject or a component class).
    const std::type_info* ref_target = nullptr;
    bool ref_to_game_object = false;
    std::function<bool(void* field, Object* target)> ref_assign;  // false when the target has the wrong type
    std::function<Object*(const void* field)> ref_get;

    // Asset: the asset class; assign fails when the asset has the wrong class.
    const std::type_info* asset_type = nullptr;
    std::function<bool(void* field, const std::shared_ptr<Asset>& asset)> asset_assign;
    std::function<std::shared_ptr<Asset>(const void* field)> asset_get;

    // Array.
    const TypeDesc* element = nullptr;
    std::function<size_t(const void*)> array_size;
    std::function<void(void*, size_t)> array_resize;
    std::function<void*(void*, size_t)> array_at;

    // Record.
    std::vector<FieldDesc> fields;
    const FieldDesc* field(std::string_view field_name) const;
};

template <class T>
const TypeDesc& type_of();

/// Names for an enum's values, so scene data can spell them. Call once at start-up
/// (the registry functions of each module do it).
template <class E>
void reflect_enum(std::initializer_list<std::pair<const char*, E>> names);

/// Builder for a plain record's field table: `static void reflect(RecordRegistry<Damage>& r)`.
template <class T>
class RecordRegistry {
public:
    explicit RecordRegistry(TypeDesc& desc) : desc_(desc) {}
    template <class C, class F>
    RecordRegistry& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        desc_.fields.push_back(FieldDesc{std::move(name), &type_of<F>(),
                                         [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); }});
        return *this;
    }

private:
    TypeDesc& desc_;
};

// --- implementation --------------------------------------------------------

namespace detail {

template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {
    using target = T;
};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {
    using element = T;
};
template <class T>
struct is_asset_ref : std::false_type {};
template <class T>
struct is_asset_ref<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using asset = T;
};

template <class T>
concept Reflectable = requires(RecordRegistry<T>& r) {
    T::reflect(r);
};

std::string demangle(const std::type_info& type);

template <class T>
void fill_type_desc(TypeDesc& d) {
    d.cpp_type = &typeid(T);
    if constexpr (std::is_default_constructible_v<T>) {
        d.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    if constexpr (std::is_copy_assignable_v<T>) {
        d.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    }
    if constexpr (std::is_same_v<T, bool>) {
        d.kind = ValueKind::Bool, d.name = "bool";
    } else if constexpr (std::is_same_v<T, int32_t>) {
        d.kind = ValueKind::Int32, d.name = "int";
    } else if constexpr (std::is_same_v<T, int64_t>) {
        d.kind = ValueKind::Int64, d.name = "long";
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = ValueKind::Float, d.name = "float";
    } else if constexpr (std::is_same_v<T, double>) {
        d.kind = ValueKind::Double, d.name = "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = ValueKind::String, d.name = "string";
    } else if constexpr (std::is_same_v<T, Vector2>) {
        d.kind = ValueKind::Vector2, d.name = "Vector2";
    } else if constexpr (std::is_same_v<T, Vector3>) {
        d.kind = ValueKind::Vector3, d.name = "Vector3";
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        d.kind = ValueKind::Quaternion, d.name = "Quaternion";
    } else if constexpr (std::is_same_v<T, Color>) {
        d.kind = ValueKind::Color, d.name = "Color";
    } else if constexpr (std::is_enum_v<T>) {
        d.kind = ValueKind::Enum;
        d.name = demangle(typeid(T));
        d.enum_get = [](const void* v) { return static_cast<int64_t>(*static_cast<const T*>(v)); };
        d.enum_set = [](void* v, int64_t x) { *static_cast<T*>(v) = static_cast<T>(x); };
    } else if constexpr (is_ref<T>::value) {
        using Target = typename is_ref<T>::target;
        d.kind = ValueKind::Ref;
        d.name = "Ref<" + demangle(typeid(Target)) + ">";
        d.ref_target = &typeid(Target);
        d.ref_to_game_object = std::is_same_v<Target, GameObject>;
        d.ref_assign = [](void* field, Object* target) {
            auto* typed = dynamic_cast<Target*>(target);
            if (target != nullptr && typed == nullptr) return false;
            static_cast<T*>(field)->reset(typed);
            return true;
        };
        d.ref_get = [](const void* field) -> Object* { return static_cast<const T*>(field)->get(); };
    } else if constexpr (is_asset_ref<T>::value) {
        using A = typename is_asset_ref<T>::asset;
        d.kind = ValueKind::Asset;
        d.name = demangle(typeid(A));
        d.asset_type = &typeid(A);
        d.asset_assign = [](void* field, const std::shared_ptr<Asset>& asset) {
            auto typed = std::dynamic_pointer_cast<A>(asset);
            if (asset && !typed) return false;
            *static_cast<T*>(field) = std::move(typed);
            return true;
        };
        d.asset_get = [](const void* field) -> std::shared_ptr<Asset> { return *static_cast<const T*>(field); };
    } else if constexpr (is_vector<T>::value) {
        using E = typename is_vector<T>::element;
        d.kind = ValueKind::Array;
        d.element = &type_of<E>();
        d.name = d.element->name + "[]";
        d.array_size = [](const void* v) { return static_cast<const T*>(v)->size(); };
        d.array_resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
        d.array_at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else if constexpr (Reflectable<T>) {
        d.kind = ValueKind::Record;
        d.name = demangle(typeid(T));
        RecordRegistry<T> r(d);
        T::reflect(r);
    } else {
        d.kind = ValueKind::Opaque;
        d.name = demangle(typeid(T));
    }
}

}  // namespace detail

template <class T>
const TypeDesc& type_of() {
    using U = std::remove_cvref_t<T>;
    static const TypeDesc* desc = [] {
        // Leaked on purpose: descriptions live for the whole run and are shared by every world.
        auto* d = new TypeDesc();
        detail::fill_type_desc<U>(*d);
        return d;
    }();
    return *desc;
}

template <class E>
void reflect_enum(std::initializer_list<std::pair<const char*, E>> names) {
    auto& d = const_cast<TypeDesc&>(type_of<E>());
    d.enum_values.clear();
    for (const auto& [n, v] : names) d.enum_values.emplace_back(n, static_cast<int64_t>(v));
}

}  // namespace engine
