// Stacks the active children of its element from the top down, in sibling order, each at
// its own height and centred across: moving a child to the first sibling place moves it to
// the top of the list (the mode selection lists the mode its remote value names first).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"

namespace engine {

class VerticalLayoutGroup : public Behaviour {
public:
    /// Canvas units between two children.
    float spacing = 0.0f;
    /// Canvas units above the first child.
    float padding_top = 0.0f;

    /// Places the children now; the group also does it after every frame's updates.
    void lay_out();

    void on_start() override { lay_out(); }
    void on_late_update() override { lay_out(); }

    static void reflect(Registry<VerticalLayoutGroup>& r);
};

}  // namespace engine
