// The level-flow test scene, run headless from its JSON: the heroine walks into
// the save point at the end of level 1, level 2 is stored and the level-complete
// panel opens; its continue button reloads the gameplay scene, which starts at
// level 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "firearms/FirearmsTypes.h"
#include "gamestate/GameConstants.h"
#include "gamestate/GamestateTypes.h"
#include "gamestate/LevelManager.h"
#include "levels/LevelsTypes.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneJson.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/first_person/FirstPersonKit.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "services/FbAnalytics.h"
#include "services/SdkSystem.h"
#include "services/ServicesTypes.h"
#include "support/TestWorld.h"

namespace {

// Each test gets a fresh world with the real systems, the real asset catalogue and the scene
// loaded, but no frame stepped yet. The tests step it themselves and look objects up by name.
class LevelFlowSceneTest : public ::testing::Test {
protected:
    // The order matters: component types are registered and systems installed before the scene is
    // loaded, since loading creates components by type. A failed ASSERT here is fatal, so
    // GoogleTest skips the test body instead of running it on a half-built world.
    void SetUp() override {
        engine::register_core_types();
        engine::register_audio_types();
        engine::register_physics_types();
        engine::register_ui_types();
        engine::register_render_types();
        engine::register_input_types();
        engine::register_first_person_types();
        engine::register_third_person_types();
        register_gamestate_types();
        register_firearms_types();
        register_levels_types();
        register_services_types();

        engine::World& world = tw.world();
        tw.app();
        tw.prefs();
        engine::install_audio(world);
        engine::install_physics(world);
        engine::install_render(world);
        engine::install_input(world);
        engine::install_ui(world);
        // The pointer is kept because stored_events() needs the analytics service to flush it and
        // to find its file.
        sdk = &world.add_system<SdkSystem>(SdkSettings{}, tw.data_dir());

        const std::filesystem::path assets = tw.assets().root();
        std::string error;
        ASSERT_TRUE(tw.assets().load_file(assets / "catalog.json", error)) << error;
        std::string scene;
        ASSERT_TRUE(engine::read_text_file(assets / "scenes/test/LevelFlow.json", scene, error)) << error;
        // The continue button reloads "GamePlay": here that is the test scene itself.
        tw.scenes().add_scene("GamePlay", scene);
        ASSERT_TRUE(tw.scenes().load_scene_now("GamePlay")) << tw.scenes().last_error();
    }

