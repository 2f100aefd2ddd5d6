// The shared game state: the scene's GameConstants lookup and the reset list.
#include <gtest/gtest.h>

#include "gamestate/GameConstants.h"
#include "platform/core/Statics.h"
#include "support/TestWorld.h"

namespace {

// Checks how the scene's GameConstants component is looked up and cached, and that a reset puts
// the statics back. Each test creates the components it needs in a world of its own. The statics
// belong to the process rather than to a world, so they would carry over into a new run without
// the reset.
TEST(GameConstantsTest, InstanceIsEmptyUntilASceneHasOne) {
    engine::testing::TestWorld tw;
    EXPECT_EQ(GameConstants::instance(tw.world()), nullptr);
    auto& constants = tw.create_with<GameConstants>("GameConstants");
    EXPECT_EQ(GameConstants::instance(tw.world()), &constants);
}

TEST(GameConstantsTest, InstanceFindsTheNewComponentOnceTheCachedOneIsDestroyed) {
    engine::testing::TestWorld tw;
    auto& first = tw.create_with<GameConstants>("Old scene");
    // This lookup fills the cache, so that the test covers replacing a stale entry and not just a
    // first search.
    ASSERT_EQ(GameConstants::instance(tw.world()), &first);
    tw->destroy(first.game_object());
    auto& second = tw.create_with<GameConstants>("New scene");
    // Finishes the destruction of the old component; the lookup must then drop it and search
    // again.
    tw.step();
    EXPECT_EQ(GameConstants::instance(tw.world()), &second);
}

TEST(GameConstantsTest, InstanceSkipsInactiveObjects) {
    engine::testing::TestWorld tw;
    auto& hidden = tw.create_with<GameConstants>("Hidden");
    // The component still exists, so the null result comes from its object being inactive.
    hidden.game_object().set_active(false);
    EXPECT_EQ(GameConstants::instance(tw.world()), nullptr);
}

TEST(GameConstantsTest, SceneDefaults) {
    engine::testing::TestWorld tw;
    auto& constants = tw.create_with<GameConstants>("GameConstants");
    EXPECT_EQ(constants.MaxEnemies, 55);
    EXPECT_FALSE(constants.GunWB);
}

TEST(GameConstantsTest, ANewRunPutsEveryStaticBack) {
    engine::testing::TestWorld tw;
    auto& constants = tw.create_with<GameConstants>("GameConstants");
    // Caches the component, so that the check for an empty _instance after the reset means
    // something.
    GameConstants::instance(tw.world());
    // From here each static gets a value different from its default, such as 3 against 100 for the
    // health, so one left out of the reset would show.
    GameConstants::isAnimationPlaying = true;
    GameConstants::PlayerHealth = 3.0f;
    GameConstants::isFps = true;
    GameConstants::hasGun = true;
    GameConstants::GameOver = true;
    GameConstants::isGamePaused = true;
    GameConstants::isCamLocked = true;
    GameConstants::DestroySlate = true;
    GameConstants::hittingNinja = true;
    GameConstants::Spawnpos = {1.0f, 1.0f, 1.0f};
    GameConstants::rateCount = 2;
    GameConstants::HeadShoot = true;
    GameConstants::currentPlayer = &constants.game_object();

    engine::reset_process_statics();
    EXPECT_FALSE(GameConstants::isAnimationPlaying);
    EXPECT_EQ(GameConstants::PlayerHealth, 100.0f);
    EXPECT_FALSE(GameConstants::isFps);
    // The pref keys are not changed above; these checks pin their text, under which saved progress
    // is found again.
    EXPECT_EQ(GameConstants::unlockedLevels, "levelNo");
    EXPECT_EQ(GameConstants::GunStr, "Gun");
    EXPECT_FALSE(GameConstants::hasGun);
    EXPECT_FALSE(GameConstants::GameOver);
    EXPECT_FALSE(GameConstants::isGamePaused);
    EXPECT_FALSE(GameConstants::isCamLocked);
    EXPECT_FALSE(GameConstants::DestroySlate);
    EXPECT_FALSE(GameConstants::hittingNinja);
    EXPECT_EQ(GameConstants::Spawnpos, engine::Vector3::zero());
    EXPECT_EQ(GameConstants::rateUs, "rateus");
    EXPECT_EQ(GameConstants::rateCount, 0);
    EXPECT_FALSE(GameConstants::HeadShoot);
    EXPECT_FALSE(GameConstants::_instance);
    EXPECT_FALSE(GameConstants::currentPlayer);
}

}  // namespace
