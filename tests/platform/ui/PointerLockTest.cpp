// The mouse held for looking round: a click into the view takes it while the player plays, and
// the back button or the end of play hands it back until the next click.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerLock.h"

namespace engine {
namespace {

using testing::UiWorld;

// One play session per case: a world with a HUD, a scripted device and the lock under test. The
// lock is declared after the world, so it is destroyed while the world it is bound to still
// exists.
struct Look {
    UiWorld ui;
    Input* input = nullptr;
    ScriptedInput* script = nullptr;
    PointerLock lock;
    bool playing = true;

    Look() {
        input = ui.w->system<Input>();
        script = &input->add_backend<ScriptedInput>();
        // The HUD: a pause button in the top-left corner.
        GameObject& canvas = ui.canvas();
        // The button reaches from y 640 to the top edge at 720. Its image is what makes a click
        // there land on the HUD and not in the view.
        ui.element(canvas, "Pause Button", 0, 640, 80, 80).add<Image>();
        lock.bind(ui.w.world());
    }
    /// The next frame's device changes.
    ScriptedInput::Step& next() { return script->at(input->frame() + 1); }
    // The lock is updated after the world step, so it judges the input that this frame has just
    // delivered.
    void frame() {
        ui.w.step();
        lock.update(playing);
    }
    // Press and release go into separate frames, which lets the lock see the button down before it
    // comes up again.
    void click(Vector2 at) {
        next().move_mouse(at).press(MouseButton::Left);
        frame();
        next().release(MouseButton::Left);
        frame();
    }
};

constexpr Vector2 in_the_view{640, 360};
// The centre of the pause button, whereas in_the_view is the centre of the screen, well clear of
// it.
constexpr Vector2 on_the_hud{40, 680};

struct Case {
    const char* name;
    std::function<void(Look&)> act;
    bool held;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PointerLockCase : public ::testing::TestWithParam<Case> {};

TEST_P(PointerLockCase, TakesTheMouseOnAClickIntoTheViewAndGivesItBack) {
    Look look;
    // One idle frame shows that playing alone doesn't take the mouse; only then does the case act.
    look.frame();
    ASSERT_FALSE(look.input->cursor_locked()) << "the pointer is free until the player clicks into the view";
    GetParam().act(look);
    EXPECT_EQ(look.input->cursor_locked(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, PointerLockCase,
    ::testing::Values(Case{"click_into_the_view", [](Look& l) { l.click(in_the_view); }, true},
                      Case{"click_on_the_hud", [](Look& l) { l.click(on_the_hud); }, false},
                      Case{"touch",
                           [](Look& l) {
                               // The finger comes with a mouse press at the same point in the same
                               // frame. That press on its own would take the mouse, so the case
                               // fails if the touch is ignored.
                               l.next().touch_down(0, in_the_view).move_mouse(in_the_view).press(MouseButton::Left);
                               l.frame();
                           },
                           false},
                      Case{"click_while_not_playing",
                           [](Look& l) {
                               // Set before the click, because click() already updates the lock in
                               // both of its frames.
                               l.playing = false;
                               l.click(in_the_view);
                           },
                           false},
                      Case{"back_button",
                           [](Look& l) {
                               // The mouse must be held first, or the case would pass without
                               // anything being given back.
                               l.click(in_the_view);
                               l.next().press_button("Start");
                               l.frame();
                           },
                           false},
                      Case{"play_ends",
                           [](Look& l) {
                               l.click(in_the_view);
                               l.playing = false;
                               l.frame();
                               l.playing = true;
                               l.frame();  // and stays free until the next click
                           },
                           false},
                      Case{"owner_switched_off",
                           [](Look& l) {
                               l.click(in_the_view);
                               // No frame follows, so release() itself has to free the cursor at
                               // once.
                               l.lock.release();
                           },
                           false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
