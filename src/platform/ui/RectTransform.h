// The layout of a UI element, alongside its object's Transform (which keeps
// the hierarchy): where it sits inside its parent's rectangle. The anchors are
// fractions of the parent's rectangle; the pivot is a fraction of this one;
// the anchored position places the pivot relative to the anchors' reference
// point; the size delta is the size beyond the anchors' span. Canvas space has
// its origin at the canvas's bottom-left corner, y up.
//
// The Transform's local scale (x and y) then scales the element about its
// pivot, children and all, as it is drawn and pressed: a loading bar grows by
// its horizontal scale, a button can pulse. Layout itself ignores scales: a
// child lays out in its parent's unscaled rectangle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

class Canvas;

/// Where an element lies: its layout rectangle, and the map that the scales of the element
/// and its parents make from layout units to canvas units (scale, then offset).
struct UiFrame {
    UiFrame() = default;
    /// An unscaled frame: the canvas itself, or the screen.
    explicit UiFrame(const Rect& r) : layout(r) {}

    /// The element's own rectangle as laid out (scales left out); its children lay out in it.
    Rect layout;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset;

    Vector2 to_canvas(Vector2 p) const { return offset + Vector2::scale(scale, p); }
    /// The rectangle as drawn, in canvas units (a mirroring scale gives the same rectangle).
    Rect drawn() const;
};

class RectTransform : public Component {
public:
    Vector2 anchor_min{0.5f, 0.5f};
    Vector2 anchor_max{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchored_position;
    Vector2 size_delta{100.0f, 100.0f};

    /// The rectangle inside a parent rectangle (any units; the layout rule itself).
    Rect rect_in(const Rect& parent) const;
    /// This element's frame inside its parent's frame: laid out in the parent's rectangle,
    /// then scaled about its pivot by the Transform's local scale.
    UiFrame frame_in(const UiFrame& parent) const;
    /// The frame on the world's screen, in canvas units.
    UiFrame frame() const;
    /// The layout rectangle in canvas units (bottom-left origin) on the world's screen, scales
    /// left out: where the anchors put the element.
    Rect rect() const;
    /// The rectangle as drawn, in screen pixels on a screen of that size (scales applied).
    Rect screen_rect(float screen_width, float screen_height) const;
    /// The rectangle as drawn, in pixels on the world's screen.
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
    UiFrame frame_on(Vector2 screen) const;
};

}  // namespace engine
