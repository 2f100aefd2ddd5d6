// Whether an open UI panel wants the pointer: a window whose camera holds the mouse for looking
// round gives it back while any button a player could press is on screen, except the play
// screen's own HUD buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace engine {
namespace {

using testing::UiWorld;

// Pointers to objects owned by the UiWorld, valid only while it lives and the objects haven't been
// destroyed.
struct Screen {
    GameObject* canvas;
    GameObject* hud_button;
    GameObject* panel;
    Button* panel_button;
};

/// A play screen: its HUD's pause button, and a closed pause panel with a resume button.
Screen play_screen(UiWorld& ui) {
    Screen s{};
    s.canvas = &ui.canvas();
    s.hud_button = &ui.element(*s.canvas, "Pause Button", 10, 650, 60, 60);
    s.hud_button->add<Image>();
    // The mark that keeps this button from wanting the pointer; the hud_button_not_marked case
    // clears it and expects the opposite answer.
    s.hud_button->add<Button>().hud = true;
    // The panel is centred on the 1280 x 720 screen: 340 + 300 = 640 and 160 + 200 = 360. The
    // resume button's position is relative to the panel's corner.
    s.panel = &ui.element(*s.canvas, "Pause Panel", 340, 160, 600, 400);
    s.panel->add<Image>();
    GameObject& resume = ui.element(*s.panel, "Resume", 200, 100, 200, 60);
    resume.add<Image>();
    s.panel_button = &resume.add<Button>();
    // Closed once its contents are built, so every case starts from plain play and opens the panel
    // itself if it needs to.
    s.panel->set_active(false);
    return s;
}

struct Case {
    const char* name;
    // Edits the play screen before the frame that is judged; an empty function leaves it as built.
    std::function<void(UiWorld&, Screen&)> change;
    bool wanted;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PointerWant : public ::testing::TestWithParam<Case> {};

TEST_P(PointerWant, OnlyOpenPanelsButtonsWantThePointer) {
    UiWorld ui;
    Screen s = play_screen(ui);
    const Case& c = GetParam();
    // Calling an empty std::function throws, so the case without a change has to be skipped here.
    if (c.change) c.change(ui, s);
    // The question is put after a full frame with the change in place, not straight after the
    // edit.
    ui.w.step();
    EXPECT_EQ(ui.events->wants_pointer(), c.wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, PointerWant,
    ::testing::Values(Case{"playing_with_the_hud_only", nullptr, false},
                      Case{"panel_open", [](UiWorld&, Screen& s) { s.panel->set_active(true); }, true},
                      Case{"hud_button_not_marked",
                           [](UiWorld&, Screen& s) { s.hud_button->get<Button>()->hud = false; }, true},
                      Case{"panel_opened_and_closed_again",
                           [](UiWorld& ui, Screen& s) {
                               s.panel->set_active(true);
                               // The frame in between lets the open panel take effect, so the case
                               // catches an answer that outlasts the closing.
                               ui.w.step();
                               s.panel->set_active(false);
                           },
                           false},
                      Case{"panel_button_not_interactable",
                           [](UiWorld&, Screen& s) {
                               s.panel->set_active(true);
                               // The button is still on screen with its panel open, but a player
                               // couldn't press it, so it doesn't count.
                               s.panel_button->interactable = false;
                           },
                           false},
                      Case{"panel_button_disabled",
                           [](UiWorld&, Screen& s) {
                               s.panel->set_active(true);
                               // Switches off only the Button component; its object and its image
                               // stay active, and a visible picture alone mustn't want the
                               // pointer.
                               s.panel_button->set_enabled(false);
                           },
                           false},
                      Case{"panel_destroyed",
                           [](UiWorld& ui, Screen& s) {
                               s.panel->set_active(true);
                               ui.w.step();
                               // The panel has been open for a frame by now, so anything still
                               // remembering its button would show up. From here on the panel and
                               // panel_button pointers in the Screen must not be used.
                               ui.w->destroy(*s.panel);
                           },
                           false},
                      Case{"canvas_switched_off",
                           [](UiWorld&, Screen& s) {
                               s.panel->set_active(true);
                               // The panel object itself remains active, so the answer has to take
                               // the canvas above the button into account.
                               s.canvas->get<Canvas>()->set_enabled(false);
                           },
                           false},
                      Case{"panel_in_the_world",  // a world-space canvas takes no presses
                           [](UiWorld&, Screen& s) {
                               s.panel->set_active(true);
                               s.canvas->get<Canvas>()->render_mode = CanvasRenderMode::WorldSpace;
                           },
                           false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
