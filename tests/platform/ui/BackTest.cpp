// The game's back: Escape and the gamepad's Start click the topmost open panel's back button,
// else the newest back action of a live owner runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace engine {
namespace {

using testing::UiWorld;

// Kept apart from the gtest fixture so that a test can build several scenes of its own, one for
// each row of a table. Both back buttons and the back action write to heard, so its contents show
// who answered and in what order.
struct BackScene {
    UiWorld ui;
    std::vector<std::string> heard;
    Behaviour* owner = nullptr;

    BackScene() {
        // This action is the fallback in every scene: "pause toggle" in heard means that no panel
        // took the back.
        owner = &ui.w.create_with<Behaviour>("Level Controller");
        ui.events->add_back_action(*owner, [this] { heard.push_back("pause toggle"); });
    }

    /// A panel with a backdrop that stops presses, and in it a button that reports its name.
    GameObject& dialog(GameObject& canvas, const char* name, float x, bool back_button) {
        // The button sits inside the panel, so hiding the panel takes its button out of reach as
        // well.
        GameObject& panel = ui.element(canvas, name, x, 100, 400, 300);
        panel.add<Image>();
        GameObject& b = ui.element(panel, (std::string(name) + " Close").c_str(), 20, 20, 120, 50);
        b.add<Image>();
        Button& button = b.add<Button>();
        button.back = back_button;
        button.add_on_click(nullptr, [this, n = b.name()] { heard.push_back(n); });
        return panel;
    }
};

// BackScene comes first among the bases, so the scene is complete before the test body runs.
struct BackTest : BackScene, ::testing::Test {};

TEST_F(BackTest, WithNoPanelOpenTheBackActionRuns) {
    ui.canvas();
    EXPECT_TRUE(ui.events->go_back());
    EXPECT_EQ(heard, std::vector<std::string>{"pause toggle"});
}

TEST_F(BackTest, TheTopmostOpenPanelsBackButtonIsClickedInstead) {
    GameObject& canvas = ui.canvas();
    dialog(canvas, "Pause", 100, true);
    dialog(canvas, "Sure", 200, true);  // drawn later, overlapping: on top
    ui.events->go_back();
    EXPECT_EQ(heard, std::vector<std::string>{"Sure Close"});
    // With the upper panel hidden, the same call must reach the one beneath. Earlier entries stay
    // in heard, so the second check lists both clicks.
    ui.w->find("Sure")->set_active(false);
    ui.events->go_back();
    EXPECT_EQ(heard, (std::vector<std::string>{"Sure Close", "Pause Close"}));
}

TEST_F(BackTest, ABackButtonThatAPressCannotReachIsPassedOver) {
    struct Case {
        const char* name;
        // Each row spoils the reach of the same back button in one way, working by object name
        // because the scene is made later, in the loop.
        void (*change)(UiWorld&);
    };
    const Case cases[] = {
        {"covered by a later panel without a back button",
         [](UiWorld& u) {
             // Spans the whole canvas and is created after the panel, so it lies over the button.
             GameObject& cover = u.element(*u.w->find("Canvas"), "Cover", 0, 0, 1280, 720);
             cover.add<Image>();
         }},
        {"not interactable", [](UiWorld& u) { u.w->find("Pause Close")->get<Button>()->interactable = false; }},
        {"on a hidden panel", [](UiWorld& u) { u.w->find("Pause")->set_active(false); }},
        {"disabled", [](UiWorld& u) { u.w->find("Pause Close")->get<Button>()->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per row. The fixture's own scene is not used here, and its list stays
        // apart from t.heard.
        BackScene t;
        t.dialog(t.ui.canvas(), "Pause", 100, true);
        c.change(t.ui);
        t.ui.events->go_back();
        EXPECT_EQ(t.heard, std::vector<std::string>{"pause toggle"});
    }
}

TEST_F(BackTest, TheNewestBackActionOfALiveEnabledOwnerRunsAlone) {
    ui.canvas();
    Behaviour& menu = ui.w.create_with<Behaviour>("Menu");
    ui.events->add_back_action(menu, [this] { heard.push_back("menu"); });
    ui.events->go_back();
    menu.set_enabled(false);
    ui.events->go_back();
    // Enabled again first, so that the destruction alone is what silences the menu in the next
    // call.
    menu.set_enabled(true);
    ui.w->destroy(menu.game_object());
    ui.w.step();
    ui.events->go_back();
    owner->game_object().set_active(false);
    // With the menu destroyed and the last owner inactive nobody is left to answer, so go_back()
    // reports false and adds nothing to heard.
    EXPECT_FALSE(ui.events->go_back());
    EXPECT_EQ(heard, (std::vector<std::string>{"menu", "pause toggle", "pause toggle"}));
}

TEST_F(BackTest, EscapeAndTheGamepadsStartGoBack) {
    ui.canvas();
    auto& script = ui.w->system<Input>()->add_backend<ScriptedInput>();
    // Each key is released before the next press, and six steps cover the whole script. Two
    // presses must give exactly two entries, so holding a key over a frame does not repeat the
    // back.
    script.at(2).press(KeyCode::Escape);
    script.at(3).release(KeyCode::Escape);
    script.at(4).press(GamepadButton::Start);
    script.at(5).release(GamepadButton::Start);
    ui.w.step(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause toggle", "pause toggle"}));
}

}  // namespace
}  // namespace engine
