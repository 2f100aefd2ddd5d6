// The heroine's character template as the game ships it: her animator controller and her camera
// states, read from the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/AssetCatalog.h"
#include "platform/render/RenderModule.h"
#include "player/CharacterTemplate.h"
#include "player/PlayerTypes.h"
#include "support/TestWorld.h"

// Loads the shipped catalogue files into a test world and checks what the template named Heroine
// points to. Types and asset kinds are registered first, then the files are read in the listed
// order, and a failed load ends the test with its error text. The controller and camera list are
// compared with what a direct lookup by name returns.
TEST(CharacterTemplateData, TheHeroinesTemplateNamesHerControllerAndCameraStates) {
    engine::testing::TestWorld w;
    engine::register_audio_types();
    engine::register_render_types();
    register_player_types();
    engine::AssetCatalog& catalog = w.assets();
    engine::register_audio_assets(catalog);
    register_player_assets(catalog);
    std::string error;
    for (const char* file : {"catalog.json", "catalog/player.json", "catalog/thirdperson.json"})
        ASSERT_TRUE(catalog.load_file(catalog.root() / file, error)) << error;
    auto heroine = catalog.get<CharacterTemplate>("Heroine");
    ASSERT_TRUE(heroine);
    EXPECT_EQ(heroine->templateType, TemplateType::ThirdPerson);
    EXPECT_EQ(heroine->animatorController, catalog.get<engine::AnimatorController>("Heroine"));
    EXPECT_EQ(heroine->cameraListData, catalog.get<TPCameraListData>("HeroineCameras"));
    // Two empty handles would also compare equal above, so this makes sure the controller exists.
    ASSERT_TRUE(heroine->animatorController);
}
