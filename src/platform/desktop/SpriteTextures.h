// The pictures of UI sprites as OpenGL textures: read from the sprite's PNG file under the
// assets folder (stb_image) the first time an image shows the sprite, and kept. A sprite
// whose file is missing or unreadable is reported once, naming the sprite and the file, and
// its images show their colour alone. Needs the window's GL context.
#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/math/Color.h"

namespace engine {
class Sprite;
}

namespace engine::desktop {

struct SpriteTexture {
    unsigned id = 0;  // the GL texture name
    int width = 0;
    int height = 0;
    /// The picture's mean colour (weighted by alpha), to pick text colours that read on it.
    Color average = Color::white();
};

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// The sprite's texture, read from `assets_root` / its file on first use; nullptr when there
    /// is no picture.
    const SpriteTexture* get(const std::shared_ptr<Sprite>& sprite, const std::filesystem::path& assets_root);
    /// Deletes the textures (while the GL context is still current).
    void release();
    size_t loaded() const;

private:
    struct Entry {
        std::weak_ptr<Sprite> sprite;  // a replaced sprite may leave its address to another
        SpriteTexture texture;
        bool missing = false;
    };
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace engine::desktop
