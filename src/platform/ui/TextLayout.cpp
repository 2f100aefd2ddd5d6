/*
 * Breaks text into lines and gives its characters their boxes. decode turns bytes into code points
 * that remember their byte offset, one pass groups these into index ranges with widths, and a
 * second pass places the ranges by alignment. Newlines and the spaces where a line wraps get no
 * box, so a result has to be matched by its byte offset, not by its position in the vector.
 */
#include "platform/ui/TextLayout.h"

namespace engine {
namespace {

struct CodePoint {
    uint32_t value;
    size_t byte;
};

std::vector<CodePoint> decode(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and a stray continuation byte counts as one character,
        // so the scan moves on. The bytes E2 82 AC contribute 2, 2 and 2C, which join to 20AC.
        const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({cp, i});
        i += len;
    }
    return out;
}

struct Line {
    size_t first, last;  // code point range [first, last)
    float width;
};

}  // namespace

std::vector<GlyphBox> layout_text(std::string_view text, float font_size, TextAnchor alignment, const Rect& area,
                                  const TextMetrics& metrics) {
    const std::vector<CodePoint> cps = decode(text);
    std::vector<float> adv(cps.size());
    for (size_t i = 0; i < cps.size(); ++i)
        adv[i] = cps[i].value == '\n' ? 0.0f : metrics.advance_of(cps[i].value, font_size);

    // Greedy word wrap.
    std::vector<Line> lines;
    size_t start = 0, last_space = SIZE_MAX;
    float width = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i].value == '\n') {
            lines.push_back({start, i, width});
            start = i + 1, width = 0.0f, last_space = SIZE_MAX;
            continue;
        }
        // The test i > start keeps at least one character on a line however narrow the area is. A
        // space does not cause a wrap and may hang past the edge.
        if (width + adv[i] > area.width && i > start && cps[i].value != ' ') {
            // With advances of 5 and a width of 25, "ab cde" overflows at e: the first line is
            // "ab", 10 wide, and c and d carry over with a width of 10.
            if (last_space != SIZE_MAX && last_space > start) {
                float w = 0.0f;
                for (size_t k = start; k < last_space; ++k) w += adv[k];
                lines.push_back({start, last_space, w});
                start = last_space + 1;
            } else {
                lines.push_back({start, i, width});
                start = i;
            }
            width = 0.0f;
            for (size_t k = start; k < i; ++k) width += adv[k];
            last_space = SIZE_MAX;
        }
        if (cps[i].value == ' ') last_space = i;
        width += adv[i];
    }
    lines.push_back({start, cps.size(), width});

    const float line_h = font_size * metrics.line_height;
    const float block_h = line_h * static_cast<float>(lines.size());
    // Relies on the enumerators running row by row in threes: LowerCenter is 7, so column 1 and
    // row 2.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // A centred block 40 high, in an area 100 high from y = 0, has its top at 70 and its bottom at
    // 30.
    const float top = row == 0 ? area.y_max() : row == 1 ? area.y + (area.height + block_h) * 0.5f : area.y + block_h;

    std::vector<GlyphBox> out;
    out.reserve(cps.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float x = column == 0 ? area.x : column == 1 ? area.x + (area.width - l.width) * 0.5f : area.x_max() - l.width;
        const float y = top - line_h * static_cast<float>(n + 1);
        for (size_t i = l.first; i < l.last; ++i) {
            out.push_back({cps[i].byte, Rect{x, y, adv[i], line_h}});
            x += adv[i];
        }
    }
    return out;
}

}  // namespace engine
