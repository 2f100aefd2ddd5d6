/*
 * Rewrites the anchors, pivot and position of a transform's direct children on each pass, so a
 * change of order, size or active flag shows at the next one.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::reflect(Registry<VerticalLayoutGroup>& r) {
    r.field("spacing", &VerticalLayoutGroup::spacing).field("paddingTop", &VerticalLayoutGroup::padding_top);
}

void VerticalLayoutGroup::lay_out() {
    float y = padding_top;
    Transform& self = transform();
    for (int i = 0; i < self.child_count(); ++i) {
        GameObject& child = self.child(i)->game_object();
        if (!child.active_self()) continue;
        RectTransform* rt = child.get<RectTransform>();
        if (!rt) continue;
        // The child keeps its size; the group owns where it sits.
        rt->anchor_min = rt->anchor_max = {0.5f, 1.0f};
        rt->pivot = {0.5f, 1.0f};
        rt->anchored_position = {0.0f, -y};
        // With padding 10, spacing 5 and heights 40 and 20, the tops sit at -10 and -55. Skipped
        // children never get here, so they leave no gap.
        y += rt->size_delta.y + spacing;
    }
}

}  // namespace engine
