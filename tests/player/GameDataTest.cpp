// The player's data the game ships: the heroine's camera states and the footstep surfaces.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioModule.h"
#include "platform/core/AssetCatalog.h"
#include "platform/render/RenderModule.h"
#include "player/AudioSurface.h"
#include "player/PlayerTypes.h"
#include "player/TPCameraListData.h"
#include "support/TestWorld.h"

// Loads the shipped catalogue and checks the player data that is looked up by name: three camera
// states and two footstep surfaces. Types and asset kinds are registered before the main file and
// the player's file are read. A failed load ends the test, since the lookups that follow would
// have nothing to find.
TEST(PlayerGameData, TheCameraListHasTheStatesTheKitAsksForAndTheSurfacesLoad) {
    engine::testing::TestWorld w;
    engine::register_audio_types();
    engine::register_render_types();
    register_player_types();
    engine::AssetCatalog& catalog = w.assets();
    engine::register_audio_assets(catalog);
    register_player_assets(catalog);
    std::string error;
    ASSERT_TRUE(catalog.load_file(catalog.root() / "catalog.json", error)) << error;
    ASSERT_TRUE(catalog.load_file(catalog.root() / "catalog" / "player.json", error)) << error;

    auto cameras = catalog.get<TPCameraListData>("HeroineCameras");
    ASSERT_TRUE(cameras);
    for (const char* wanted : {"Default", "Crouch", "Strafing"}) {
        bool found = false;
        // Gathers a match from anywhere in the list, so the order of the states is free apart from
        // the first one, checked below.
        for (const TPCameraState& s : cameras->tpCameraStates) found |= s.Name == wanted;
        EXPECT_TRUE(found) << wanted;
    }
    EXPECT_EQ(cameras->tpCameraStates[0].Name, "Default");  // what an unknown name falls back to

    for (const char* name : {"GrassSteps", "StoneSteps"}) {
        auto surface = catalog.get<AudioSurface>(name);
        ASSERT_TRUE(surface) << name;
        EXPECT_FALSE(surface->audioClips.empty()) << name;
        // A list can have entries that are themselves empty, so each clip is checked as well as
        // the list's size.
        for (const auto& clip : surface->audioClips) EXPECT_TRUE(clip) << name;
    }
    EXPECT_TRUE(catalog.get<AudioSurface>("StoneSteps")->particleObject);
}
