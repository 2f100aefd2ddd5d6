// The asset catalogue: kinds registered by modules, entries read with the scene value
// rules, a bad file adds nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/AssetCatalog.h"
#include "platform/scene/SceneTestTypes.h"
#include "platform/ui/Sprite.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

/// A kind another module would add: read by a JSON factory of its own.
class Curve : public Asset {
public:
    // One float per element of the JSON array, in file order, filled by the factory in
    // ModulesAddKindsWithAFactory.
    std::vector<float> keys;
};

TEST(AssetCatalogTest, BaseKindsReadTheirFields) {
    TestWorld w;
    ASSERT_TRUE(w.load_assets(R"({
        "Material": {"Stone": {"color": "#8C8C8C", "main_texture": "stone_diffuse",
                               "colors": [{"name": "_EmissionColor", "value": [0, 0, 1]}]}},
        "AudioClip": {"Footstep": {"length": 0.42}},
        "Sprite": {"HealthFill": {}}})"));
    auto stone = w.assets().get<Material>("Stone");
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->name, "Stone");
    // Hex 8C is 8 * 16 + 12 = 140, so "#8C8C8C" must give 140 in red, green and blue.
    EXPECT_EQ(stone->color, Color::from_rgba32(140, 140, 140));
    EXPECT_EQ(stone->main_texture, "stone_diffuse");
    ASSERT_EQ(stone->colors.size(), 1u);
    // The entry gives three numbers, so the alpha left out must come out equal to the one
    // Color::blue() carries.
    EXPECT_EQ(stone->colors[0].value, Color::blue());
    EXPECT_FLOAT_EQ(w.assets().get<AudioClip>("Footstep")->length, 0.42f);
    EXPECT_TRUE(w.assets().get<Sprite>("HealthFill"));
    EXPECT_FALSE(w.assets().get<Material>("Footstep"));  // a name of another class
    EXPECT_EQ(w.assets().size(), 3u);
}

TEST(AssetCatalogTest, ModulesAddKindsWithAFactory) {
    TestWorld w;
    // The kind has to be registered before the load, since a top-level key that names no
    // registered kind is refused, as "Sound" is in ABadFileAddsNothing. The factory reports
    // failure by filling error and returning an empty pointer; the file, kind and entry name are
    // put in front of its text outside it.
    w.assets().register_kind("Curve", typeid(Curve), [](const nlohmann::json& entry, std::string& error) {
        auto c = std::make_shared<Curve>();
        // Iterating a JSON object visits its values, so without this check {"keys": 1} would pass
        // as a curve with the single key 1.
        if (!entry.is_array()) {
            error = "a curve is an array of keys";
            // The lambda's return type is deduced, so both returns must be exactly
            // std::shared_ptr<Asset>; that is why the success path casts.
            return std::shared_ptr<Asset>();
        }
        for (const auto& k : entry) c->keys.push_back(k.get<float>());
        return std::static_pointer_cast<Asset>(c);
    });
    ASSERT_TRUE(w.load_assets(R"({"Curve": {"Shot": [0, 1, 0]}})"));
    ASSERT_TRUE(w.assets().get<Curve>("Shot"));
    EXPECT_EQ(w.assets().get<Curve>("Shot")->keys, (std::vector<float>{0, 1, 0}));
    EXPECT_FALSE(w.load_assets(R"({"Curve": {"Bad": {"keys": 1}}})"));
    EXPECT_TRUE(w.log().contains("fixture catalogue, Curve \"Bad\": a curve is an array of keys"));
}

TEST(AssetCatalogTest, AFileThatNamesAnAssetAgainReplacesItWithAWarning) {
    TestWorld w;
    std::string error;
    // load_text is called directly so that each text has its own file name, which the warning
    // below must quote.
    ASSERT_TRUE(w.assets().load_text(R"({"Material": {"Rope": {"color": "#C7B07A"}}})", "gameplay.json", error));
    ASSERT_TRUE(w.assets().load_text(R"({"Material": {"Rope": {"color": "#B89A63"}}, "AudioClip": {"Rope": {}}})",
                                     "levels.json", error));
    EXPECT_EQ(w.assets().get<Material>("Rope")->color, Color::from_rgba32(0xB8, 0x9A, 0x63));
    // Material "Rope" counts once although it was read twice, and AudioClip "Rope" is the second
    // entry.
    EXPECT_EQ(w.assets().size(), 2u);
    EXPECT_TRUE(w.log().contains("levels.json: Material \"Rope\" replaces the one read before it"));
    EXPECT_FALSE(w.log().contains("AudioClip \"Rope\" replaces"));  // another class may share the name
}

TEST(AssetCatalogTest, ABadFileAddsNothing) {
    // Messages are compared by their start, so the list of registered kinds may go on after
    // Sprite. The columns count from 1: the cut-off text has 14 characters and fails at column 15,
    // just past its end. In the first two rows a valid Material "A" precedes the mistake and must
    // not stay behind.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Material": {"A": {}}, "Sound": {"B": {}}})",
         "c.json, Sound: unknown asset kind (registered: AudioClip, Material, Sprite"},
        {R"({"Material": {"A": {}, "B": {"colour": [1, 0, 0]}}})",
         "c.json, Material \"B\": Material has no field \"colour\""},
        {R"({"AudioClip": {"A": {"length": "long"}}})",
         "c.json, AudioClip \"A\", length: expected a number, got string \"long\""},
        {R"({"Material": ["A"]})", "c.json, Material: expected an object of named assets, got an array of 1"},
        {"{\"Material\": {", "c.json, line 1, column 15: malformed JSON: "},
        {R"({"AudioClip": {"A": {"length": -1e999}})",
         "c.json, line 1, column 32: malformed JSON: number -1e999 is beyond the range of a double"},
    };
    for (const auto& [text, message] : cases) {
        // A new world for each case, so a size of 0 shows that this load added nothing.
        TestWorld w;
        std::string error;
        EXPECT_FALSE(w.assets().load_text(text, "c.json", error)) << text;
        EXPECT_EQ(error.substr(0, std::string(message).size()), message);
        EXPECT_EQ(w.assets().size(), 0u) << text;
    }
}

TEST(AssetCatalogTest, PrefabsAreReadOnceAndFromTheAssetsFolder) {
    TestWorld w;
    scenetest::register_scene_test_types();
    w.add_prefab("Coin", R"({"objects": [{"id": "coin", "tag": "Coin"}]})");
    std::string error;
    auto a = w.assets().prefab("Coin", error);
    auto b = w.assets().prefab("Coin", error);
    ASSERT_TRUE(a);
    // Shared pointers compare by address, so the second call must hand out the same Prefab, not an
    // equal copy.
    EXPECT_EQ(a, b);
    auto marker = w.assets().prefab("Marker", error);  // assets/prefabs/Marker.json, shipped with the game
    ASSERT_TRUE(marker) << error;
    EXPECT_EQ(marker->source(), (w.assets().root() / "prefabs" / "Marker.json").string());
    EXPECT_FALSE(w.assets().prefab("", error));
}

}  // namespace
}  // namespace engine
