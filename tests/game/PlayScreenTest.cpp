// The level scene as the game loads it: in play, no button on screen wants the pointer (the
// play screen's own buttons leave the mouse to the camera that holds it for looking round);
// the intro's skip button and the pause panel's buttons do.
#include <gtest/gtest.h>

#include "game/GameModules.h"
#include "gamestate/LevelManager.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiActions.h"
#include "support/TempFolder.h"

namespace {

TEST(PlayScreen, OnlyOpenPanelsWantThePointer) {
    engine::testing::TempFolder data;
    engine::CommandLine cl;
    cl.headless = true;
    cl.scene = "GamePlay";
    cl.data_dir = data.path().string();
    int status = 0;
    auto session = engine::GameSession::start(cl, true, game_modules(), status);
    ASSERT_TRUE(session) << status;
    engine::World& world = session->world();
    world.step_frames(30, 1.0f / 60.0f);
    const auto* ui = world.system<engine::EventSystem>();
    ASSERT_TRUE(ui);
    // A first start opens on the intro, whose skip button wants the pointer; skipped, she plays.
    EXPECT_TRUE(ui->wants_pointer());
    ASSERT_TRUE(engine::ui::click(world, "SkipButton"));
    world.step_frames(30, 1.0f / 60.0f);
    EXPECT_FALSE(ui->wants_pointer()) << "a button of the play screen is not marked \"hud\"";

    auto* level = world.find_object_of_type<LevelManager>();
    ASSERT_TRUE(level);
    level->Pause();
    world.step_frames(90, 1.0f / 60.0f);
    EXPECT_TRUE(ui->wants_pointer()) << "the pause panel is open";
    session->shutdown();
}

}  // namespace
