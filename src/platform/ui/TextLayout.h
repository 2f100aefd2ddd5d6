// Where each character of a text lands inside its rectangle, so a tap can be
// matched to a link. Headless layout uses fixed advances (half the font size
// per character); the desktop back end plugs in its font's measurements.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"

namespace engine {

// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// clang-format on

struct TextMetrics {
    /// Horizontal advance of one code point at a font size, in the same units as the size.
    std::function<float(uint32_t code_point, float font_size)> advance;
    /// Line height as a multiple of the font size.
    float line_height = 1.15f;
    /// The font `advance` measures (the window's): a text's layout is kept while it stays the
    /// same. Advances given without naming their font are never taken for another's.
    const void* font = nullptr;

    float advance_of(uint32_t cp, float font_size) const { return advance ? advance(cp, font_size) : font_size * 0.5f; }
};

struct GlyphBox {
    size_t byte = 0;  // offset of the character in the text
    Rect box;         // in the same space as the layout rectangle (y up)
};

/// Lays `text` (UTF-8) out in `area`: lines break at '\n' and, between words, where a line
/// would overflow the width; lines run down from the top of the area.
std::vector<GlyphBox> layout_text(std::string_view text, float font_size, TextAnchor alignment, const Rect& area,
                                  const TextMetrics& metrics);

}  // namespace engine
