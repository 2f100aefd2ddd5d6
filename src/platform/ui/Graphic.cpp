/*
 * Registers the reflected fields of a graphic and looks up its layout component on the same object
 * at each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Graphic::reflect(Registry<Graphic>& r) {
    r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycast_target);
}

RectTransform* Graphic::rect_transform() const { return game_object().get<RectTransform>(); }

}  // namespace engine
