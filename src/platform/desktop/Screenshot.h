// Reading back what was drawn, and writing it as a PNG (stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace engine::desktop {

/// An RGBA picture, 8 bits a channel, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    /// The colour at (x, y) counted from the top-left corner; black outside the picture.
    Color at(int x, int y) const;
};

/// The current GL framebuffer's colour (the back buffer before the swap).
Pixels read_framebuffer(int width, int height);

/// Writes `pixels` as a PNG file (its folder must exist); false with `error` when it cannot.
bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error);

}  // namespace engine::desktop
