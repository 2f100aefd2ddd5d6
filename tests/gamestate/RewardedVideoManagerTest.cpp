/*
 * Checks that the rewarded-video offer shows and hides its panel, logs what it does and passes a
 * completed video on to the level controller. The first frame hides the panel and requests a
 * video; after that the operations are called by name through the type's registered table, in a
 * sequence where the panel state carries over from one call to the next. The revive is tested with
 * a direct call, because it needs a controller but not a running level.
 */
#include "gamestate/RewardedVideoManager.h"

#include <gtest/gtest.h>

#include "gamestate/GamestateTypes.h"
#include "gamestate/LevelManager.h"
#include "platform/core/Registry.h"
#include "support/TestWorld.h"

using engine::testing::TestWorld;

namespace {

// Builds the smallest scene the offer needs. Both objects are created in the caller's world, so
// the pointers must not be used after that world is gone. LM stays unset until a test assigns it.
struct RevivePanel {
    explicit RevivePanel(TestWorld& w) {
        regain = &w.create("RegainHealth");
        offer = &w.create_with<RewardedVideoManager>("RewardedVideo");
        offer->RegainHealth = regain;
    }
    engine::GameObject* regain = nullptr;
    RewardedVideoManager* offer = nullptr;
};

// Returns the lines logged since a remembered count. Clamping the count to the current size gives
// an empty result instead of a reversed range if the log has become shorter.
std::vector<std::string> lines_after(const engine::LogCapture& log, size_t from) {
    auto lines = log.lines();
    return {lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end()};
}

}  // namespace

TEST(RewardedVideoManager, BeforeItsFirstFrameItHidesTheOfferAndAsksForAVideo) {
    TestWorld w;
    RevivePanel panel(w);
    EXPECT_TRUE(panel.regain->active_self());
    w.step();
    EXPECT_FALSE(panel.regain->active_self());
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"REWARDED Rewarded video test start called",
                                                         "REWARDED Load Rewarded video called"}));
}

TEST(RewardedVideoManager, EachOperationWritesItsLineAndTheOfferComesAndGoes) {
    TestWorld w;
    RevivePanel panel(w);
    w.step();
    struct Case {
        const char* op;
        std::vector<std::string> lines;
        bool offer_shown;
    };
    const Case cases[] = {
        {"InitalizeVideo", {}, false},
        {"ShowVideo", {"REWARDED Show Video called"}, false},
        {"Fail", {"REWARDED***** REWARDED FAIL*********"}, false},
        {"Failtoshow", {"REWARDED***** REWARDED FAIL TO SHOW *********"}, false},
        {"onLoaded", {"Rewarded video loaded"}, true},
        {"LoadVideo", {"REWARDED Load Rewarded video called"}, true},
        {"CloseRewardedVideoPanel", {}, false},
        {"onComplete", {"REWARDED***** REWARDED COMPLETE*********"}, false},  // no level controller set
    };
    const engine::ComponentType& type = engine::component_type<RewardedVideoManager>();
    // Row order matters: onLoaded shows the panel, LoadVideo leaves it shown, and
    // CloseRewardedVideoPanel hides it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const size_t before = w.log().lines().size();
        // Ends the test on an unregistered name, before the next line dereferences the lookup
        // result.
        ASSERT_NE(type.op(c.op), nullptr);
        type.op(c.op)->call(*panel.offer, nullptr);
        EXPECT_EQ(lines_after(w.log(), before), c.lines);
        EXPECT_EQ(panel.regain->active_self(), c.offer_shown);
    }
}

TEST(RewardedVideoManager, ACompletedVideoHasTheLevelControllerReviveTheHeroine) {
    TestWorld w;
    // The controller's own start-up needs the whole gameplay scene; the revive does not.
    engine::GameObject& controller = w.create("LevelManager");
    // The object has to be off before the component is added, so that the controller's start-up
    // does not run.
    controller.set_active(false);
    LevelManager& level = controller.add<LevelManager>();
    // Set to the opposite of what the revive should leave behind, so the check below can fail.
    level.GameOver = false;
    RevivePanel panel(w);
    panel.offer->LM = &level;
    panel.offer->onComplete();
    EXPECT_TRUE(level.GameOver) << "game over may be declared again";
    EXPECT_TRUE(w.log().contains("REWARDED bring out of death called"));
}

TEST(RewardedVideoManager, IsKnownToSceneDataWithTheLevelFlow) {
    register_gamestate_types();
    EXPECT_NE(engine::TypeRegistry::global().find("RewardedVideoManager"), nullptr);
}
