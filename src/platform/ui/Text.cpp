/*
 * Turns a string into shown text, link runs and character boxes, each made on demand and kept. The
 * fields are public and may be written directly, so refresh compares them with what was last
 * parsed and raises parse_count_, by which layout notices new text. link_at uses both results to
 * find the link under a point, and tap_link reports a link by name. References and pointers handed
 * out hold only until the next parse or layout.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Text::reflect(Registry<Text>& r) {
    r.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::font_size)
        .field("richText", &Text::rich_text)
        .field("alignment", &Text::alignment);
}

void Text::refresh() const {
    // Without parsed_once_, an empty plain text would match the initial fields and leave
    // parse_count_ at 0, the value that marks a missing layout.
    if (parsed_once_ && parsed_rich_ == rich_text && parsed_from_ == text) return;
    parsed_once_ = true;
    parsed_rich_ = rich_text;
    parsed_from_ = text;
    ++parse_count_;
    if (rich_text) {
        parsed_ = RichText::parse(text);
    } else {
        parsed_ = RichText{text, {}};
    }
}

const std::string& Text::visible_text() const {
    refresh();
    return parsed_.visible;
}

const std::vector<TextLink>& Text::links() const {
    refresh();
    return parsed_.links;
}

bool Text::has_link(std::string_view name) const {
    const auto& l = links();
    return std::any_of(l.begin(), l.end(), [&](const TextLink& link) { return link.name == name; });
}

const TextLink* Text::link_at(Vector2 screen_point, const TextMetrics& metrics) const {
    const RectTransform* rt = rect_transform();
    if (!rt || links().empty()) return nullptr;
    // Lay out in canvas units, then carry the tap into the same space (scales included).
    const Rect area = rt->rect();
    const Rect on_screen = rt->screen_rect();
    if (on_screen.width <= 0.0f || on_screen.height <= 0.0f || area.width <= 0.0f || area.height <= 0.0f)
        return nullptr;
    // For an element drawn twice as large as it is laid out, sx is 2, so a tap 50 pixels from the
    // left edge lands 25 units into the area.
    const float sx = on_screen.width / area.width, sy = on_screen.height / area.height;
    const Vector2 p{area.x + (screen_point.x - on_screen.x) / sx, area.y + (screen_point.y - on_screen.y) / sy};
    for (const GlyphBox& g : layout(area, metrics)) {
        if (!g.box.contains(p)) continue;
        for (const TextLink& link : links())
            if (g.byte >= link.begin && g.byte < link.end) return &link;
        return nullptr;
    }
    return nullptr;
}

const std::vector<GlyphBox>& Text::layout(const Rect& area, const TextMetrics& metrics) const {
    refresh();
    // Two null fonts count as the same only when no advance function is given, which means the
    // fixed advances.
    const bool same_font = metrics.font == laid_out_font_ && (metrics.font || !metrics.advance);
    if (laid_out_parse_ == parse_count_ && laid_out_size_ == font_size && laid_out_alignment_ == alignment &&
        laid_out_area_ == area && same_font && laid_out_line_height_ == metrics.line_height)
        return glyphs_;
    glyphs_ = layout_text(parsed_.visible, static_cast<float>(font_size), alignment, area, metrics);
    laid_out_parse_ = parse_count_;
    laid_out_size_ = font_size;
    laid_out_alignment_ = alignment;
    laid_out_area_ = area;
    // Advances of an unnamed font are measured afresh every time.
    laid_out_font_ = metrics.font;
    // Clearing the mark also stops a later call with fixed advances, whose font is null too, from
    // reusing these boxes.
    if (!metrics.font && metrics.advance) laid_out_parse_ = 0;
    laid_out_line_height_ = metrics.line_height;
    return glyphs_;
}

uint64_t Text::add_link_listener(Component& owner, LinkListener listener) {
    return listeners_.add(&owner, std::move(listener));
}

void Text::remove_link_listener(uint64_t id) { listeners_.remove(id); }

bool Text::tap_link(std::string_view name) {
    if (!is_active_and_enabled() || !has_link(name)) return false;
    // The name is copied first because the view may point into parsed text that a listener causes
    // to be replaced.
    listeners_.call(std::string(name));
    return true;
}

}  // namespace engine
