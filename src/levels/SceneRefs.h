// Small helpers the level scripts share for the references scene data gives them: a missing one
// is reported once, with the object and field named, and its step is skipped from then on.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace levels {

/// Writes one line naming `holder`'s object, its class and `field`.
void log_missing(const engine::Component& holder, std::string_view field);

/// Answers whether `ref` is set, with the one line of log_missing when it is not. Call it where
/// the component starts (or first needs the reference), not every frame.
template <class T>
bool require(const engine::Component& holder, std::string_view field, const engine::Ref<T>& ref) {
    if (ref) return true;
    log_missing(holder, field);
    return false;
}

/// The same for every entry of an array: one line per empty entry, naming its index.
template <class T>
void require_all(const engine::Component& holder, std::string_view field, const std::vector<engine::Ref<T>>& refs) {
    for (size_t i = 0; i < refs.size(); ++i)
        if (!refs[i])
            engine::log_warning("object \"{}\", {}.{}[{}]: not set; its step is skipped", holder.name(),
                                holder.type().name, field, i);
}

/// Shows or hides `object` when it is set.
inline void set_active(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->set_active(active);
}

/// Shows or hides every object of the list that is set.
inline void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) set_active(object, active);
}

}  // namespace levels
