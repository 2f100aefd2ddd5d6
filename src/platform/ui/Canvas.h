// The root of a piece of screen UI. Elements below it lay out in canvas units:
// with ScaleWithScreenSize a canvas keeps its reference resolution's size in
// units whatever the screen, so a layout made for one phone fits another.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/math/Vector2.h"

namespace engine {

class EventSystem;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour {
public:
    CanvasRenderMode render_mode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scale_mode = CanvasScaleMode::ConstantPixelSize;
    /// The screen size the layout was made for (ScaleWithScreenSize).
    Vector2 reference_resolution{800.0f, 600.0f};
    /// 0 follows the screen's width, 1 its height, between them a blend (ScaleWithScreenSize).
    float match_width_or_height = 0.0f;
    /// Pixels per canvas unit (ConstantPixelSize).
    float scale_factor = 1.0f;
    /// Canvases with a higher order are drawn above and receive presses first.
    int32_t sorting_order = 0;

    /// Pixels per canvas unit on a screen of `screen` pixels.
    float scale_for(Vector2 screen) const;
    /// The canvas's size in its own units on that screen.
    Vector2 size_for(Vector2 screen) const;
    bool is_screen_space() const { return render_mode != CanvasRenderMode::WorldSpace; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(Registry<Canvas>& r);

private:
    EventSystem* events_ = nullptr;
};

}  // namespace engine
