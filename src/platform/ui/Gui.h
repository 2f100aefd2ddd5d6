// The immediate-mode pass: behaviours draw labels from on_gui every frame
// ("Game paused"). Labels are collected per frame so tests can read what the
// last frame showed; the desktop back end draws them. Rectangles are screen
// pixels from the top-left corner, as immediate-mode layouts are written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace engine {

struct GuiLabel {
    Rect rect;
    std::string text;
    Color color = Color::white();
};

class Gui final : public System {
public:
    /// The labels of the last immediate-mode pass, in the order they were drawn.
    const std::vector<GuiLabel>& labels() const { return labels_; }
    /// A label with exactly this text was drawn in the last pass.
    bool shows(std::string_view text) const;

    void add_label(const Rect& rect, std::string_view text, const Color& color);

    /// The pass opens just before the behaviours' on_gui and closes at the end of the frame.
    void render(World& world) override;
    void end_frame(World& world) override;
    ~Gui() override;

private:
    std::vector<GuiLabel> labels_;
};

namespace gui {

/// Draws `text` in `rect` during the current immediate-mode pass. Outside a pass (or in a
/// world without the Gui system) nothing is drawn, and that is reported once.
void label(const Rect& rect, std::string_view text, const Color& color = Color::white());

}  // namespace gui
}  // namespace engine
