// A UI picture: a sprite tinted by a colour (the full-screen fades are plain
// coloured images), optionally filled in part (bars).
#pragma once

#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    /// The drawn part of a Filled image, 0..1 (clamped when drawn).
    float fill_amount = 1.0f;
    bool preserve_aspect = false;

    static void reflect(Registry<Image>& r) {
        r.base<Graphic>()
            .field("sprite", &Image::sprite)
            .field("type", &Image::type)
            .field("fillMethod", &Image::fill_method)
            .field("fillAmount", &Image::fill_amount)
            .field("preserveAspect", &Image::preserve_aspect);
    }
};

}  // namespace engine
