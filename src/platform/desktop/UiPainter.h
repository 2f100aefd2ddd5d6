// Draws a world's UI with Dear ImGui draw lists, under everything ImGui draws itself.
//
// Screen canvases: each active screen-space canvas of the event system in the order it routes
// presses (nested canvases on their own, as presses are routed; without install_ui there is no
// UI), its elements depth first in sibling order, scaled by their transforms as the layout
// says — images as their sprite's picture tinted by their colour (a colour alone without a
// sprite, or while the sprite has no picture), sliced and filled images in part, texts in
// their colour, size and alignment with their links underlined, buttons lit on hover and
// darkened while pressed, sliders, and the on-screen stick and buttons — then the labels of
// the last immediate-mode pass.
//
// What scene data leaves open is drawn to be read: a text whose colour was never set takes
// black or white, whichever stands out on what lies behind it, and a text over the 3D view
// gets a shadow; a button without a sprite gets an outline, so a white button on a white
// panel still shows.
//
// World-space canvases are drawn into the 3D view by the renderer, after the scene and behind
// whatever stands in front of them, from the camera drawn last.
//
// Needs an ImGui frame to be open.
#pragma once

#include <memory>

#include "platform/ui/TextLayout.h"

namespace engine {
class World;
}

namespace engine::desktop {

class GlRenderer;

class UiPainter {
public:
    UiPainter();
    ~UiPainter();

    /// Adds the game's UI font to ImGui's atlas (DejaVu Sans when installed, else ImGui's own);
    /// call once after ImGui::CreateContext and before the first frame.
    void load_fonts();
    /// How the drawn font measures text, for the event system's link hit tests.
    TextMetrics metrics() const;

    /// Writes each sprite's name over its images (the debug view turns this on).
    bool show_sprite_names = false;

    /// Draws the world-space canvases into the 3D view just drawn by `renderer`.
    void draw_world_canvases(const World& world, GlRenderer& renderer);
    /// Draws the screen canvases and the immediate-mode labels. `pixel_scale`: ImGui units per
    /// screen pixel (1 unless the screen is high-DPI).
    void draw(const World& world, float pixel_scale = 1.0f);
    /// Frees the sprites' textures while the GL context is still there.
    void release();
    /// Sprite pictures read so far.
    size_t sprites_loaded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
