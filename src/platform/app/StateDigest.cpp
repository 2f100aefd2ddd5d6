/*
 * Boils a world's state down to three hashes, for objects, components and the preference store,
 * plus the clock. digest_state walks the objects in the order the world gives them and feeds their
 * values to running hashes, so the order of the walk counts as much as the values. Component
 * fields go through hash_fields and hash_value, which follow the registered type descriptions and
 * call each other for nested records. Nothing that varies between equal runs, such as an address,
 * may be fed in, or their digests would no longer agree.
 */
#include "platform/app/StateDigest.h"

#include <cstring>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsSystem.h"

namespace engine {
namespace {

/// FNV-1a, 64 bits: fixed across machines and runs (std::hash is neither).
class Hasher {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    // Takes the raw bytes, so 0.0 and -0.0 count as different. A struct with padding has to be fed
    // member by member, since padding bytes can hold anything.
    template <class T>
    void pod(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    // The length goes first, so that "ab" then "c" differs from "a" then "bc".
    void text(const std::string& s) {
        pod(s.size());
        bytes(s.data(), s.size());
    }
    void vec(const Vector3& v) { pod(v.x), pod(v.y), pod(v.z); }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

void hash_value(Hasher& h, const TypeDesc& type, const void* v);

// Only the values are hashed, not the field names, so reordering a type's fields can change its
// digest.
void hash_fields(Hasher& h, const std::vector<FieldDesc>& fields, void* owner) {
    for (const FieldDesc& f : fields) hash_value(h, *f.type, f.address(owner));
}

void hash_value(Hasher& h, const TypeDesc& type, const void* v) {
    switch (type.kind) {
        case ValueKind::Bool:
            h.pod(*static_cast<const bool*>(v));
            break;
        case ValueKind::Int32:
            h.pod(*static_cast<const int32_t*>(v));
            break;
        case ValueKind::Int64:
            h.pod(*static_cast<const int64_t*>(v));
            break;
        case ValueKind::Float:
            h.pod(*static_cast<const float*>(v));
            break;
        case ValueKind::Double:
            h.pod(*static_cast<const double*>(v));
            break;
        case ValueKind::String:
            h.text(*static_cast<const std::string*>(v));
            break;
        case ValueKind::Vector2: {
            const auto& x = *static_cast<const Vector2*>(v);
            h.pod(x.x), h.pod(x.y);
            break;
        }
        case ValueKind::Vector3:
            h.vec(*static_cast<const Vector3*>(v));
            break;
        case ValueKind::Quaternion: {
            const auto& q = *static_cast<const Quaternion*>(v);
            h.pod(q.x), h.pod(q.y), h.pod(q.z), h.pod(q.w);
            break;
        }
        case ValueKind::Color: {
            const auto& c = *static_cast<const Color*>(v);
            h.pod(c.r), h.pod(c.g), h.pod(c.b), h.pod(c.a);
            break;
        }
        case ValueKind::Enum:
            if (type.enum_get) h.pod(type.enum_get(v));
            break;
        case ValueKind::Ref: {
            // Which object a reference names, by its name: addresses differ from run to run.
            const Object* target = type.ref_get ? type.ref_get(v) : nullptr;
            // A reference to a component counts as its game object, so two components on one
            // object hash alike. A null reference gives the empty text.
            const auto* object = dynamic_cast<const GameObject*>(target);
            if (!object)
                if (const auto* c = dynamic_cast<const Component*>(target)) object = &c->game_object();
            h.text(object ? object->name() : std::string());
            break;
        }
        case ValueKind::Array: {
            const size_t n = type.array_size(v);
            // The count keeps nested arrays apart: {1},{2,3} and {1,2},{3} hold the same numbers
            // in the same order.
            h.pod(n);
            for (size_t i = 0; i < n; ++i) hash_value(h, *type.element, type.array_at(const_cast<void*>(v), i));
            break;
        }
        case ValueKind::Record:
            hash_fields(h, type.fields, const_cast<void*>(v));
            break;
        case ValueKind::Asset:
        case ValueKind::Opaque:
            break;  // assets are data the run does not change
    }
}

}  // namespace

// The clock is part of the total, so the same objects and store after 600 and after 601 frames
// feed it different numbers.
uint64_t StateDigest::total() const {
    Hasher h;
    h.pod(objects), h.pod(components), h.pod(store), h.pod(frames), h.pod(time);
    return h.value();
}

std::string StateDigest::line() const {
    return fmt::format(
        "state digest {:016x} after {} frames ({:.2f} s): objects {:016x}, components {:016x}, store {:016x}", total(),
        frames, time, objects, components, store);
}

StateDigest digest_state(World& world) {
    StateDigest d;
    d.frames = world.time().frame_count();
    d.time = world.time().time_seconds();
    // Separate hashes show which part of two runs differs. Without a preference store, or with an
    // empty one, the store part stays at the start value cbf29ce484222325, not 0.
    Hasher objects, components, store;
    for (GameObject* o : world.objects()) {
        // An object waiting to be destroyed is left out together with its components.
        if (o->destroy_requested()) continue;
        const Transform& t = o->transform();
        objects.text(o->name());
        objects.text(o->tag());
        objects.pod(o->layer());
        objects.pod(o->active_self());
        objects.vec(t.local_position());
        const Quaternion& q = t.local_rotation();
        objects.pod(q.x), objects.pod(q.y), objects.pod(q.z), objects.pod(q.w);
        objects.vec(t.local_scale());
        const Transform* parent = t.parent();
        objects.text(parent ? parent->game_object().name() : std::string());
        for (const auto& c : o->components()) {
            const ComponentType& type = c->type();
            components.text(type.name);
            components.pod(c->is_enabled());
            hash_fields(components, type.fields(), c.get());
        }
    }
    // Keys are hashed in the order for_each visits them, so equal digests need the same order as
    // well as the same values.
    if (PrefStore* s = prefs(world))
        s->for_each([&](const std::string& key, const PrefStore::Value& value) {
            store.text(key);
            // The type's index goes in before the value, so that an int 0 and a float 0, both four
            // zero bytes, do not look alike.
            store.pod(value.index());
            std::visit(
                [&](const auto& x) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) {
                        store.text(x);
                    } else {
                        store.pod(x);
                    }
                },
                value);
        });
    d.objects = objects.value();
    d.components = components.value();
    d.store = store.value();
    return d;
}

}  // namespace engine
