// The game's own front-end scenes, read from assets/: a first start clicked through from the
// consent screen to the armory, and what the screens reported to analytics on the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrontendWorld.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiActions.h"

using frontend_test::FrontendWorld;

namespace {

// Plays the game's scenes headless by clicking buttons by name and letting game time pass, then
// checks which panels exist, what was stored and which events were reported. SetUp fills the asset
// catalogue, then the build list, then loads scene 0, each step needing the one before. Click runs
// a single frame after the press, while Wait runs seconds of frames and then settles the services.
// The first test walks the whole way from consent; the other two store TermsShown and load the
// menu directly.
class FrontendScenesTest : public ::testing::Test {
protected:
    // FrontendWorld's constructor adds no animation, so its types and system go in here before any
    // scene is loaded. A failed ASSERT ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        engine::register_animation_types();
        engine::install_animation(s.w.world());
        std::string error;
        ASSERT_TRUE(s.w.assets().load_file(s.w.assets().root() / "catalog.json", error)) << error;
        ASSERT_TRUE(s.w.scenes().load_build_list(error)) << error;
        ASSERT_TRUE(s.w.scenes().load_scene_now(0)) << s.w.scenes().last_error();
        s.settle();  // the analytics logger's dependency check answers
    }
    // The log is cleared first so that a failed click prints only the lines this click caused.
    void Click(const char* button) {
        s.w.log().clear();
        EXPECT_TRUE(engine::ui::click(s.w.world(), button))
            << button << ": " << testing::PrintToString(s.w.log().lines());
        s.w.step();
    }
    void Wait(float seconds) {
        s.w.step_seconds(seconds);
        s.settle();
    }
    std::vector<std::string> ScreenEvents() {
        std::vector<std::string> names;
        // Ad impressions are left out, so the expected list holds only what the screens and
        // buttons report.
        for (const std::string& e : s.event_names())
            if (e != "ad_impression") names.push_back(e);
        return names;
    }

    FrontendWorld s;
};

TEST_F(FrontendScenesTest, AFirstStartReachesTheArmoryAndReportsEveryScreen) {
    EXPECT_EQ(s.scene(), "Consent");
    ASSERT_TRUE(s.find("TermsPanel"));
    EXPECT_FALSE(s.find("LoadingBar"));

    Click("YesButton");
    engine::GameObject* fill = s.find("Fill");  // the loading bar's
    ASSERT_TRUE(fill);
    // Eight of about sixteen seconds: the fill may lie between 0.45 and 0.55. The object belongs
    // to the consent scene, so it is read here and not after the next wait.
    Wait(8.0f);
    EXPECT_NEAR(fill->get<engine::Image>()->fill_amount, 0.5f, 0.05f) << "the bar is half full half way";
    // 8.0 + 8.2 = 16.2 seconds, just past the end of the bar, and 2.1 more take Splash to the
    // menu.
    Wait(8.2f);
    EXPECT_EQ(s.scene(), "Splash");
    Wait(2.1f);
    ASSERT_EQ(s.scene(), "Mainmenue");
    s.w.step();

    Click("PlayButton");
    Wait(2.1f);
    ASSERT_TRUE(s.find("ModeSelection"));
    Click("StoryModeButton");
    ASSERT_TRUE(s.find("GunSelection_Panel"));
    // One press moves the shop from slot 0 to slot 1. The gun is tried before it is selected, and
    // the stored number is the slot plus 2, so 3.
    Click("RightGunButton");
    Click("TryButton1");
    Click("SelectButton1");
    EXPECT_EQ(s.w.prefs().get_int("Selected_GUN"), 3);

    // Comparing whole vectors checks order and repeats as well. The loading panel opens twice,
    // once after play and once after the gun is chosen; the second has no closing event because
    // the test ends while it is showing.
    const std::vector<std::string> expected = {"UserConsent_Panel_Opened",
                                               "UserConsent_Panel_Yes_BtnClick",
                                               "MainMenu_Screen_Opened",
                                               "Mainmenu_Start",
                                               "Mainmenu_PlayBtn",
                                               "MainMenu_Screen_Closed",
                                               "Loading_Screen_Panel_Opened",
                                               "Mode_SelectionOpen",
                                               "Loading_Screen_Panel_Closed",
                                               "Mode_SelectionClosed",
                                               "WeaponsSelectionOpen",
                                               "WeaponsSelectionClosed",
                                               "Loading_Screen_Panel_Opened"};
    EXPECT_EQ(ScreenEvents(), expected);
}

TEST_F(FrontendScenesTest, TheModeTheRemoteValueNamesIsListedFirst) {
    s.w.prefs().set_int("TermsShown", 1);
    ASSERT_TRUE(s.w.scenes().load_scene_now("Mainmenue"));
    s.w.step();
    Click("PlayButton");
    Wait(2.1f);
    s.w.step(2);
    engine::GameObject* list = s.find("ModeList");
    ASSERT_TRUE(list);
    // The default "OpenWorldModeTest" is 1: the story mode (Modes[1]) comes first, above the other.
    EXPECT_EQ(list->transform().child(0)->game_object().name(), "StoryModeButton");
    // Child order alone does not prove the placement, so the laid-out top edges are compared too;
    // the larger y_max is the higher one.
    const auto top = [&](const char* name) { return s.find(name)->get<engine::RectTransform>()->rect().y_max(); };
    EXPECT_GT(top("StoryModeButton"), top("LevelsModeButton"));
}

TEST_F(FrontendScenesTest, BackGoesAPanelAtATimeAndOnTheMainPanelAsksWhetherToLeave) {
    // Escape (a gamepad's Start) clicks the Back button of the panel on top.
    s.w.prefs().set_int("TermsShown", 1);
    ASSERT_TRUE(s.w.scenes().load_scene_now("Mainmenue"));
    s.w.step();
    Click("PlayButton");
    Wait(2.1f);
    Click("StoryModeButton");
    ASSERT_TRUE(s.find("GunSelection_Panel"));
    engine::EventSystem* events = s.w->system<engine::EventSystem>();
    // No frame is stepped between going back and the checks, so each panel change has to happen
    // within the call itself.
    ASSERT_TRUE(events->go_back());
    EXPECT_FALSE(s.find("GunSelection_Panel"));
    EXPECT_TRUE(s.find("ModeSelection"));
    ASSERT_TRUE(events->go_back());
    EXPECT_FALSE(s.find("ModeSelection"));
    EXPECT_TRUE(s.find("MainManue_Panel"));
    // On the main panel back asks whether to leave; once more answers no.
    ASSERT_TRUE(events->go_back());
    EXPECT_TRUE(s.find("Exit_Panel"));
    EXPECT_FALSE(s.find("MainManue_Panel"));
    ASSERT_TRUE(events->go_back());
    EXPECT_FALSE(s.find("Exit_Panel"));
    EXPECT_TRUE(s.find("MainManue_Panel"));
    EXPECT_FALSE(s.w->quit_requested());
}

}  // namespace
