/*
 * Checks buttons, text links, sliders and immediate-mode labels by acting on a small UI world and
 * counting what reaches the listeners. Input arrives by three routes: by object name, as pointer
 * calls on the event system, and as scripted devices that need frames to be stepped. A shared
 * fixture supplies one canvas and a counter component that scene-style event lists call by name,
 * and the parameterised suites build on it. Pointer tests depend on exact rectangles, so their
 * positions and sizes belong to the expected results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

namespace engine {
namespace {

using testing::UiWorld;

/// What a scene wires a button to: counts its calls.
class ClickCounter : public Behaviour {
public:
    int clicks = 0;
    int added = 0;
    void Clicked() { ++clicks; }
    void Add(int32_t n) { added += n; }
    // Event lists find their target by the texts "Clicked" and "Add", so a method must be listed
    // here under that name to be called.
    static void reflect(Registry<ClickCounter>& r) {
        r.op("Clicked", &ClickCounter::Clicked).op("Add", &ClickCounter::Add);
    }
};

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() : canvas(ui.canvas()), counter(ui.w.create_with<ClickCounter>("menu")) {}

    /// A button at (x, y) whose click list calls the counter.
    Button& button(const char* name, float x, float y, float size = 100) {
        GameObject& o = ui.element(canvas, name, x, y, size, size);
        o.add<Image>();
        Button& b = o.add<Button>();
        // Wired by object, component name and method name, the way scene data does it, and not
        // through a C++ callback.
        b.on_click.add(Ref<GameObject>(&counter.game_object()), "ClickCounter", "Clicked");
        return b;
    }

    // The order of these members matters: canvas and counter are made from ui, and C++ initialises
    // members in the order they are declared.
    UiWorld ui;
    GameObject& canvas;
    ClickCounter& counter;
};

// --- buttons -----------------------------------------------------------------------------------

TEST_F(ControlsTest, ClickByNameRunsTheEventListThenTheListeners) {
    Button& b = button("Play_btn", 0, 0);
    b.on_click.add(Ref<GameObject>(&counter.game_object()), "ClickCounter", "Add", int32_t{5});
    std::vector<std::string> order;
    // The listener looks at the counter when it runs. A count of 1 means that the event list has
    // already been through.
    b.add_on_click(nullptr, [&] { order.push_back(counter.clicks == 1 ? "after the list" : "before the list"); });
    EXPECT_TRUE(ui::click(ui.w.world(), "Play_btn"));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.added, 5);
    EXPECT_EQ(order, std::vector<std::string>{"after the list"});
}

TEST_F(ControlsTest, ClickIsRefusedWhenTheButtonCannotBePressed) {
    Button& b = button("Buy", 0, 0);
    // Each obstacle is undone before the next one is set up, so every refusal has a single cause.
    b.interactable = false;
    EXPECT_FALSE(ui::click(ui.w.world(), "Buy"));
    EXPECT_TRUE(ui.w.log().contains("the button on \"Buy\" is not interactable"));
    b.interactable = true;
    b.set_enabled(false);
    EXPECT_FALSE(ui::click(ui.w.world(), "Buy"));
    b.set_enabled(true);
    b.game_object().set_active(false);
    EXPECT_FALSE(ui::click(ui.w.world(), "Buy"));
    EXPECT_TRUE(ui.w.log().contains("no active object named \"Buy\""));
    // The counter's object is active but carries no Button, which gives a different message from
    // an object that cannot be found.
    EXPECT_FALSE(ui::click(ui.w.world(), "menu"));
    EXPECT_TRUE(ui.w.log().contains("object \"menu\" has no Button"));
    EXPECT_EQ(counter.clicks, 0);
}

TEST_F(ControlsTest, ListenerOfADestroyedComponentIsNotCalled) {
    Button& b = button("Play_btn", 0, 0);
    ClickCounter& listener = ui.w.create_with<ClickCounter>("listener");
    int calls = 0;
    // Passing the component as owner ties the callback to its life. Other tests pass nullptr for a
    // listener without an owner.
    b.add_on_click(&listener, [&] { ++calls; });
    ui.w->destroy(listener.game_object());
    ui.w.step();
    ui::click(ui.w.world(), "Play_btn");
    EXPECT_EQ(calls, 0);
    // The event list still runs, so losing one listener does not stop the rest of the click.
    EXPECT_EQ(counter.clicks, 1);
}

struct PressCase {
    const char* name;
    Vector2 down, up;
    int clicks;
};

// gtest calls this to print a parameter, so a failure shows the case name instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ButtonPresses : public ControlsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPresses, ClickNeedsPressAndReleaseOverTheButton) {
    // Covers 100 to 200 on both axes. The cases below are placed around those bounds.
    button("Play_btn", 100, 100);
    ui.events->pointer_down(GetParam().down);
    ui.events->pointer_up(GetParam().up);
    EXPECT_EQ(counter.clicks, GetParam().clicks);
}

// A click needs both ends of the press on the button. The near corner at (100, 100) belongs to it
// but x = 200 does not, so two buttons side by side would not share an edge.
INSTANTIATE_TEST_SUITE_P(Pointer, ButtonPresses,
                         ::testing::Values(PressCase{"inside", {150, 150}, {160, 140}, 1},
                                           PressCase{"released_outside", {150, 150}, {400, 400}, 0},
                                           PressCase{"pressed_outside", {400, 400}, {150, 150}, 0},
                                           PressCase{"edge_is_inside", {100, 100}, {100, 100}, 1},
                                           PressCase{"far_edge_is_outside", {200, 150}, {200, 150}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, TopMostElementTakesThePress) {
    button("Play_btn", 100, 100);
    // A panel drawn later covers the button's right half; its backdrop takes presses there.
    GameObject& panel = ui.element(canvas, "panel", 150, 0, 500, 500);
    panel.add<Image>();
    // x = 175 lies in the button (100 to 200) and in the panel (from 150), so the drawing order
    // alone decides.
    ui.events->pointer_down({175, 150});
    ui.events->pointer_up({175, 150});
    EXPECT_EQ(counter.clicks, 0);
    panel.get<Image>()->raycast_target = false;  // decoration only: presses pass through
    ui.events->pointer_down({175, 150});
    ui.events->pointer_up({175, 150});
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ControlsTest, HigherCanvasLiesOnTop) {
    button("Play_btn", 100, 100);
    // The 5 puts this canvas above the fixture's one, and its shade fills the screen.
    GameObject& overlay = ui.canvas("Overlay", 5);
    ui.element(overlay, "shade", 0, 0, 1280, 720).add<Image>();
    ui.events->pointer_down({150, 150});
    ui.events->pointer_up({150, 150});
    EXPECT_EQ(counter.clicks, 0);
    // An inactive canvas must stop taking presses too, or the button below would stay blocked.
    overlay.set_active(false);
    ui.events->pointer_down({150, 150});
    ui.events->pointer_up({150, 150});
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ControlsTest, PressOnAChildReachesTheButtonAbove) {
    Button& b = button("Play_btn", 100, 100);
    // Placed relative to the button, so it covers x 110 to 160 and y 110 to 130, and the press at
    // (115, 115) hits the text first. The text does not handle it, so it goes up to the parent.
    GameObject& label = ui.element(b.game_object(), "label", 10, 10, 50, 20);
    label.add<Text>().text = "Play";
    ui.events->pointer_down({115, 115});
    EXPECT_TRUE(b.is_pressed());
    ui.events->pointer_up({115, 115});
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ControlsTest, ReleasingPointersOnAnObjectLetsGoWithoutAClick) {
    Button& b = button("Fire", 100, 100);
    // The 3 is a pointer id. The release and the query below must use the same one to mean the
    // same finger.
    ui.events->pointer_down({150, 150}, 3);
    ASSERT_TRUE(b.is_pressed());
    ui.events->release_pointers_on(b.game_object());
    EXPECT_FALSE(b.is_pressed());
    EXPECT_FALSE(ui.events->is_pointer_pressed(3));
    // The finger goes up over the button, but its press was already let go, so this must not count
    // as a click.
    ui.events->pointer_up({150, 150}, 3);
    EXPECT_EQ(counter.clicks, 0);
}

TEST_F(ControlsTest, TouchesFromTheInputSystemPressButtons) {
    button("Play_btn", 100, 100);
    auto& script = ui.w->system<Input>()->add_backend<ScriptedInput>();
    script.at(1).touch_down(0, {150, 150});
    script.at(3).touch_up(0);
    script.at(5).move_mouse({120, 120}).press(MouseButton::Left);
    script.at(6).release(MouseButton::Left);
    // The first three steps play the touch and the next three the mouse, so the count after each
    // half shows which device clicked.
    ui.w.step(3);
    EXPECT_EQ(counter.clicks, 1);
    ui.w.step(3);
    EXPECT_EQ(counter.clicks, 2);
}

// --- text and links ------------------------------------------------------------------------------

TEST_F(ControlsTest, TextColourKeepsItsAlphaThroughTheFieldTable) {
    register_ui_types();
    Text& t = ui.element(canvas, "message", 0, 0, 100, 20).add<Text>();
    const FieldDesc* color = component_type<Text>().field("color");
    ASSERT_NE(color, nullptr);
    const Color faded{1, 1, 1, 0.25f};
    // Copies through the type description and a raw address, with no knowledge of Text. If the
    // described type left out alpha, the 0.25 would be lost.
    color->type->copy(color->address(&t), &faded);
    EXPECT_EQ(t.color, faded);
    EXPECT_FLOAT_EQ(t.color.a, 0.25f);
}

class LinkTest : public ControlsTest {
protected:
    LinkTest() {
        // 10 characters per 100 units at font size 20 (advance 10): "Read our " is 9 wide, "policy" follows.
        GameObject& o = ui.element(canvas, "PolicyText", 0, 600, 400, 40);
        text = &o.add<Text>();
        text->font_size = 20;
        // The tags take up no width. "policy" therefore covers x 90 to 150, " and " the next 50,
        // and "terms" 200 to 250.
        text->text = "Read our <link=\"privacy\">policy</link> and <link=\"terms\">terms</link>";
        // The counter owns this listener, so destroying the counter's object ends the reports.
        text->add_link_listener(counter, [this](const std::string& name) { tapped.push_back(name); });
    }
    Text* text = nullptr;
    std::vector<std::string> tapped;
};

TEST_F(LinkTest, TapByNameReportsTheLink) {
    EXPECT_TRUE(ui::tap_link(ui.w.world(), "PolicyText", "terms"));
    EXPECT_EQ(tapped, std::vector<std::string>{"terms"});
    EXPECT_FALSE(ui::tap_link(ui.w.world(), "PolicyText", "Terms"));  // names match exactly
    EXPECT_TRUE(ui.w.log().contains("has no link \"Terms\""));
    EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(LinkTest, DisabledTextOrRichTextOffReportsNothing) {
    text->set_enabled(false);
    EXPECT_FALSE(ui::tap_link(ui.w.world(), "PolicyText", "privacy"));
    text->set_enabled(true);
    // Without rich text the tags are not read as markup, so the text has no links to tap even
    // though its contents are unchanged.
    text->rich_text = false;
    EXPECT_TRUE(text->links().empty());
    EXPECT_FALSE(text->tap_link("privacy"));
    EXPECT_TRUE(tapped.empty());
}

TEST_F(LinkTest, UnsubscribedOrDestroyedListenersHearNothing) {
    ClickCounter& other = ui.w.create_with<ClickCounter>("other");
    int other_calls = 0;
    // The returned id is what removes the listener again. It is removed between the first and
    // second tap, so it hears one.
    const uint64_t id = text->add_link_listener(other, [&](const std::string&) { ++other_calls; });
    text->tap_link("privacy");
    text->remove_link_listener(id);
    text->tap_link("privacy");
    EXPECT_EQ(other_calls, 1);
    ui.w->destroy(counter.game_object());
    ui.w.step();
    text->tap_link("privacy");
    EXPECT_EQ(tapped.size(), 2u);  // the destroyed owner's listener stopped after the second tap
}

struct TapCase {
    const char* name;
    Vector2 down, up;
    std::vector<std::string> tapped;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Inherits the text and its listener from LinkTest, so a case needs just two points and the names
// expected.
class LinkTaps : public LinkTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LinkTaps, TapOnTheLinkedWordsReportsTheirLink) {
    ui.events->pointer_down(GetParam().down);
    ui.events->pointer_up(GetParam().up);
    // Compares the whole list, so an empty expectation also fails on a report of the wrong link.
    EXPECT_EQ(tapped, GetParam().tapped);
}

// The text's top line runs from y 640 down to 617; characters are 10 wide from x 0.
INSTANTIATE_TEST_SUITE_P(Pointer, LinkTaps,
                         ::testing::Values(TapCase{"on_policy", {125, 630}, {125, 630}, {"privacy"}},
                                           TapCase{"on_terms", {205, 630}, {215, 630}, {"terms"}},
                                           TapCase{"on_plain_words", {35, 630}, {35, 630}, {}},
                                           TapCase{"slid_to_another_link", {125, 630}, {205, 630}, {}},
                                           TapCase{"below_the_line", {125, 605}, {125, 605}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- sliders -------------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set, expected;
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderValues : public ControlsTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValues, AreClampedToTheRange) {
    const SliderCase& c = GetParam();
    Slider& s = ui.element(canvas, "health", 0, 0, 200, 20).add<Slider>();
    // The bounds are written straight to the fields, so set_value() has to apply the range as it
    // stands when it is called.
    s.min_value = c.min;
    s.max_value = c.max;
    s.whole_numbers = c.whole;
    s.set_value(c.set);
    EXPECT_FLOAT_EQ(s.value, c.expected);
}

// Rounding turns 3.6 into 4 for whole numbers. With the bounds the wrong way round, 100 and 0, a
// value of 150 must still end at 100 rather than outside the pair.
INSTANTIATE_TEST_SUITE_P(Range, SliderValues,
                         ::testing::Values(SliderCase{"inside", 0, 100, false, 42.5f, 42.5f},
                                           SliderCase{"above", 0, 100, false, 150, 100},
                                           SliderCase{"below", 10, 100, false, -5, 10},
                                           SliderCase{"whole_rounds", 0, 10, true, 3.6f, 4},
                                           SliderCase{"upside_down_range", 100, 0, false, 150, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, SliderReportsChangesOnlyAndFollowsItsBounds) {
    Slider& s = ui.element(canvas, "stamina", 0, 0, 200, 20).add<Slider>();
    // Set before any listener is added, so this setup cannot show up in the counts.
    s.max_value = 100;
    s.on_value_changed.add(Ref<GameObject>(&counter.game_object()), "ClickCounter", "Clicked");
    std::vector<float> seen;
    s.add_on_value_changed(nullptr, [&](float v) { seen.push_back(v); });
    s.set_value(80);
    // The value is already 80, so nothing is reported.
    s.set_value(80);
    s.set_max_value(50);  // the value must follow the new maximum
    // Changes the value silently: seen keeps its two entries, yet the slider now stands at 10 of
    // 50, the 0.2 checked below.
    s.set_value_without_notify(10);
    EXPECT_EQ(seen, (std::vector<float>{80, 50}));
    EXPECT_EQ(counter.clicks, 2);
    EXPECT_FLOAT_EQ(s.normalized_value(), 0.2f);
}

TEST_F(ControlsTest, SceneValueIsClampedWhenTheSliderIsCreated) {
    GameObject& o = ui.element(canvas, "bar", 0, 0, 200, 20);
    o.set_active(false);
    Slider& s = o.add<Slider>();
    s.max_value = 100;
    s.value = 250;
    RectTransform& fill = *ui.element(o, "fill", 0, 0, 0, 0).get<RectTransform>();
    s.fill_rect = &fill;
    o.set_active(true);
    EXPECT_FLOAT_EQ(s.value, 100);
    // The right anchor of the fill follows the value as a share of the range: 100 of 100 gives 1,
    // and 25 of 100 gives 0.25.
    EXPECT_FLOAT_EQ(fill.anchor_max.x, 1.0f);
    s.set_value(25);
    EXPECT_FLOAT_EQ(fill.anchor_max.x, 0.25f);
}

TEST_F(ControlsTest, DraggingAnInteractableSliderSetsItsValue) {
    Slider& s = ui.element(canvas, "volume", 100, 100, 200, 20).add<Slider>();
    s.max_value = 10;
    // The slider starts at x 100 and is 200 wide, so x = 150 is a quarter of the way, 2.5 of 10.
    ui.events->pointer_down({150, 110});
    EXPECT_FLOAT_EQ(s.value, 2.5f);
    // Beyond the right end at 300. The drag keeps its hold on the slider and the value stops at
    // the maximum.
    ui.events->pointer_move({400, 110});
    EXPECT_FLOAT_EQ(s.value, 10);
    ui.events->pointer_up({400, 110});
    s.interactable = false;
    // The left end would set 0 if the press were accepted, so a value still at 10 shows that it
    // was ignored.
    ui.events->pointer_down({100, 110});
    EXPECT_FLOAT_EQ(s.value, 10);
}

// --- immediate-mode labels -------------------------------------------------------------------------

class PauseLabel : public Behaviour {
public:
    bool paused = true;
    void on_gui() override {
        // Asked for again on every pass while paused. The label has no object of its own that
        // would need removing.
        if (paused) gui::label({100, 100, 50, 30}, "Game paused");
    }
    static void reflect(Registry<PauseLabel>&) {}
};

TEST_F(ControlsTest, LabelsAreCollectedPerFrame) {
    PauseLabel& p = ui.w.create_with<PauseLabel>("pause");
    ui.w.step();
    const Gui& gui = *ui.w->system<Gui>();
    ASSERT_EQ(gui.labels().size(), 1u);
    EXPECT_EQ(gui.labels()[0].text, "Game paused");
    EXPECT_FLOAT_EQ(gui.labels()[0].rect.width, 50.0f);
    p.paused = false;
    // The new frame starts with an empty list, so a label that is not requested again is gone.
    ui.w.step();
    EXPECT_FALSE(gui.shows("Game paused"));
}

TEST_F(ControlsTest, LabelOutsideThePassIsDropped) {
    ui.w.step();
    // Called after the step has finished, when no on_gui() pass is running to collect it.
    gui::label({0, 0, 10, 10}, "stray");
    EXPECT_FALSE(ui.w->system<Gui>()->shows("stray"));
}

}  // namespace
}  // namespace engine