    // Looks the object up afresh on each call, inactive ones included. Objects already marked for
    // destruction are skipped, because around a scene reload the old and the new object can share
    // a name; among several live matches the last one wins.
    engine::GameObject& object(const char* name) {
        engine::GameObject* o = nullptr;
        for (engine::GameObject* candidate : tw->objects())
            if (candidate->name() == name && !candidate->destroy_requested()) o = candidate;
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    // The event names in analytics.jsonl, as the analytics service received them.
    std::vector<std::string> stored_events() {
        // Flushing first puts events still held in memory into the file, which is then read from
        // its start.
        sdk->analytics().flush();
        std::vector<std::string> names;
        std::ifstream in(sdk->analytics().file_path());
        // Captures what stands between the quotes after "name":, so a line holding
        // "name":"Level_0" yields Level_0. Only the first match on a line counts, and lines
        // without one are skipped.
        const std::regex name_field(R"re("name":"([^"]*)")re");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, name_field)) names.push_back(m[1]);
        }
        return names;
    }

    /// The game's back, as Escape or the gamepad's Start gives it: down for one frame.
    void press_back() {
        // The second step runs with the button up again, so the next call starts from a released
        // button and counts as a new press.
        engine::Input* input = tw->system<engine::Input>();
        input->set_virtual_button("Start", true);
        tw.step();
        input->set_virtual_button("Start", false);
        tw.step();
    }

    // Counts over the whole file, thus since the start of the test and not since the last call.
    size_t times_logged(const std::string& name) {
        const std::vector<std::string> names = stored_events();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }

    engine::testing::TestWorld tw;
    SdkSystem* sdk = nullptr;
};

TEST_F(LevelFlowSceneTest, WalkingIntoTheFirstSavePointCompletesLevelOneAndContinueStartsLevelTwo) {
    using Names = std::vector<std::string>;
    tw.step();
    // No level is stored yet, so the number reads as 0 and the first start is logged as Level_0.
    EXPECT_EQ(stored_events(), (Names{"GamePlay_Start", "Level_0"}));
    engine::GameObject& heroine = object("Heroine");
    EXPECT_TRUE(heroine.active_self());
    EXPECT_EQ(heroine.transform().position(), engine::Vector3::zero());

    // Her scripted walk takes her into the save point at the end of level 1.
    for (int frame = 0; frame < 600 && tw.prefs().get_int("levelNo", 0) == 0; ++frame) tw.step();
    // The walk is capped at 600 frames, so a heroine who never arrives fails here instead of
    // looping forever. The stored number goes from 0 straight to 2, the level to play next.
    ASSERT_EQ(tw.prefs().get_int("levelNo"), 2);
    EXPECT_TRUE(object("SavingImage").active_self());
    auto* kit = heroine.get<engine::ThirdPersonController>();
    // She must stop obeying input as soon as the save point is reached, before the panel opens.
    EXPECT_TRUE(kit->lock_movement);
    EXPECT_FALSE(kit->input_enabled);
    EXPECT_EQ(stored_events(), (Names{"GamePlay_Start", "Level_0", "GamePlay_LevelComplete"}));

    // The panel opens with a delay after the save point; 3.1 seconds are enough to cover it.
    tw.step_seconds(3.1f);
    EXPECT_TRUE(object("GameOverPanel").active_self());
    EXPECT_TRUE(object("Complete_Text").active_self());
    EXPECT_FALSE(object("Faild_Text").active_self());

    // The reloaded scene brings its own service objects again: the new ads manager gives way to
    // the first one without taking the analytics logger with it.
    ASSERT_TRUE(object("ContinueButton").get<engine::Button>()->click());
    // Gives the reload two frames to finish before the new scene's objects are looked up.
    tw.step(2);
    EXPECT_TRUE(FbAnalytics::ins);
    // The analytics file outlives the reload, so the second start is appended to the first three
    // events. Level_2 comes from the stored number.
    EXPECT_EQ(stored_events(),
              (Names{"GamePlay_Start", "Level_0", "GamePlay_LevelComplete", "GamePlay_Start", "Level_2"}));
    // Starting at level 2 leaves level 1 switched on as well; only the levels ahead stay off.
    EXPECT_TRUE(object("Level 1").active_self());
    EXPECT_TRUE(object("Level 2").active_self());
    EXPECT_FALSE(object("Level 3").active_self());
    EXPECT_FALSE(object("SavePoint 2").active_self());  // passed before: off before its first frame
    EXPECT_TRUE(object("SavePoint 3").active_self());
    engine::GameObject& reloaded = object("Heroine");
    // Compares addresses only. The first heroine belongs to the unloaded scene, so the old
    // reference must not be used for anything else from here on.
    EXPECT_NE(&reloaded, &heroine);
    EXPECT_NEAR(reloaded.transform().position().x, object("Start 2").transform().position().x, 1e-4f);
    EXPECT_EQ(tw.prefs().get_int("levelNo"), 2);
}

// Walks through three presses of back, each with a different effect: the first pauses, the second
// closes only the question on top, the third resumes. Button clicks and back presses must still
// work while the time scale is 0.
TEST_F(LevelFlowSceneTest, EscapePausesTheGameClosesTheDialogOnTopAndResumes) {
    tw.step();
    const engine::EventSystem* ui = tw->system<engine::EventSystem>();
    EXPECT_FALSE(ui->wants_pointer()) << "in play the HUD's pause button leaves the mouse to the camera";
    press_back();
    EXPECT_EQ(times_logged("GamePlay_PauseBtn"), 1u);
    // The dialog does not have to be there at once; the test allows it 1.1 seconds.
    tw.step_seconds(1.1f);
    ASSERT_TRUE(object("PauseDialog").active_self());
    EXPECT_EQ(tw->time().time_scale(), 0.0f);
    EXPECT_TRUE(ui->wants_pointer());

    // Back while the new-game question is open answers it "no"; the pause dialog stays.
    ASSERT_TRUE(object("NewGameButton").get<engine::Button>()->click());
    ASSERT_TRUE(object("SurityDialog").active_self());
    press_back();
    EXPECT_FALSE(object("SurityDialog").active_self());
    EXPECT_TRUE(object("PauseDialog").active_self());

    press_back();
    EXPECT_FALSE(object("PauseDialog").active_self());
    EXPECT_FALSE(ui->wants_pointer());
    EXPECT_EQ(tw->time().time_scale(), 1.0f);
    // Exactly one resume event also shows that the press which answered the question did not
    // resume the game.
    EXPECT_EQ(times_logged("Mainmenu_ResumeBtn"), 1u);
    EXPECT_EQ(tw.prefs().get_int("levelNo", 0), 0);  // nothing but the dialogs happened
}

TEST_F(LevelFlowSceneTest, BackOverTheEndOfLevelPanelDoesNotPause) {
    // Waits for the panel itself and not for the stored level number, which changes earlier, while
    // the panel is still closed.
    for (int frame = 0; frame < 600 && !object("GameOverPanel").active_self(); ++frame) tw.step();
    ASSERT_TRUE(object("GameOverPanel").active_self());
    EXPECT_TRUE(tw->system<engine::EventSystem>()->wants_pointer()) << "its buttons want the pointer";
    press_back();
    // Longer than the 1.1 seconds within which the pause test finds its dialog open, so a pause
    // wrongly started here would have shown by now.
    tw.step_seconds(1.5f);
    EXPECT_EQ(times_logged("GamePlay_PauseBtn"), 0u);
    EXPECT_FALSE(object("PauseDialog").active_self());
}

struct ScreenCase {
    const char* name;
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class LevelFlowHud : public LevelFlowSceneTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LevelFlowHud, TheCountersStayClearOfTheBarsOnEveryScreenShape) {
    // The size is set before the step, so the layout is worked out for the new shape before any
    // rectangle is read.
    tw->system<engine::Screen>()->set_size(GetParam().width, GetParam().height);
    tw.step();
    const auto rect = [&](const char* name) { return object(name).get<engine::RectTransform>()->screen_rect(); };
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        // The comparisons are strict, so rectangles that merely touch do not overlap: with one
        // ending at x = 10 and the other starting there, 10 < 10 is false.
        return a.x < b.x_max() && b.x < a.x_max() && a.y < b.y_max() && b.y < a.y_max();
    };
    const engine::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    const char* bars[] = {"HealthBar", "StaminaBar", "PauseButton"};
    const char* texts[] = {"EnemyCountText", "ScoreText",  "HeadShoot_Text",
                           "KillsLabel",     "MoneyLabel", "HeadshotsLabel"};
    for (const char* t : texts) {
        const engine::Rect r = rect(t);
        for (const char* b : bars) EXPECT_FALSE(overlap(r, rect(b))) << t << " covers " << b;
        for (const char* other : texts) {
            // Comparing pointers is enough, as both come from the same array.
            if (other == t) continue;
            EXPECT_FALSE(overlap(r, rect(other))) << t << " covers " << other;
        }
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x_max() <= screen.width && r.y_max() <= screen.height) << t;
        // Written in a font a little wider than the layout's own measure, the text still fits its
        // rectangle (with a four-digit sum of money).
        const engine::Text& text = *object(t).get<engine::Text>();
        // Short texts are measured as four digits: "25" becomes "8888", while "12345" is measured
        // as it stands.
        const std::string shown = text.visible_text().size() < 4 ? "8888" : text.visible_text();
        engine::TextMetrics wide;
        // Every glyph advances by 0.62 of the font size; at size 20 that is 12.4 a glyph and 49.6
        // for four digits.
        wide.advance = [](uint32_t, float size) { return size * 0.62f; };
        const engine::Rect area = object(t).get<engine::RectTransform>()->rect();
        for (const engine::GlyphBox& g :
             engine::layout_text(shown, static_cast<float>(text.font_size), text.alignment, area, wide))
            EXPECT_LE(g.box.x_max(), area.x_max() + 0.5f) << t << " runs out of its rectangle";
    }
    // The bars themselves sit at the top-left and the pause button at the top-right.
    EXPECT_LT(rect("HealthBar").x, screen.width * 0.1f);
    // Screen y grows upwards, so being near the top means a large y_max: above 648 on a 720-high
    // screen.
    EXPECT_GT(rect("HealthBar").y_max(), screen.height * 0.9f);
    EXPECT_GT(rect("PauseButton").x_max(), screen.width * 0.9f);
    EXPECT_GT(rect("PauseButton").y_max(), screen.height * 0.9f);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores; hence 16_9 and not 16:9.
INSTANTIATE_TEST_SUITE_P(Screens, LevelFlowHud,
                         ::testing::Values(ScreenCase{"wide_16_9", 1280, 720}, ScreenCase{"classic_4_3", 1024, 768},
                                           ScreenCase{"portrait_9_16", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
