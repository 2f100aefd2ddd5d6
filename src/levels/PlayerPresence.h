// Who of the players stands in a trigger volume. The heroine may have more than one collider
// tagged "Player" in a volume, and at a view switch the first-person player and the heroine
// overlap in it for a step; a set piece reacts to the first of them coming in and to the last
// going out, so it boards, shows or releases once.
#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace engine {
class Collider;
}

namespace levels {

/// The tag of every body that sets a level script off.
inline constexpr const char* kPlayerTag = "Player";

class PlayerPresence {
public:
    /// A collider came in; true when it is tagged "Player" and no other "Player" collider was in.
    bool enter(engine::Collider& other);
    /// A collider left; true when it was the last "Player" collider in.
    bool exit(engine::Collider& other);
    /// "Player" colliders in the volume now.
    int count();
    /// Forgets everyone: the volume's holder went out (it hears no leaving while it is away, and
    /// whoever still stands there comes in again when it is back).
    void clear() { inside_.clear(); }

private:
    void forget_gone();
    std::vector<engine::Ref<engine::Collider>> inside_;
};

}  // namespace levels
