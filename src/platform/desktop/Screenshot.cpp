/*
 * Copies the current OpenGL framebuffer into an RGBA buffer and saves such a buffer as a PNG. A
 * picture goes from read_framebuffer to a pixel lookup or to write_png. A size without area gives
 * an empty picture, which write_png turns down with an error. The GL context must be current on
 * the calling thread.
 */
#include "platform/desktop/Screenshot.h"

#include <GL/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine::desktop {

Color Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color::from_rgba32(p[0], p[1], p[2], p[3]);
}

Pixels read_framebuffer(int width, int height) {
    Pixels out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Rows must follow each other without padding, because the flip below and the PNG stride both
    // count width * 4 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL counts rows from the bottom; pictures count from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the ends inwards: with height 5, rows 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &out.rgba[y * row];
        uint8_t* b = &out.rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window's alpha is whatever blending left; a screenshot is opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error) {
    if (pixels.empty()) {
        error = "nothing was drawn to write to " + file.string();
        return false;
    }
    if (!stbi_write_png(file.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine::desktop
