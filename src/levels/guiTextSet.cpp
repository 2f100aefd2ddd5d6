/*
 * Writes a fixed help text into the Text component beside it once at start, and logs that
 * component as missing when there is none.
 */
#include "levels/guiTextSet.h"

#include "levels/SceneRefs.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kHelpText = "\nArrow Keys: Move\nLeft Shift: Sneak\nZ: Use Switch\nX: Attract Attention";
}

void guiTextSet::on_start() {
    if (auto* text = game_object().get<engine::Text>()) {
        text->set_text(kHelpText);
    } else {
        levels::log_missing(*this, "Text on its own object");
    }
}

void guiTextSet::reflect(engine::Registry<guiTextSet>&) {}
