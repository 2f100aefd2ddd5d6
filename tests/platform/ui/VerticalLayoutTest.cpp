/*
 * Checks that VerticalLayoutGroup stacks its active children from the top down, centred across the
 * list, and follows a change of sibling order on the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using testing::UiWorld;

TEST(VerticalLayoutGroup, StacksActiveChildrenTopDownInSiblingOrder) {
    UiWorld ui;
    GameObject& canvas = ui.canvas();
    GameObject& list = ui.element(canvas, "list", 0, 0, 400, 600);
    auto& group = list.add<VerticalLayoutGroup>();
    group.spacing = 10;
    group.padding_top = 20;
    GameObject& a = ui.element(list, "a", 0, 0, 300, 100);
    GameObject& hidden = ui.element(list, "hidden", 0, 0, 300, 500);
    GameObject& b = ui.element(list, "b", 0, 0, 200, 50);
    GameObject& c = ui.element(list, "c", 0, 0, 300, 80);
    hidden.set_active(false);

    const auto tops = [&] {
        std::vector<std::string> order;
        for (GameObject* o : {&a, &b, &c}) {
            const Rect r = o->get<RectTransform>()->rect();
            // The list's top edge is at 600, so this gives the distance from the top down to the
            // element's upper edge, then its horizontal centre.
            order.push_back(o->name() + "@" + std::to_string(static_cast<int>(600 - r.y_max())) + "," +
                            std::to_string(static_cast<int>(r.x + r.width / 2)));
        }
        return order;
    };
    ui.w.step();
    // Padding puts a at 20, then b at 20 + 100 + 10 = 130 and c at 130 + 50 + 10 = 190. The hidden
    // child adds neither its height nor a gap.
    EXPECT_EQ(tops(), (std::vector<std::string>{"a@20,200", "b@130,200", "c@190,200"}));

    c.transform().set_as_first_sibling();
    ui.w.step();
    // Now c leads at 20, which puts a at 20 + 80 + 10 = 110 and b at 110 + 100 + 10 = 220.
    EXPECT_EQ(tops(), (std::vector<std::string>{"a@110,200", "b@220,200", "c@20,200"}));
}

}  // namespace
}  // namespace engine
