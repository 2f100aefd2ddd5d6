// The level-flow test scene, run headless from its JSON: the heroine walks into
// the save point at the end of level 1, level 2 is stored and the level-complete
// panel opens; its continue button reloads the gameplay scene, which starts at
// level 2.
#include <gtest/gtest.h>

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
#include "platform/kits/first_person/FirstPersonKit.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/third_person/ThirdPersonKit.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiModule.h"
#include "services/FbAnalytics.h"
#include "services/SdkSystem.h"
#include "services/ServicesTypes.h"
#include "support/TestWorld.h"

namespace {

class LevelFlowSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_core_types();
        engine::register_audio_types();
        engine::register_physics_types();
        engine::register_ui_types();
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
        engine::install_ui(world);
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

    engine::GameObject& object(const char* name) {
        engine::GameObject* o = nullptr;
        for (engine::GameObject* candidate : tw->objects())
            if (candidate->name() == name && !candidate->destroy_requested()) o = candidate;
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    // The event names in analytics.jsonl, as the analytics service received them.
    std::vector<std::string> stored_events() {
        sdk->analytics().flush();
        std::vector<std::string> names;
        std::ifstream in(sdk->analytics().file_path());
        const std::regex name_field(R"re("name":"([^"]*)")re");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, name_field)) names.push_back(m[1]);
        }
        return names;
    }

    engine::testing::TestWorld tw;
    SdkSystem* sdk = nullptr;
};

TEST_F(LevelFlowSceneTest, WalkingIntoTheFirstSavePointCompletesLevelOneAndContinueStartsLevelTwo) {
    using Names = std::vector<std::string>;
    tw.step();
    EXPECT_EQ(stored_events(), (Names{"GamePlay_Start", "Level_0"}));
    engine::GameObject& heroine = object("Heroine");
    EXPECT_TRUE(heroine.active_self());
    EXPECT_EQ(heroine.transform().position(), engine::Vector3::zero());

    // Her scripted walk takes her into the save point at the end of level 1.
    for (int frame = 0; frame < 600 && tw.prefs().get_int("levelNo", 0) == 0; ++frame) tw.step();
    ASSERT_EQ(tw.prefs().get_int("levelNo"), 2);
    EXPECT_TRUE(object("SavingImage").active_self());
    auto* kit = heroine.get<engine::ThirdPersonController>();
    EXPECT_TRUE(kit->lock_movement);
    EXPECT_FALSE(kit->input_enabled);
    EXPECT_EQ(stored_events(), (Names{"GamePlay_Start", "Level_0", "GamePlay_LevelComplete"}));

    tw.step_seconds(3.1f);
    EXPECT_TRUE(object("GameOverPanel").active_self());
    EXPECT_TRUE(object("Complete_Text").active_self());
    EXPECT_FALSE(object("Faild_Text").active_self());

    // The reloaded scene brings its own service objects again: the new ads manager gives way to
    // the first one without taking the analytics logger with it.
    ASSERT_TRUE(object("ContinueButton").get<engine::Button>()->click());
    tw.step(2);
    EXPECT_TRUE(FbAnalytics::ins);
    EXPECT_EQ(stored_events(),
              (Names{"GamePlay_Start", "Level_0", "GamePlay_LevelComplete", "GamePlay_Start", "Level_2"}));
    EXPECT_TRUE(object("Level 1").active_self());
    EXPECT_TRUE(object("Level 2").active_self());
    EXPECT_FALSE(object("Level 3").active_self());
    EXPECT_FALSE(object("SavePoint 2").active_self());  // passed before: off before its first frame
    EXPECT_TRUE(object("SavePoint 3").active_self());
    engine::GameObject& reloaded = object("Heroine");
    EXPECT_NE(&reloaded, &heroine);
    EXPECT_NEAR(reloaded.transform().position().x, object("Start 2").transform().position().x, 1e-4f);
    EXPECT_EQ(tw.prefs().get_int("levelNo"), 2);
}

}  // namespace
