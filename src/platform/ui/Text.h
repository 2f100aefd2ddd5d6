// A UI text: string, colour (with alpha: the HUD fades its message line),
// font size and alignment. With rich text on, <link="name">...</link> runs are
// tappable: a tap reports the link's name to every listener (the policy-link
// component subscribes to it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Component;

class Text : public Graphic {
public:
    using LinkListener = Listeners<std::string>::Call;

    /// The colour of a text whose scene data sets none. The window takes it as "not set" and
    /// draws such a text in black or white, whichever reads on what lies behind it.
    static constexpr Color default_color{0.196f, 0.196f, 0.196f, 1.0f};

    Text() { color = default_color; }

    std::string text;
    int32_t font_size = 14;
    bool rich_text = true;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void set_text(std::string value) { text = std::move(value); }
    /// The colour is still the default one (its alpha aside): scene data set none.
    bool has_default_color() const {
        return color.r == default_color.r && color.g == default_color.g && color.b == default_color.b;
    }
    /// The text as shown (markup removed when rich text is on).
    const std::string& visible_text() const;
    /// The link runs of the current text (none without rich text).
    const std::vector<TextLink>& links() const;
    bool has_link(std::string_view name) const;
    /// The link under a screen point, or nullptr (fixed-advance layout unless `metrics` says otherwise).
    const TextLink* link_at(Vector2 screen_point, const TextMetrics& metrics = {}) const;
    /// Where each character of the shown text lands in `area` (layout_text), kept until the text,
    /// its size or alignment, the area or the font change: the window lays out every text it
    /// draws in every frame, and that must not cost a new layout each time.
    const std::vector<GlyphBox>& layout(const Rect& area, const TextMetrics& metrics) const;

    /// Calls `listener` with the name of every tapped link while `owner` lives.
    uint64_t add_link_listener(Component& owner, LinkListener listener);
    void remove_link_listener(uint64_t id);
    /// Reports a tap on the link `name`; false (and nobody called) when the text has no such
    /// link or is not active and enabled.
    bool tap_link(std::string_view name);

    static void reflect(Registry<Text>& r);

private:
    void refresh() const;

    Listeners<std::string> listeners_;
    // The parsed form of `text`, remade when the text (or the rich-text flag) changes.
    mutable RichText parsed_;
    mutable std::string parsed_from_;
    mutable bool parsed_rich_ = false;
    mutable bool parsed_once_ = false;
    mutable uint64_t parse_count_ = 0;  // grows with every new parse, so a layout knows its text is gone
    // The last layout and what it was made from.
    mutable std::vector<GlyphBox> glyphs_;
    mutable uint64_t laid_out_parse_ = 0;  // 0: none yet
    mutable int32_t laid_out_size_ = 0;
    mutable TextAnchor laid_out_alignment_ = TextAnchor::UpperLeft;
    mutable Rect laid_out_area_;
    mutable const void* laid_out_font_ = nullptr;
    mutable float laid_out_line_height_ = 0.0f;
};

}  // namespace engine
