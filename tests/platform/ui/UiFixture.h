// A headless world with the UI installed and a 1280x720 screen, and helpers
// that build canvases and elements the way scene data would.
#pragma once

#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "support/TestWorld.h"

namespace engine::testing {

class UiWorld {
public:
    UiWorld() {
        install_render(w.world(), 1280, 720);
        install_input(w.world());
        events = &install_ui(w.world());
    }

    /// A screen-space canvas of one pixel per unit.
    GameObject& canvas(const char* name = "Canvas", int order = 0) {
        GameObject& o = w.create(name);
        o.add<RectTransform>();
        o.add<Canvas>().sorting_order = order;
        return o;
    }
    /// A fixed-size element anchored at the parent's bottom-left corner, its lower-left corner at (x, y).
    GameObject& element(GameObject& parent, const char* name, float x, float y, float width, float height) {
        GameObject& o = w.create(name, &parent.transform());
        RectTransform& rt = o.add<RectTransform>();
        rt.pivot = {0, 0};
        rt.place({0, 0}, {x, y}, {width, height});
        return o;
    }

    TestWorld w;
    EventSystem* events = nullptr;
};

}  // namespace engine::testing
