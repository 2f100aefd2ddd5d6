/*
 * Keeps a number within two bounds and mirrors it onto the anchors of a fill and a handle. Presses
 * and drags become a fraction of the track and then pass through set_normalized_value and
 * set_value, so they are clamped, rounded and reported like a value set from code. The setters end
 * by refreshing the anchors, but a direct write to a field leaves the anchors as they were.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Slider::reflect(Registry<Slider>& r) {
    r.field("minValue", &Slider::min_value)
        .field("maxValue", &Slider::max_value)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::whole_numbers)
        .field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fill_rect)
        .field("handleRect", &Slider::handle_rect)
        .field("onValueChanged", &Slider::on_value_changed)
        .op("SetValue", &Slider::set_value);
}

float Slider::clamped(float v) const {
    // A range given upside down still clamps: the bounds are taken in order.
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    return whole_numbers ? std::round(v) : v;
}

void Slider::on_create() {
    value = clamped(value);
    update_visuals();
}

void Slider::set_value_without_notify(float v) {
    value = clamped(v);
    update_visuals();
}

// Compares after clamping, so pushing past a bound already reached reports nothing. The value and
// the anchors are up to date before the event list runs, and the listeners come after it.
void Slider::set_value(float v) {
    const float before = value;
    set_value_without_notify(v);
    if (value == before) return;
    on_value_changed.invoke();
    listeners_.call(value);
}

void Slider::set_min_value(float v) {
    min_value = v;
    // Even when the value stays put, its share of the range may have changed, so this call also
    // moves the fill and handle.
    set_value(value);
}

void Slider::set_max_value(float v) {
    max_value = v;
    set_value(value);
}

float Slider::normalized_value() const {
    if (max_value == min_value) return 0.0f;
    // In an upside-down range both differences change sign: from 10 to 0, a value of 8 gives -2 /
    // -10 = 0.2.
    return std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float t) {
    set_value(min_value + (max_value - min_value) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::update_visuals() {
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float t = normalized_value();
    // At t = 0.25 a reversed slider is filled from 0.75 to 1 with its handle at 0.75. Anchors on
    // the other axis are left alone.
    if (RectTransform* fill = fill_rect.get()) {
        // The fill spans the track from the start side to the value.
        fill->anchor_min[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchor_max[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handle_rect.get()) {
        handle->anchor_min[axis] = handle->anchor_max[axis] = reversed ? 1.0f - t : t;
    }
}

void Slider::drag_to(const PointerEvent& e) {
    if (!interactable || !is_active_and_enabled()) return;
    const RectTransform* rt = game_object().get<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screen_rect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0.0f) return;
    // On a track 200 wide starting at x = 100, a press at x = 150 gives 0.25, or 0.75 when
    // reversed. Positions beyond the ends are clamped by set_normalized_value.
    float t = horizontal ? (e.position.x - r.x) / length : (e.position.y - r.y) / length;
    if (reversed) t = 1.0f - t;
    set_normalized_value(t);
}

}  // namespace engine
