// The size of the screen the world is shown on, in pixels. Cameras take their
// aspect from it and the UI lays itself out on it. Headless worlds keep the
// 1280x720 default; the desktop back end sets the window's size.
#pragma once

#include "platform/core/System.h"
#include "platform/math/Vector2.h"

namespace engine {

class World;

class Screen final : public System {
public:
    static constexpr int default_width = 1280;
    static constexpr int default_height = 720;

    Screen() = default;
    Screen(int width, int height) { set_size(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    /// Sizes below 1 pixel are taken as 1, so aspects and layouts never divide by zero.
    void set_size(int width, int height);
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    /// The world's screen size, or the default when the world has no Screen.
    static Vector2 size_of(const World& world);

private:
    int width_ = default_width;
    int height_ = default_height;
};

}  // namespace engine
