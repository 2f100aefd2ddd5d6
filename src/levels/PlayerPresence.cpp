/*
 * Keeps references to the tagged colliders inside a volume and reports only the change between
 * empty and occupied. Dead references are dropped before emptiness is judged, so a collider
 * destroyed inside does not keep the volume occupied.
 */
#include "levels/PlayerPresence.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace levels {

void PlayerPresence::forget_gone() {
    std::erase_if(inside_, [](const engine::Ref<engine::Collider>& c) { return !c; });
}

bool PlayerPresence::enter(engine::Collider& other) {
    if (!other.compare_tag(kPlayerTag)) return false;
    forget_gone();
    const bool first = inside_.empty();
    if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end()) inside_.emplace_back(other);
    return first;
}

bool PlayerPresence::exit(engine::Collider& other) {
    if (!other.compare_tag(kPlayerTag)) return false;
    const auto it = std::find(inside_.begin(), inside_.end(), &other);
    // A collider not on the list, for instance after clear, must not report a last leave.
    if (it == inside_.end()) return false;
    inside_.erase(it);
    forget_gone();
    return inside_.empty();
}

int PlayerPresence::count() {
    forget_gone();
    return static_cast<int>(inside_.size());
}

}  // namespace levels
