/*
 * Parses colours from hex text and formats them for logs.
 */
#include "platform/math/Color.h"

#include <cstdio>

namespace engine {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::from_hex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    uint8_t channels[4] = {0, 0, 0, 255};
    // For "#FF8000" the digit pairs at 1, 3 and 5 fill channels 0 to 2, and alpha keeps its 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return from_rgba32(channels[0], channels[1], channels[2], channels[3]);
}

std::string to_string(const Color& c) {
    // The longest finite float takes 44 characters here, so four of them with the fixed text and
    // terminator need 189 bytes.
    char buf[192];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace engine
