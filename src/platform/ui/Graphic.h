// What texts and images share: a colour (with alpha) and whether presses stop
// on it. A graphic that is a press target hides what lies under it from the
// pointer even when it has no handler of its own (a panel's backdrop).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/math/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycast_target = true;

    /// The element's layout (nullptr when the object has no RectTransform).
    RectTransform* rect_transform() const;

    static void reflect(Registry<Graphic>& r);
};

}  // namespace engine
