// The layout of a UI element, alongside its object's Transform (which keeps
// the hierarchy): where it sits inside its parent's rectangle. The anchors are
// fractions of the parent's rectangle; the pivot is a fraction of this one;
// the anchored position places the pivot relative to the anchors' reference
// point; the size delta is the size beyond the anchors' span. Canvas space has
// its origin at the canvas's bottom-left corner, y up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchor_min{0.5f, 0.5f};
    Vector2 anchor_max{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchored_position;
    Vector2 size_delta{100.0f, 100.0f};

    /// The rectangle inside a parent rectangle (any units; the layout rule itself).
    Rect rect_in(const Rect& parent) const;
    /// The rectangle in canvas units (bottom-left origin), on the world's screen.
    Rect rect() const;
    /// The rectangle in screen pixels on a screen of that size.
    Rect screen_rect(float screen_width, float screen_height) const;
    /// The rectangle in pixels on the world's screen.
    Rect screen_rect() const;
    bool contains_screen_point(Vector2 screen_point) const { return screen_rect().contains(screen_point); }

    /// Anchors both at `anchor`: a fixed-size element of `size` with its pivot at `position`.
    void place(Vector2 anchor, Vector2 position, Vector2 size);
    /// Anchors at the parent's corners: the element fills its parent.
    void stretch();

    /// The canvas this element is laid out on (the nearest one among it and its parents).
    Canvas* canvas() const;

    static void reflect(Registry<RectTransform>& r);

private:
    Rect rect_on(Vector2 screen) const;
};

}  // namespace engine
