/*
 * Works out where UI elements lie from their anchors, pivot, size and local scale. rect_in gives
 * the unscaled rectangle inside a parent, frame_in adds the map to canvas units, and frame_on
 * climbs to the canvas, or to the screen without one, applying frame_in on the way back down.
 * Nothing is cached, so a query reflects the current fields.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine {

Rect UiFrame::drawn() const {
    // A negative scale swaps the corners, hence the minimum and absolute difference: x corners
    // mapped to 30 and 10 give x 10 and width 20.
    const Vector2 a = to_canvas(layout.position());
    const Vector2 b = to_canvas(layout.position() + layout.size());
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void RectTransform::reflect(Registry<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchor_min)
        .field("anchorMax", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchored_position)
        .field("sizeDelta", &RectTransform::size_delta);
}

Canvas* RectTransform::canvas() const { return game_object().get_in_parent<Canvas>(); }

UiFrame RectTransform::frame_in(const UiFrame& parent) const {
    UiFrame f;
    f.layout = rect_in(parent.layout);
    const Vector3 s3 = transform().local_scale();
    const Vector2 s{s3.x, s3.y};
    // Scaling about the pivot p maps q to p + s (q - p); the parent's map comes after.
    const Vector2 p = f.layout.position() + Vector2::scale(f.layout.size(), pivot);
    f.scale = Vector2::scale(parent.scale, s);
    // With scale 2, pivot point 50 and an unscaled parent the offset is 50 - 100 = -50, so 50
    // stays put and 60 maps to 70.
    f.offset = parent.to_canvas(p - Vector2::scale(s, p));
    return f;
}

UiFrame RectTransform::frame_on(Vector2 screen) const {
    // A canvas's own rectangle is the whole canvas, whatever its fields say.
    if (const Canvas* c = game_object().get<Canvas>()) {
        const Vector2 size = c->size_for(screen);
        return UiFrame(Rect{0.0f, 0.0f, size.x, size.y});
    }
    const RectTransform* above = nullptr;
    // Ancestors without a RectTransform are skipped and do not affect the layout.
    for (Transform* t = transform().parent(); t && !above; t = t->parent())
        above = t->game_object().get<RectTransform>();
    // An element outside any canvas lays out on the screen.
    const UiFrame parent = above ? above->frame_on(screen) : UiFrame(Rect{0.0f, 0.0f, screen.x, screen.y});
    return frame_in(parent);
}

Rect RectTransform::rect_in(const Rect& parent) const {
    const Vector2 lo{parent.x + parent.width * anchor_min.x, parent.y + parent.height * anchor_min.y};
    const Vector2 hi{parent.x + parent.width * anchor_max.x, parent.y + parent.height * anchor_max.y};
    // On a parent 200 wide at 0, anchors 0.25 and 0.75 give 50 and 150, and a delta of -20 makes
    // the width 80. Pivot 0.5 and position 10 put the pivot at 110, so the element spans 70 to
    // 150.
    const Vector2 size = (hi - lo) + size_delta;
    const Vector2 pivot_at = lo + Vector2::scale(hi - lo, pivot) + anchored_position;
    const Vector2 min = pivot_at - Vector2::scale(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

UiFrame RectTransform::frame() const { return frame_on(Screen::size_of(world())); }

Rect RectTransform::rect() const { return frame().layout; }

Rect RectTransform::screen_rect(float screen_width, float screen_height) const {
    const Vector2 screen{screen_width, screen_height};
    const Rect r = frame_on(screen).drawn();
    const Canvas* c = canvas();
    const float s = c ? c->scale_for(screen) : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Rect RectTransform::screen_rect() const {
    const Vector2 s = Screen::size_of(world());
    return screen_rect(s.x, s.y);
}

void RectTransform::place(Vector2 anchor, Vector2 position, Vector2 size) {
    // With equal anchors the anchored span is zero, so the size delta is the size itself. The
    // pivot is kept.
    anchor_min = anchor_max = anchor;
    anchored_position = position;
    size_delta = size;
}

void RectTransform::stretch() {
    anchor_min = Vector2::zero();
    anchor_max = Vector2::one();
    anchored_position = Vector2::zero();
    size_delta = Vector2::zero();
}

}  // namespace engine
