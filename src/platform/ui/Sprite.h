// A sprite asset: a picture that UI images show. Every PNG file under assets/ui/ is a sprite
// named after the file (assets/ui/PlayButton.png is "PlayButton"); a catalogue entry of the
// same name may add a border or name another file. Headless it is a name only; the window
// loads its pixels.
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"

namespace engine {

/// The edges of a sprite that a Sliced image keeps at their size while the middle stretches,
/// in the picture's pixels (shown as that many canvas units).
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool empty() const { return left <= 0.0f && bottom <= 0.0f && right <= 0.0f && top <= 0.0f; }

    static void reflect(RecordRegistry<SpriteBorder>& r) {
        r.field("left", &SpriteBorder::left)
            .field("bottom", &SpriteBorder::bottom)
            .field("right", &SpriteBorder::right)
            .field("top", &SpriteBorder::top);
    }
};

class Sprite : public Asset {
public:
    /// The PNG file, relative to the assets folder; empty for ui/<name>.png.
    std::string file;
    SpriteBorder border;

    /// The file to read, relative to the assets folder.
    std::string file_path() const { return file.empty() ? "ui/" + name + ".png" : file; }

    static void reflect(RecordRegistry<Sprite>& r) { r.field("file", &Sprite::file).field("border", &Sprite::border); }
};

/// The folder under the assets folder whose PNG files are sprites.
inline constexpr const char* sprite_folder = "ui";

}  // namespace engine
