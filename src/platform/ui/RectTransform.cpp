#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine {

void RectTransform::reflect(Registry<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchor_min)
        .field("anchorMax", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchored_position)
        .field("sizeDelta", &RectTransform::size_delta);
}

Canvas* RectTransform::canvas() const { return game_object().get_in_parent<Canvas>(); }

Rect RectTransform::rect_on(Vector2 screen) const {
    // A canvas's own rectangle is the whole canvas, whatever its fields say.
    if (const Canvas* c = game_object().get<Canvas>()) {
        Vector2 size = c->size_for(screen);
        return {0.0f, 0.0f, size.x, size.y};
    }
    Rect parent;
    const RectTransform* above = nullptr;
    for (Transform* t = transform().parent(); t && !above; t = t->parent())
        above = t->game_object().get<RectTransform>();
    if (above) {
        parent = above->rect_on(screen);
    } else {
        parent = {0.0f, 0.0f, screen.x, screen.y};  // an element outside any canvas lays out on the screen
    }
    return rect_in(parent);
}

Rect RectTransform::rect_in(const Rect& parent) const {
    const Vector2 lo{parent.x + parent.width * anchor_min.x, parent.y + parent.height * anchor_min.y};
    const Vector2 hi{parent.x + parent.width * anchor_max.x, parent.y + parent.height * anchor_max.y};
    const Vector2 size = (hi - lo) + size_delta;
    const Vector2 pivot_at = lo + Vector2::scale(hi - lo, pivot) + anchored_position;
    const Vector2 min = pivot_at - Vector2::scale(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::rect() const { return rect_on(Screen::size_of(world())); }

Rect RectTransform::screen_rect(float screen_width, float screen_height) const {
    const Vector2 screen{screen_width, screen_height};
    const Rect r = rect_on(screen);
    const Canvas* c = canvas();
    const float s = c ? c->scale_for(screen) : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Rect RectTransform::screen_rect() const {
    const Vector2 s = Screen::size_of(world());
    return screen_rect(s.x, s.y);
}

void RectTransform::place(Vector2 anchor, Vector2 position, Vector2 size) {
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
