/*
 * Loads sprite pictures into OpenGL textures on demand and caches the outcome, failures included.
 * get() looks a sprite up by its raw address, checks that the entry still belongs to that same
 * object, and otherwise calls load() and stores a new entry. A texture id of 0 marks an entry
 * without a picture, which release() and loaded() both rely on. The calls that create or delete
 * textures need a current GL context.
 */
#include "platform/desktop/SpriteTextures.h"

#include <GL/gl.h>
#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"

namespace engine::desktop {
namespace {

/// Reads the PNG into a texture; false with `why` when it cannot.
bool load(const std::filesystem::path& file, SpriteTexture& out, std::string& why) {
    // `out.id` is written at the very end, so a failed load leaves it 0.
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!rgba) {
        const char* reason = stbi_failure_reason();
        why = reason ? reason : "unreadable";
        return false;
    }
    // Transparent pixels add no colour: an opaque red and a fully transparent green pixel average
    // to red with alpha 0.5.
    double r = 0, g = 0, b = 0, a = 0;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i) {
        const double alpha = rgba[i * 4 + 3] / 255.0;
        r += rgba[i * 4] / 255.0 * alpha;
        g += rgba[i * 4 + 1] / 255.0 * alpha;
        b += rgba[i * 4 + 2] / 255.0 * alpha;
        a += alpha;
    }
    // A fully transparent picture has no weight to divide by.
    if (a > 0)
        out.average = Color{static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a),
                            static_cast<float>(a / static_cast<double>(n))};
    // The caller's texture binding is put back after the upload, so loading in mid-frame does not
    // disturb it.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    stbi_image_free(rgba);
    out.id = id;
    out.width = w;
    out.height = h;
    return true;
}

}  // namespace

SpriteTextures::~SpriteTextures() { release(); }

void SpriteTextures::release() {
    for (auto& [_, e] : entries_)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
    entries_.clear();
}

size_t SpriteTextures::loaded() const {
    size_t n = 0;
    for (const auto& [_, e] : entries_) n += e.texture.id != 0;
    return n;
}

const SpriteTexture* SpriteTextures::get(const std::shared_ptr<Sprite>& sprite,
                                         const std::filesystem::path& assets_root) {
    if (!sprite) return nullptr;
    auto it = entries_.find(sprite.get());
    // Neither pointer ordering before the other means shared ownership. A new sprite at a freed
    // address has another owner, so the old picture is dropped.
    if (it != entries_.end() && (it->second.sprite.owner_before(sprite) || sprite.owner_before(it->second.sprite))) {
        if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.sprite = sprite;
        const std::filesystem::path file = assets_root / sprite->file_path();
        std::string why;
        if (!load(file, e.texture, why)) {
            e.missing = true;
            log_warning("ui: sprite \"{}\" has no picture ({}: {}); its images show their colour", sprite->name,
                        file.string(), why);
        }
        // Failures are stored too, so the file is not tried again on each frame.
        it = entries_.emplace(sprite.get(), std::move(e)).first;
    }
    // The pointer survives later insertions, but not release() or the replacement of its entry.
    return it->second.missing ? nullptr : &it->second.texture;
}

}  // namespace engine::desktop
