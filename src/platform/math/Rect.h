// A 2D rectangle on the screen or a canvas: (x, y) is the corner with the smallest coordinates.
#pragma once

#include "platform/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float x_min() const { return x; }
    float y_min() const { return y; }
    float x_max() const { return x + width; }
    float y_max() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Half-open, [x, x_max) by [y, y_max): two rects that share an edge never both claim a
    /// point on it (a tap lands on one button, not two).
    bool contains(const Vector2& p) const { return p.x >= x && p.x < x_max() && p.y >= y && p.y < y_max(); }

    bool operator==(const Rect&) const = default;
};

}  // namespace engine
