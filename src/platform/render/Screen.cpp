/*
 * Clamps each side on its own, so 0x720 becomes 1x720, and answers size queries even for a world
 * without a Screen.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

void Screen::set_size(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

Vector2 Screen::size_of(const World& world) {
    if (const Screen* s = world.system<Screen>()) return s->size();
    return {static_cast<float>(default_width), static_cast<float>(default_height)};
}

}  // namespace engine
