// Scene switches: at the end of the frame, old scene destroyed with its moments, level
// clock restarted, new scene created, survivors kept; a bad scene keeps the current one.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using namespace scenetest;
using testing::TestWorld;

/// Notes the scene hooks the world gives its systems.
class HookProbe : public System {
public:
    void scene_unloaded(World&) override { journal().push_back("system:unloaded"); }
    void scene_loaded(World& w) override { journal().push_back("system:loaded " + w.scene_name()); }
};

/// Asks for a scene in its first update and reads the clock each frame.
class Switcher : public Behaviour {
public:
    std::string next;
    float level_time = -1;
    void on_update() override {
        level_time = world().time().time_since_level_load();
        if (!next.empty()) {
            world().system<SceneManager>()->load_scene(next);
            next.clear();
        }
    }
};

constexpr const char* scene_a = R"({"objects": [
  {"id": "a1", "components": [{"type": "Target", "fields": {"label": "a1"}}]},
  {"id": "keeper", "keep_across_scenes": true, "components": [{"type": "Target", "fields": {"label": "keeper"}}]},
  {"id": "a2", "components": [{"type": "Target", "fields": {"label": "a2"}}]}
]})";
constexpr const char* scene_b = R"({"objects": [
  {"id": "b1", "components": [{"type": "Target", "fields": {"label": "b1"}}]}
]})";

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_scene_test_types();
        journal().clear();
        w->add_system<HookProbe>();
        w.scenes().add_scene("A", scene_a);
        w.scenes().add_scene("B", scene_b);
        w.scenes().add_scene(
            "Broken", R"({"objects": [{"id": "x", "components": [{"type": "Target", "fields": {"lable": "x"}}]}]})");
    }
    TestWorld w;
};

TEST_F(SceneManagerTest, SwitchHappensAtTheEndOfTheFrameInOrder) {
    ASSERT_TRUE(w.scenes().load_scene_now("A"));
    EXPECT_EQ(w->scene_name(), "A");
    EXPECT_EQ(w.scenes().active_scene_index(), 0);
    GameObject* keeper = w->find("keeper");
    ASSERT_TRUE(keeper);
    Ref<GameObject> a1(w->find("a1"));
    journal().clear();

    Switcher& s = w.create_with<Switcher>("switcher");  // belongs to scene A
    s.next = "B";
    w.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"a1:disable", "a1:destroy", "a2:disable", "a2:destroy",
                                                   "system:unloaded", "b1:create", "b1:enable", "system:loaded B"}));
    EXPECT_FALSE(a1);
    EXPECT_EQ(w->find("keeper"), keeper);  // kept, and it got no moments
    EXPECT_TRUE(w->find("b1"));
    EXPECT_FALSE(w->find("switcher"));
    EXPECT_EQ(w.scenes().active_scene_name(), "B");
    EXPECT_EQ(w.scenes().active_scene_index(), 1);
}

TEST_F(SceneManagerTest, TheLevelClockRestartsWithTheNewScene) {
    ASSERT_TRUE(w.scenes().load_scene_now("A"));
    w.step_seconds(1.0f);
    EXPECT_NEAR(w->time().time_since_level_load(), 1.0f, 1e-4);
    ASSERT_TRUE(w.scenes().load_scene(1));
    w.step();
    EXPECT_NEAR(w->time().time_since_level_load(), 0.0f, 1e-6);
    Switcher& s = w.create_with<Switcher>("clock");
    w.step_seconds(0.5f);
    EXPECT_NEAR(s.level_time, 0.5f, 1e-4);
    EXPECT_NEAR(w->time().time(), 1.0f + 1.0f / 60 + 0.5f, 1e-4);  // game time goes on
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
    ASSERT_TRUE(w.scenes().load_scene_now("A"));
    ASSERT_TRUE(w.scenes().load_scene("B"));
    ASSERT_TRUE(w.scenes().load_scene("A"));
    EXPECT_EQ(w->scene_name(), "A");  // nothing happens before the frame ends
    journal().clear();
    w.step();
    EXPECT_EQ(w->scene_name(), "A");
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "system:loaded A"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "system:loaded B"), 0);
    // The kept object stays and the reloaded scene brings its own again, as the game's
    // single instances expect (they keep the first and drop the newcomer).
    EXPECT_EQ(w->object_count(), 4u);
}

