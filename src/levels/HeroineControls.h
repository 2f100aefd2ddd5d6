// Taking the heroine's controls away and giving them back, as the set pieces do: frozen, player
// input no longer drives her and her movement is locked; released, the opposite.
#pragma once

namespace engine {
class GameObject;
}

namespace levels {

/// Freezes (or releases) the heroine's third-person kit on `heroine`; answers false when the
/// object carries none.
bool set_frozen(engine::GameObject* heroine, bool frozen);

}  // namespace levels
