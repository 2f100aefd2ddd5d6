// Sprites come from the pictures under assets/ui/ by file name; the catalogue may refine them.
#include <gtest/gtest.h>

#include "platform/core/AssetCatalog.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiModule.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

TEST(Sprites, EveryPictureUnderUiIsASpriteByItsFileName) {
    testing::TempFolder assets;
    assets.write("ui/PlayButton.png", "(pixels)");
    assets.write("ui/Panel.png", "(pixels)");
    assets.write("ui/notes.txt", "not a picture");
    AssetCatalog catalog(assets.path());
    register_ui_assets(catalog);
    ASSERT_NE(catalog.get<Sprite>("PlayButton"), nullptr);
    EXPECT_EQ(catalog.get<Sprite>("PlayButton")->file_path(), "ui/PlayButton.png");
    EXPECT_NE(catalog.get<Sprite>("Panel"), nullptr);
    EXPECT_EQ(catalog.get<Sprite>("notes"), nullptr);

    // A catalogue entry of the same name gives the border and may name another file.
    std::string error;
    ASSERT_TRUE(catalog.load_text(
        R"({"Sprite": {"Panel": {"border": {"left": 12, "right": 12, "top": 8, "bottom": 8}, "file": "ui/panels/dark.png"},
                       "HealthFill": {}}})",
        "catalog.json", error))
        << error;
    const auto panel = catalog.get<Sprite>("Panel");
    EXPECT_EQ(panel->border.left, 12.0f);
    EXPECT_EQ(panel->border.top, 8.0f);
    EXPECT_EQ(panel->file_path(), "ui/panels/dark.png");
    EXPECT_EQ(catalog.get<Sprite>("HealthFill")->file_path(), "ui/HealthFill.png");
}

TEST(Sprites, AnAssetsFolderWithoutUiHasNoPictureSprites) {
    testing::TempFolder assets;
    AssetCatalog catalog(assets.path());
    register_ui_assets(catalog);
    EXPECT_EQ(catalog.size(), 0u);
}

}  // namespace
}  // namespace engine
