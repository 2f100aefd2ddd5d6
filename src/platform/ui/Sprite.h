// A sprite asset: an image that UI images show. The UI module gives it its pixels and
// rectangles; scene data and scripts only name it.
#pragma once

#include "platform/core/Asset.h"

namespace engine {

class Sprite : public Asset {};

}  // namespace engine
