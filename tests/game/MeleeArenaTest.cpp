// The melee arena as the game loads it: brawlers that reach a heroine who only stands there land
// each limb at most once per attack (an attack is two punches and a kick), and each blow costs her
// one enemy's damage.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/GameModules.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/TempFolder.h"

namespace {

TEST(MeleeArena, EachLimbOfABrawlerLandsOncePerAttack) {
    engine::testing::TempFolder data;
    engine::LogCapture log;
    engine::CommandLine cl;
    cl.headless = true;
    cl.scene = "MeleeArena";
    cl.data_dir = data.path().string();
    int status = 0;
    auto session = engine::GameSession::start(cl, true, game_modules(), status);
    ASSERT_TRUE(session) << status;
    session->world().step_frames(60 * 12, 1.0f / 60.0f);
    session->shutdown();

    // Per brawler, the limbs that have struck her since its last attack began.
    std::map<std::string, std::map<std::string, int>> since_attack;
    int blows = 0, hits = 0;
    const std::string strikes = " strikes Heroine with ";
    for (const std::string& line : log.lines()) {
        const size_t at = line.find(strikes);
        const size_t attacks = line.find(" attacks");
        const size_t info = line.find("] ");
        const size_t name_from = info == std::string::npos ? 0 : info + 2;
        if (attacks != std::string::npos && attacks + 8 == line.size()) {
            since_attack[line.substr(name_from, attacks - name_from)].clear();
        } else if (at != std::string::npos) {
            const std::string brawler = line.substr(name_from, at - name_from);
            const std::string limb = line.substr(at + strikes.size());
            ++blows;
            EXPECT_EQ(++since_attack[brawler][limb], 1) << brawler << "'s " << limb << " landed twice in one attack";
        } else if (line.find("Heroine takes 10 damage") != std::string::npos) {
            ++hits;
        }
    }
    EXPECT_GE(blows, 3) << "the brawlers reached her";
    EXPECT_EQ(hits, blows) << "every blow costs her one enemy's damage";
}

}  // namespace
