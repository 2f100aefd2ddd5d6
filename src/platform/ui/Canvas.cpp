/*
 * Works out how far a canvas is scaled for a given screen and how large it is in its own units,
 * and keeps it registered with the world's event system while enabled. In screen space size_for
 * divides the screen by the result of scale_for, so the two agree; other canvases have scale 1 and
 * take their size from their RectTransform.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Canvas::reflect(Registry<Canvas>& r) {
    r.field("renderMode", &Canvas::render_mode)
        .field("scaleMode", &Canvas::scale_mode)
        .field("referenceResolution", &Canvas::reference_resolution)
        .field("matchWidthOrHeight", &Canvas::match_width_or_height)
        .field("scaleFactor", &Canvas::scale_factor)
        .field("sortingOrder", &Canvas::sorting_order)
        .field("faceCamera", &Canvas::face_camera);
}

float Canvas::scale_for(Vector2 screen) const {
    if (!is_screen_space()) return 1.0f;
    if (scale_mode == CanvasScaleMode::ConstantPixelSize) return scale_factor > 0.0f ? scale_factor : 1.0f;
    // Keeps a zero or negative reference size out of the divisions and logarithms below.
    if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f) return 1.0f;
    // Blend in log space, so that a screen twice as wide and half as high is scaled by 1 at a
    // match of 0.5 rather than by 1.25.
    const float w = std::log2(screen.x / reference_resolution.x);
    const float h = std::log2(screen.y / reference_resolution.y);
    const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    // With a reference of 800x600 and a screen of 1600x600, w is 1 and h is 0: match 0 gives scale
    // 2 and a canvas of 800x300, match 1 gives scale 1 and 1600x600.
    return std::exp2(w + (h - w) * match);
}

Vector2 Canvas::size_for(Vector2 screen) const {
    if (!is_screen_space()) {
        const RectTransform* rt = game_object().get<RectTransform>();
        return rt ? rt->size_delta : Vector2{100.0f, 100.0f};
    }
    return screen / scale_for(screen);
}

void Canvas::on_create() {
    events_ = world().system<EventSystem>();
    if (!events_) {
        // Shared by all canvases, so the warning appears once per run.
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            log_warning(
                "object \"{}\": Canvas without an event system; its elements cannot be pressed (call "
                "install_ui)",
                game_object().name());
    }
}

void Canvas::on_enable() {
    if (events_) events_->add_canvas(*this);
}

void Canvas::on_disable() {
    if (events_) events_->remove_canvas(*this);
}

void Canvas::on_destroy() {
    if (events_) events_->remove_canvas(*this);
}

}  // namespace engine
