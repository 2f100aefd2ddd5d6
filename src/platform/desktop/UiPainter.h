// Draws a world's screen UI with Dear ImGui draw lists, under everything ImGui draws itself:
// each active screen-space canvas of the event system in the order it routes presses (nested
// canvases on their own, as presses are routed; without install_ui there is no screen UI),
// its elements depth first in sibling order — images as coloured rectangles with their
// sprite's name until sprites have pixels, filled images in part, texts in their colour, size
// and alignment with their links underlined, buttons lit on hover and darkened while pressed,
// sliders, and the on-screen stick and buttons — then the labels of the last immediate-mode
// pass. Needs an ImGui frame to be open.
#pragma once

#include <memory>

#include "platform/ui/TextLayout.h"

namespace engine {
class World;
}

namespace engine::desktop {

class UiPainter {
public:
    UiPainter();
    ~UiPainter();

    /// Adds the game's UI font to ImGui's atlas (DejaVu Sans when installed, else ImGui's own);
    /// call once after ImGui::CreateContext and before the first frame.
    void load_fonts();
    /// How the drawn font measures text, for the event system's link hit tests.
    TextMetrics metrics() const;

    /// `pixel_scale`: ImGui units per screen pixel (1 unless the screen is high-DPI).
    void draw(const World& world, float pixel_scale = 1.0f);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
