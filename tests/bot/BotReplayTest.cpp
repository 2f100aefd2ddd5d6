// The bot plays the second level of the story on a recorded run, and the replay of that recording
// (with no bot at the controls) ends in the very same state.
#include <gtest/gtest.h>

#include "bot/GameBot.h"
#include "game/GameModules.h"
#include "platform/app/GameSession.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "support/TempFolder.h"

namespace {

std::string digest_line(const engine::LogCapture& log) {
    std::string found;
    for (const std::string& line : log.lines())
        if (line.find("state digest") != std::string::npos) found = line.substr(line.find("state digest"));
    return found;
}

TEST(BotReplay, ABotRunThroughLevelTwoReplaysToTheSameDigest) {
    engine::testing::TempFolder data;
    const std::string folder = (data.path() / "game").string();
    {
        std::filesystem::create_directories(folder);
        auto store = engine::PrefStore::open_file(std::filesystem::path(folder) / "prefs.sqlite3");
        store->set_int("levelNo", 2);
    }
    engine::CommandLine cl;
    cl.headless = true;
    cl.scene = "GamePlay";
    cl.data_dir = folder;
    cl.frame_time = 1.0f / 30.0f;
    cl.record = (data.path() / "level2.rec").string();
    engine::RunOptions bot;
    bot.make_driver = [](engine::World& world) { return std::make_unique<GameBot>(world, 2); };

    engine::LogCapture log;
    ASSERT_EQ(engine::run_headless(cl, game_modules(), bot), engine::exit_ok);
    EXPECT_TRUE(log.contains("bot: level 2 reached"));
    EXPECT_TRUE(log.contains("bot: level 2 completed"));
    const std::string recorded = digest_line(log);
    ASSERT_FALSE(recorded.empty());

    log.clear();
    engine::CommandLine replay;
    replay.headless = true;
    replay.data_dir = (data.path() / "replay").string();
    replay.replay = cl.record;
    EXPECT_EQ(engine::run_headless(replay, game_modules()), engine::exit_ok);
    EXPECT_EQ(digest_line(log), recorded);
    EXPECT_FALSE(log.contains("bot:"));  // nobody at the controls but the recording
}

}  // namespace
