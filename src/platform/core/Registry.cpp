/*
 * Turns operation names into small numbers, holds each component class's fields and operations,
 * and finds classes by name or C++ type. A message send goes from a MessageName's id through
 * op_by_message_ to an index in ops_, while scene data finds the class and then its fields by
 * text. Interning is guarded by a mutex; the class tables have no lock of their own, so they must
 * not change while another thread reads them. The helpers in detail take class names and base
 * classes from run-time type information.
 */
#include "platform/core/Registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "platform/core/Log.h"

namespace engine {
namespace {

// An id is an index into names, and names points at the keys owned by ids. Those pointers survive
// rehashing because unordered_map does not move its elements, and entries are not erased.
struct MessageTable {
    std::mutex mutex;
    std::unordered_map<std::string, uint32_t> ids;
    std::vector<const std::string*> names;
};

MessageTable& messages() {
    static MessageTable t;
    return t;
}

}  // namespace

MessageName::MessageName(std::string_view name) {
    // Most names are string literals sent again and again from the same place: a small
    // per-thread cache keyed by the text's address skips the lock and the hashing.
    struct CacheEntry {
        const char* data = nullptr;
        size_t size = 0;
        const std::string* text = nullptr;
        uint32_t id = 0;
    };
    thread_local CacheEntry cache[64];
    // Address 0x1000 with length 4 gives 0x200 ^ 4 = 0x204, and the low six bits select slot 4.
    CacheEntry& slot = cache[((reinterpret_cast<uintptr_t>(name.data()) >> 3) ^ name.size()) & 63];
    // Address and length are not enough: a reused buffer can hold different text of the same
    // length. The comparison reads the interned copy, so it does not depend on the earlier
    // caller's memory.
    if (slot.data == name.data() && slot.size == name.size() && *slot.text == name) {
        id_ = slot.id;
        return;
    }
    MessageTable& t = messages();
    std::lock_guard lock(t.mutex);
    auto [it, inserted] = t.ids.try_emplace(std::string(name), static_cast<uint32_t>(t.names.size()));
    if (inserted) t.names.push_back(&it->first);
    id_ = it->second;
    slot = CacheEntry{name.data(), name.size(), &it->first, id_};
}

const std::string& MessageName::str() const {
    MessageTable& t = messages();
    // Another thread may be growing names, so the lookup needs the lock; the string it refers to
    // stays put afterwards.
    std::lock_guard lock(t.mutex);
    return *t.names[id_];
}

const FieldDesc* TypeDesc::field(std::string_view field_name) const {
    for (const auto& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

const FieldDesc* ComponentType::field(std::string_view field_name) const {
    for (const auto& f : fields_)
        if (f.name == field_name) return &f;
    return nullptr;
}

const OpDesc* ComponentType::op(std::string_view op_name) const {
    for (const auto& o : ops_)
        if (o.name == op_name) return &o;
    return nullptr;
}

const OpDesc* ComponentType::op(const MessageName& message) const {
    auto it = op_by_message_.find(message.id());
    return it == op_by_message_.end() ? nullptr : &ops_[it->second];
}

// Follows the base tables first, then falls back to the recorded C++ lineage, which also covers a
// second base class that the single base pointer cannot hold.
bool ComponentType::is_a(const ComponentType& other) const {
    for (const ComponentType* t = this; t != nullptr; t = t->base)
        if (t == &other) return true;
    return other.cpp_type != nullptr && is_a(*other.cpp_type);
}

bool ComponentType::is_a(const std::type_info& cpp) const {
    for (const std::type_info* t : lineage)
        if (*t == cpp) return true;
    return false;
}

void ComponentType::add_field(FieldDesc f) {
    for (auto& existing : fields_)
        if (existing.name == f.name) {
            existing = std::move(f);  // a derived class redefines a base field
            return;
        }
    fields_.push_back(std::move(f));
}

const OpDesc* ComponentType::op(const MessageName& message, const TypeDesc* arg) const {
    const OpDesc* first = op(message);
    // The id leads to the first operation added under the name. If its argument type differs, the
    // overloads beside it are searched; no exact match gives null.
    if (!first || first->arg == arg) return first;
    for (const auto& o : ops_)
        if (o.arg == arg && o.name == first->name) return &o;
    return nullptr;
}

void ComponentType::add_op(OpDesc o) {
    MessageName id(o.name);
    auto it = op_by_message_.find(id.id());
    if (it != op_by_message_.end()) {
        // A derived class overrides a base operation of the same argument; another argument
        // type is an overload beside it.
        for (auto& existing : ops_) {
            if (existing.name == o.name && existing.arg == o.arg) {
                existing = std::move(o);
                return;
            }
        }
        ops_.push_back(std::move(o));
        return;
    }
    // The index is taken before the push, so it names the new element. Overloads and overrides
    // leave this entry alone, as an override is written into its existing position.
    op_by_message_[id.id()] = ops_.size();
    ops_.push_back(std::move(o));
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::find(const std::type_info& type) const {
    auto it = by_type_.find(&type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::all() const { return {order_.begin(), order_.end()}; }

void TypeRegistry::add(ComponentType* type) {
    auto [it, inserted] = by_name_.try_emplace(type->name, type);
    if (!inserted && it->second->cpp_type != type->cpp_type) {
        log_error("component class name \"{}\" is used by two classes ({} and {}); scene data can reach only the first",
                  type->name, detail::demangle(*it->second->cpp_type), detail::demangle(*type->cpp_type));
    }
    // Runs even after a name clash, so the second class can still be found by its C++ type.
    by_type_[type->cpp_type] = type;
    order_.push_back(type);
}

namespace detail {

std::string demangle(const std::type_info& type) {
    int status = 0;
    char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && out ? out : type.name();
    std::free(out);
    return name;
}

std::vector<const std::type_info*> class_lineage(const std::type_info& type) {
    // The Itanium C++ ABI (GCC and Clang) describes a class's bases in its type_info.
    std::vector<const std::type_info*> out;
    std::vector<const std::type_info*> stack{&type};
    while (!stack.empty()) {
        const std::type_info* t = stack.back();
        stack.pop_back();
        out.push_back(t);
        // This ABI type describes one public, non-virtual base, so no access test is needed here.
        if (auto* single = dynamic_cast<const abi::__si_class_type_info*>(t)) {
            stack.push_back(single->__base_type);
        } else if (auto* multi = dynamic_cast<const abi::__vmi_class_type_info*>(t)) {
            // Counting down pushes the first base last, so it is popped first and bases come out
            // in declaration order. A non-public base is skipped with everything above it.
            for (unsigned i = multi->__base_count; i-- > 0;)
                if (multi->__base_info[i].__offset_flags & abi::__base_class_type_info::__public_mask)
                    stack.push_back(multi->__base_info[i].__base_type);
        }
    }
    return out;
}

std::string short_type_name(const std::type_info& type) {
    std::string full = demangle(type);
    // "engine::Collider" -> "Collider"; template arguments keep their own qualifiers.
    size_t angle = full.find('<');
    // Searching back from the first '<' turns "engine::Box<engine::Item>" into "Box<engine::Item>"
    // rather than cutting inside the argument.
    size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace detail
}  // namespace engine
