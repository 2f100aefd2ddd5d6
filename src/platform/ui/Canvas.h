// The root of a piece of UI. Elements below it lay out in canvas units: with
// ScaleWithScreenSize a screen canvas keeps its reference resolution's size in
// units whatever the screen, so a layout made for one phone fits another.
//
// A WorldSpace canvas is a flat panel in the world (the fighters' health bars
// above their heads): its size is its RectTransform's size delta, one canvas
// unit is one unit of its object's space (so its Transform's scale sizes it,
// 0.01 making 100 units a metre), its pivot sits at the object's position, and
// it shows its front along the object's forward axis, or always to the camera
// with `faceCamera`. The window draws it in the 3D view, hidden by what stands
// in front of it; presses do not reach it.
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
    /// WorldSpace: turn to face the camera every frame, whatever the Transform's rotation.
    bool face_camera = false;

    /// Pixels per canvas unit on a screen of `screen` pixels (1 for a WorldSpace canvas).
    float scale_for(Vector2 screen) const;
    /// The canvas's size in its own units on that screen (a WorldSpace canvas: its size delta).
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
