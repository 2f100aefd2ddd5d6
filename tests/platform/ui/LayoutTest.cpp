/*
 * Checks how RectTransform turns anchors, pivot, position and size into a rectangle, and how
 * element scale, canvas scale and screen size then change where it is drawn. Each test builds its
 * own UiWorld with a 1280 x 720 screen, sets layout fields and reads back rect(), the layout
 * result, or screen_rect(), the place on the screen. Rectangles start at their lower-left corner
 * with y growing upwards, and are compared through same(), which allows for rounding.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"

namespace engine {
namespace {

using testing::UiWorld;

::testing::AssertionResult same(const Rect& a, const Rect& b) {
    // The comparison is strict and done per field, so a NaN in either rectangle fails it instead
    // of slipping through.
    const float e = 1e-3f;
    if (std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.width - b.width) < e &&
        std::fabs(a.height - b.height) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height
                                         << ") is not (" << b.x << ", " << b.y << ", " << b.width << ", " << b.height
                                         << ")";
}

struct RectCase {
    const char* name;
    Vector2 anchor_min, anchor_max, pivot, position, size_delta;
    Rect expected;  // inside a 200 x 100 parent at (100, 50)
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectLayout : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectLayout, PlacesTheElementInsideItsParent) {
    UiWorld ui;
    GameObject& canvas = ui.canvas();
    GameObject& parent = ui.element(canvas, "panel", 100, 50, 200, 100);
    RectTransform& rt = ui.w.create("child", &parent.transform()).add<RectTransform>();
    const RectCase& c = GetParam();
    // The five fields from the case are all assigned, so the result doesn't depend on the defaults
    // of a new RectTransform.
    rt.anchor_min = c.anchor_min;
    rt.anchor_max = c.anchor_max;
    rt.pivot = c.pivot;
    rt.anchored_position = c.position;
    rt.size_delta = c.size_delta;
    EXPECT_TRUE(same(rt.rect(), c.expected));
}

// Take stretched_with_margin: the anchors span the whole 200 x 100 parent and the negative size
// delta shrinks that to 180 x 90. The middle pivot stays on the parent's centre (200, 100), so the
// corner is (200 - 90, 100 - 45) = (110, 55). With coinciding anchors, as in centred_moved, the
// size delta is the size itself: (200, 100) + (10, -5) - (10, 5) = (200, 90).
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {190, 95, 20, 10}},
        RectCase{"centred_moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {20, 10}, {200, 90, 20, 10}},
        RectCase{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 20}, {270, 130, 30, 20}},
        RectCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 100}},
        RectCase{"stretched_with_margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 180, 90}},
        RectCase{"bottom_strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 10}, {100, 55, 200, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ElementScale, ScalesTheElementAndItsChildrenAboutItsPivot) {
    // A panel at (100, 50), 200 x 100, pivot at its centre, scaled (0.5, 2); a child filling its
    // left half. Layout ignores the scale; drawing and pressing follow it.
    UiWorld ui;
    GameObject& canvas = ui.canvas();
    GameObject& panel = ui.element(canvas, "panel", 100, 50, 200, 100);
    // element() placed the panel by a lower-left pivot, so the position has to move along with the
    // pivot to keep the rectangle at (100, 50).
    panel.get<RectTransform>()->pivot = {0.5f, 0.5f};
    panel.get<RectTransform>()->anchored_position = {200, 100};  // its centre
    GameObject& half = ui.w.create("half", &panel.transform());
    RectTransform& rt = half.add<RectTransform>();
    rt.anchor_min = {0, 0};
    rt.anchor_max = {0.5f, 1};
    rt.size_delta = {0, 0};
    panel.transform().set_local_scale({0.5f, 2.0f, 1.0f});
    EXPECT_TRUE(same(panel.get<RectTransform>()->rect(), {100, 50, 200, 100}));
    EXPECT_TRUE(same(rt.rect(), {100, 50, 100, 100}));
    // The edges move about the pivot (200, 100): 100 units to the left become 50, and 50 units
    // down become 100, which gives the corner (150, 0).
    EXPECT_TRUE(same(panel.get<RectTransform>()->screen_rect(), {150, 0, 100, 200}));
    EXPECT_TRUE(same(rt.screen_rect(), {150, 0, 50, 200}));
    // A mirrored element covers the same place.
    panel.transform().set_local_scale({-0.5f, 2.0f, 1.0f});
    EXPECT_TRUE(same(panel.get<RectTransform>()->screen_rect(), {150, 0, 100, 200}));
    // The child's left edge lies 100 units left of the panel's pivot, and -100 * -0.5 puts it 50
    // to the right. The child now covers 200 to 250, while the panel as a whole stays put.
    EXPECT_TRUE(same(rt.screen_rect(), {200, 0, 50, 200}));
    // At scale 0 nothing is left to press.
    panel.transform().set_local_scale({0.0f, 1.0f, 1.0f});
    // The image gives the raycast something to hit, so that the null result comes from the scale
    // and not from an empty element.
    half.add<Image>();
    EXPECT_EQ(ui.events->raycast({200, 100}), nullptr);
}

TEST(CanvasScale, ScaleWithScreenSizeKeepsTheReferenceLayout) {
    UiWorld ui;
    GameObject& canvas = ui.canvas();
    Canvas& c = *canvas.get<Canvas>();
    c.scale_mode = CanvasScaleMode::ScaleWithScreenSize;
    c.reference_resolution = {640, 360};
    GameObject& button = ui.element(canvas, "button", 0, 0, 64, 36);
    // Anchored to the corner of the 640 x 360 reference area, the button starts at (640 - 64, 360
    // - 36) = (576, 324). On the screen everything is doubled.
    button.get<RectTransform>()->place({1, 1}, {0, 0}, {64, 36});  // top-right corner
    button.get<RectTransform>()->pivot = {1, 1};
    EXPECT_FLOAT_EQ(c.scale_for({1280, 720}), 2.0f);
    EXPECT_TRUE(same(button.get<RectTransform>()->rect(), {576, 324, 64, 36}));
    EXPECT_TRUE(same(button.get<RectTransform>()->screen_rect(), {1152, 648, 128, 72}));
    // A wider screen at match 0 follows the width; at match 1 the height.
    EXPECT_FLOAT_EQ(c.scale_for({1920, 720}), 3.0f);
    c.match_width_or_height = 1.0f;
    EXPECT_FLOAT_EQ(c.scale_for({1920, 720}), 2.0f);
    c.match_width_or_height = 0.5f;
    // The ratios are 2 and 0.5, and the blend works on their logarithms: halfway between +1 and -1
    // is 0, a scale of 1. A plain average would give 1.25.
    EXPECT_FLOAT_EQ(c.scale_for({1280, 180}), 1.0f);  // twice as wide, half as high: they cancel
}

TEST(CanvasScale, LayoutFollowsTheScreenSize) {
    UiWorld ui;
    GameObject& canvas = ui.canvas();
    GameObject& bar = ui.w.create("bar", &canvas.transform());
    bar.add<RectTransform>().stretch();
    // The size changes after the bar is built, so a rectangle kept from the 1280 x 720 start would
    // fail here.
    ui.w->system<Screen>()->set_size(800, 600);
    EXPECT_TRUE(same(bar.get<RectTransform>()->screen_rect(), {0, 0, 800, 600}));
}

}  // namespace
}  // namespace engine
