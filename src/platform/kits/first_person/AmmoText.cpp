/*
 * Copies two counts and a placement offset, set from outside, into the UI components on the same
 * object. The components and the resting position are fetched once at creation; each update moves
 * the element and rewrites the text only if a count differs from the last one shown.
 */
#include "platform/kits/first_person/AmmoText.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

void AmmoText::on_create() {
    text_ = game_object().get<Text>();
    rect_ = game_object().get<RectTransform>();
    if (rect_) home_ = rect_->anchored_position;
}

void AmmoText::on_update() {
    // Added to the stored home position, not the current one, so the offset does not build up from
    // frame to frame.
    if (rect_) rect_->anchored_position = home_ + Vector2{horizontalOffsetAmt, verticalOffsetAmt};
    // The shown counts start at -1, so a first count of 0 is still written.
    if (!text_ || (ammoGui == shown_ && ammoGui2 == shown2_)) return;
    shown_ = ammoGui;
    shown2_ = ammoGui2;
    text_->set_text(fmt::format("{} | {}", ammoGui, ammoGui2));
}

void AmmoText::reflect(Registry<AmmoText>& r) {
    r.field("ammoGui", &AmmoText::ammoGui)
        .field("ammoGui2", &AmmoText::ammoGui2)
        .field("horizontalOffset", &AmmoText::horizontalOffset)
        .field("verticalOffset", &AmmoText::verticalOffset)
        .field("horizontalOffsetAmt", &AmmoText::horizontalOffsetAmt)
        .field("verticalOffsetAmt", &AmmoText::verticalOffsetAmt);
}

}  // namespace engine