TEST_F(SceneManagerTest, ABadSceneKeepsTheCurrentOneRunning) {
    ASSERT_TRUE(w.scenes().load_scene_now("A"));
    Ref<GameObject> a1(w->find("a1"));
    journal().clear();
    ASSERT_TRUE(w.scenes().load_scene("Broken"));
    w.step();
    EXPECT_TRUE(a1);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(w->scene_name(), "A");
    EXPECT_EQ(w.scenes().failed_loads(), 1);
    const std::string expected =
        "scene \"Broken\" was not loaded: scene Broken, object \"x\", Target.lable: Target has no field "
        "\"lable\"";
    EXPECT_EQ(w.scenes().last_error(), expected);
    EXPECT_TRUE(w.log().contains(expected));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefused) {
    ASSERT_TRUE(w.scenes().load_scene_now("A"));
    EXPECT_FALSE(w.scenes().load_scene("Mainmenu"));
    EXPECT_FALSE(w.scenes().load_scene(7));
    EXPECT_FALSE(w.scenes().load_scene_now("Level Selection"));
    auto errors = w.log().lines(LogLevel::error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "scene \"Mainmenu\" is not in the build list");
    EXPECT_EQ(errors[1], "there is no scene with build index 7 (the build has 3)");
    EXPECT_EQ(w->scene_name(), "A");
}

TEST(BuildListTest, ReadsNamesAndFilesInOrder) {
    TestWorld w;
    std::string error;
    ASSERT_TRUE(w.scenes().load_build_list_text(
        R"({"scenes": ["Consent", {"name": "GamePlay", "file": "levels/Play.json"}, "Level Selection"]})", "build.json",
        error))
        << error;
    const auto& list = w.scenes().build_list();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].file, std::filesystem::path("scenes/Consent.json"));
    EXPECT_EQ(list[1].file, std::filesystem::path("levels/Play.json"));
    EXPECT_EQ(w.scenes().build_index("Level Selection"), 2);
    EXPECT_EQ(w.scenes().build_index("Nowhere"), -1);
}

TEST(BuildListTest, BadListsAreRefusedWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"scenes": "Consent"})", "build.json: expected {\"scenes\": [...]} listing the scenes in build order"},
        {R"({"scenes": ["A", "A"]})", "build.json, scenes[1]: scene \"A\" is listed twice"},
        {R"({"scenes": [3]})", "build.json, scenes[0]: expected a scene name or {\"name\", \"file\"}, got number 3"},
        {R"({"scenes": [{"name": "A", "path": "x"}]})",
         "build.json, scenes[0]: a scene entry takes \"name\" and \"file\" (strings)"},
        {R"({"scenes": [], "x": 1e400})",
         "build.json, line 1, column 21: malformed JSON: number 1e400 is beyond the range of a double"},
    };
    for (const auto& [text, message] : cases) {
        TestWorld w;
        w.scenes().add_scene("Kept", "{\"objects\": []}");
        std::string error;
        EXPECT_FALSE(w.scenes().load_build_list_text(text, "build.json", error)) << text;
        EXPECT_EQ(error, message);
        EXPECT_EQ(w.scenes().build_list().size(), 1u) << text;
    }
}

// The data this module ships: the build list reads, and the sandbox scene (engine types
// and a prefab only) loads from it. Scenes made of game components are checked by the
// tests of the subsystems that own those components.
TEST(GameDataTest, TheBuildListAndTheSandboxLoad) {
    TestWorld w;
    register_core_types();
    std::string error;
    ASSERT_TRUE(w.assets().load_file(w.assets().root() / "catalog.json", error)) << error;
    ASSERT_TRUE(w.scenes().load_build_list(error)) << error;
    // The game starts at its consent screen; the sandbox is one of the test scenes after the game's own.
    EXPECT_EQ(w.scenes().build_list().front().name, "Consent");
    EXPECT_GT(w.scenes().build_index("Sandbox"), 0);
    ASSERT_TRUE(w.scenes().load_scene_now("Sandbox")) << w.scenes().last_error();
    EXPECT_TRUE(w->find("Marker A"));
    EXPECT_TRUE(w->find("Services")->persistent());
}

}  // namespace
}  // namespace engine
