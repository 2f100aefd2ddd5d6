// One ammunition text element of the HUD: the weapon writes the magazine and reserve counts
// (ammoGui, ammoGui2) and the text's placement offsets every physics step; each frame the
// element shows "magazine | reserve" in the UI text on its object, placed at its offsets from
// where the scene put it. The text is rebuilt only when a count changes.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {

class RectTransform;
class Text;

class AmmoText : public Behaviour {
public:
    int32_t ammoGui = 0;
    int32_t ammoGui2 = 0;
    /// The placement a gun uses (scene data), and the one in effect (written by the weapon).
    float horizontalOffset = 0.0f;
    float verticalOffset = 0.0f;
    float horizontalOffsetAmt = 0.0f;
    float verticalOffsetAmt = 0.0f;

    void on_create() override;
    void on_update() override;

    static void reflect(Registry<AmmoText>& r);

private:
    Text* text_ = nullptr;
    RectTransform* rect_ = nullptr;
    Vector2 home_;
    int32_t shown_ = -1, shown2_ = -1;
};

}  // namespace engine
