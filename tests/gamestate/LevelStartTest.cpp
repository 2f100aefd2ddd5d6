// Level start: the stored level becomes a playable world, the level-run state is
// put back, and the heroine is brought in at the current level's start point.
#include <gtest/gtest.h>

#include <algorithm>

#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/LevelManager.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/ui/Text.h"

using levelflow_test::LevelFlowWorld;
using levelflow_test::LevelRig;
using levelflow_test::RigOptions;

namespace {

// One row of the stored-level table. active_levels counts from the front of the level list, so 3
// means indexes 0 to 2 are on and the rest off; heroine_brought_in picks which half of the closing
// checks runs.
struct StartCase {
    const char* name;
    int stored_level;  // 0: a fresh install (no key)
    int level_objects;
    const char* level_event;
    int active_levels;
    bool heroine_brought_in;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// StartCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class LevelStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(LevelStart, ActivatesTheLevelsUpToTheStoredOneAndPlacesTheHeroine) {
    const StartCase& c = GetParam();
    LevelFlowWorld w;
    // A 0 leaves the key unwritten, so the fresh-install row exercises a missing preference; a key
    // that really holds 0 has its own test below.
    if (c.stored_level > 0) w.prefs().set_int("levelNo", c.stored_level);
    LevelRig rig = levelflow_test::build_level_rig(w, RigOptions{.levels = c.level_objects});
    w.step();

    const std::vector<std::string> events = w.events();
    // Stops the test here if the log is too short, because the next two lines index into it. The
    // order matters as well: the general start event comes before the level's own.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "GamePlay_Start");
    EXPECT_EQ(events[1], c.level_event);

    // Earlier levels stay switched on along with the current one. With five objects and stored
    // level 3, indexes 0, 1 and 2 are active and 3 and 4 are not.
    for (int i = 0; i < c.level_objects; ++i)
        EXPECT_EQ(rig.levels[i]->active_self(), i < c.active_levels) << "level object " << i;
    ASSERT_EQ(rig.lm->Levels.size(), static_cast<size_t>(c.level_objects));
    // The missing key reads as level 1, which is what max(0, 1) gives; stored levels 3 and 6 pass
    // through unchanged.
    EXPECT_EQ(rig.lm->levelNo, std::max(c.stored_level, 1));

    EXPECT_EQ(rig.heroine->active_self(), c.heroine_brought_in);
    // The flag is the opposite of "heroine placed": it stays set while her entrance is still
    // pending, as in the level-6 row.
    EXPECT_EQ(rig.lm->flag, !c.heroine_brought_in);
    EXPECT_EQ(rig.l6->enabled(), c.stored_level == 6);
    if (c.heroine_brought_in) {
        // start_position takes a level number counted from 1, while the starts list further down
        // is indexed from 0, hence the extra minus one there.
        const engine::Vector3 start = rig.start_position(std::max(c.stored_level, 1));
        // She is put 1.5 units below the start point. Exact comparison works as long as both sides
        // do the same float arithmetic, so keep the expression in this form.
        EXPECT_EQ(rig.heroine->transform().position(), start + engine::Vector3::down() * 1.5f);
        EXPECT_EQ(rig.heroine->transform().euler_angles(),
                  rig.starts[std::max(c.stored_level, 1) - 1]->transform().euler_angles());
        EXPECT_EQ(GameConstants::currentPlayer.get(), rig.heroine);
        for (engine::GameObject* shown : {rig.healthBar, rig.staminaBar, rig.tpsUI, rig.joystick, rig.tpsCamera})
            EXPECT_TRUE(shown->active_self()) << shown->name();
        // Entering in third person means the first-person interface, rig and crosshair must be off
        // at the same time as the third-person set is on.
        EXPECT_FALSE(rig.fpsUI->active_self());
        EXPECT_FALSE(rig.fpsRig->active_self());
        EXPECT_FALSE(rig.fps->crosshairEnabled);
    } else {
        // At level 6 no current player is set by the first frame, and the first-person rig is
        // still active.
        EXPECT_FALSE(GameConstants::currentPlayer);
        EXPECT_TRUE(rig.fpsRig->active_self());
    }
}

INSTANTIATE_TEST_SUITE_P(StoredLevels, LevelStart,
                         ::testing::Values(StartCase{"FreshInstall", 0, 6, "Level_0", 1, true},
                                           StartCase{"Level3OfFive", 3, 5, "Level_3", 3, true},
                                           StartCase{"Level6", 6, 6, "Level_6", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelStartTest, AStoredLevelBelowOnePlaysLevelOne) {
    // Here 0 is a value actually written under the key, unlike the fresh-install row. Both it and
    // -2 are raised to 1.
    for (int stored : {0, -2}) {
        LevelFlowWorld w;
        w.prefs().set_int("levelNo", stored);
        LevelRig rig = levelflow_test::build_level_rig(w);
        w.step();
        EXPECT_EQ(rig.lm->levelNo, 1) << stored;
        EXPECT_TRUE(rig.levels[0]->active_self()) << stored;
        EXPECT_FALSE(rig.levels[1]->active_self()) << stored;
        EXPECT_EQ(rig.heroine->transform().position(), rig.start_position(1) + engine::Vector3::down() * 1.5f);
        // The correction is logged once for the whole start, with the rejected value in the text.
        EXPECT_EQ(w.log().count("stored level " + std::to_string(stored) + " is below 1; playing level 1"), 1);
    }
}

TEST(LevelStartTest, LevelsAboveTheCurrentOneKeepTheSceneState) {
    LevelFlowWorld w;
    w.prefs().set_int("levelNo", 2);
    // Starting with the level objects on makes "left alone" distinguishable from "switched off".
    // The fourth is then turned off by hand, so one object of each kind lies above level 2.
    LevelRig rig = levelflow_test::build_level_rig(w, RigOptions{.levels = 4, .levels_start_inactive = false});
    rig.levels[3]->set_active(false);
    w.step();
    EXPECT_TRUE(rig.levels[0]->active_self());
    EXPECT_TRUE(rig.levels[1]->active_self());
    // Levels 3 and 4 are above the current one, so the start neither hides the third nor shows the
    // fourth.
    EXPECT_TRUE(rig.levels[2]->active_self());
    EXPECT_FALSE(rig.levels[3]->active_self());
}

TEST(LevelStartTest, PutsTheLevelRunStateBackAndClearsTheKillCounters) {
    LevelFlowWorld w;
    // These values are set before the rig is built and differ from the ones expected after a
    // reset, so a field the start forgets to put back will show up below.
    GameConstants::PlayerHealth = 12.0f;
    GameConstants::isFps = true;
    GameConstants::hasGun = true;
    GameConstants::GameOver = true;
    GameConstants::rateCount = 2;
    GameConstants::isGamePaused = true;
    GameConstants::Spawnpos = {1.0f, 2.0f, 3.0f};
    w.prefs().set_int("EnemyCount", 7);
    w.prefs().set_int("HeadshootCount", 3);
    LevelRig rig = levelflow_test::build_level_rig(w);
    w.step();

    EXPECT_EQ(GameConstants::PlayerHealth, 100.0f);
    EXPECT_FALSE(GameConstants::isFps);
    EXPECT_FALSE(GameConstants::hasGun);
    EXPECT_FALSE(GameConstants::GameOver);
    // The fallback of -1 separates a counter stored as 0 from a key that was merely deleted, which
    // would read back as -1.
    EXPECT_EQ(w.prefs().get_int("EnemyCount", -1), 0);
    EXPECT_EQ(w.prefs().get_int("HeadshootCount", -1), 0);
    // Not level-run state: these carry over.
    EXPECT_EQ(GameConstants::rateCount, 2);
    EXPECT_TRUE(GameConstants::isGamePaused);
    EXPECT_EQ(GameConstants::Spawnpos, (engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(w.world().time().time_scale(), 1.0f);
    EXPECT_FALSE(rig.rewardPanel->active_self());
}

TEST(LevelStartTest, CreationHidesThePanelsAndCaptions) {
    LevelFlowWorld w;
    LevelRig rig = levelflow_test::build_level_rig(w);
    for (engine::GameObject* hidden :
         {rig.pauseDialog, rig.gameOverPanel, rig.completeText, rig.faildText, rig.rewardBtn})
        EXPECT_FALSE(hidden->active_self()) << hidden->name();
}

TEST(LevelStartTest, TheStoredGunArmsTheFirstPersonGun) {
    // A fresh world for each value keeps the first pass from arming the gun of the second.
    for (int stored : {0, 1}) {
        LevelFlowWorld w;
        w.prefs().set_int("Gun", stored);
        LevelRig rig = levelflow_test::build_level_rig(w);
        w.step();
        EXPECT_EQ(rig.gun->haveWeapon, stored == 1) << "Gun = " << stored;
    }
}

TEST(LevelStartTest, TheIntroHoldsTheHeroineBackUntilItEnds) {
    LevelFlowWorld w;
    // Must be set before the first step, or the heroine would be brought in on that frame.
    GameConstants::isAnimationPlaying = true;
    LevelRig rig = levelflow_test::build_level_rig(w);
    // Thirty frames show that the entrance waits on the intro's state rather than on a short
    // delay.
    w.step(30);
    EXPECT_FALSE(rig.heroine->active_self());
    EXPECT_TRUE(rig.lm->flag);

    GameConstants::isAnimationPlaying = false;
    // One frame after the intro ends is enough: the pending entrance is looked at again on that
    // frame and then cleared.
    w.step();
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_FALSE(rig.lm->flag);
}

TEST(LevelStartTest, TheHeroineIsBroughtInOnceOnly) {
    LevelFlowWorld w;
    LevelRig rig = levelflow_test::build_level_rig(w);
    w.step();
    // Moving her well away from the start makes a repeated placement visible, since any later one
    // would pull her back from x = 50.
    rig.heroine->transform().set_position({50.0f, 0.0f, 0.0f});
    w.step(5);
    EXPECT_EQ(rig.heroine->transform().position(), (engine::Vector3{50.0f, 0.0f, 0.0f}));
}

TEST(LevelStartTest, AStoredLevelWithoutALevelObjectStartsAtTheLastOne) {
    LevelFlowWorld w;
    w.prefs().set_int("levelNo", 9);
    LevelRig rig = levelflow_test::build_level_rig(w, RigOptions{.levels = 4});
    w.step();
    // Level 9 with four objects switches on all four, and the start point is capped at the fourth
    // instead of being looked up past the end of the list.
    for (engine::GameObject* level : rig.levels) EXPECT_TRUE(level->active_self());
    EXPECT_EQ(rig.heroine->transform().position(), rig.start_position(4) + engine::Vector3::down() * 1.5f);
    EXPECT_TRUE(w.log().contains("level 9 has no level object"));
}

TEST(LevelStartTest, TheBannerLineComesTwoSecondsAfterTheStart) {
    LevelFlowWorld w;
    levelflow_test::build_level_rig(w);
    // The two waits bracket the delay: nothing at 1.9 s, exactly one error-level line by 2.1 s.
    w.step_seconds(1.9f);
    EXPECT_TRUE(w.log().lines(engine::LogLevel::error).empty());
    w.step_seconds(0.2f);
    const auto errors = w.log().lines(engine::LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "BannerAdd");
}

TEST(LevelStartTest, TheHudShowsTheStoredCounters) {
    LevelFlowWorld w;
    w.prefs().set_int("TotalEarning", 250);
    LevelRig rig = levelflow_test::build_level_rig(w);
    w.step();
    EXPECT_EQ(rig.score->text, "250");
    EXPECT_EQ(rig.scoreComplete->text, "250");
    EXPECT_EQ(rig.enemyCount->text, "0");
    EXPECT_EQ(rig.headShoot->text, "0");

    // A guard's head-shot kill, as the AI stores it.
    w.prefs().set_int("EnemyCount", 1);
    w.prefs().set_int("HeadshootCount", 1);
    w.prefs().set_int("TotalEarning", 260);
    // No call announces the changed counters; a single frame is enough for the texts to pick up
    // the new stored values.
    w.step();
    EXPECT_EQ(rig.enemyCount->text, "1");
    EXPECT_EQ(rig.enemyCountGP->text, "1");
    EXPECT_EQ(rig.headShoot->text, "1");
    EXPECT_EQ(rig.score->text, "260");
}

TEST(LevelStartTest, SwitchLevelsBringsUpTheLevelAskedForWithoutStoringIt) {
    LevelFlowWorld w;
    LevelRig rig = levelflow_test::build_level_rig(w);
    w.step();
    // The checks follow without another step, so the switch has to finish its level objects and
    // the heroine's placement inside the call.
    rig.lm->switchLevels(3);
    EXPECT_EQ(rig.lm->levelNo, 3);
    EXPECT_TRUE(rig.levels[2]->active_self());
    EXPECT_FALSE(rig.levels[3]->active_self());
    EXPECT_EQ(rig.heroine->transform().position(), rig.start_position(3) + engine::Vector3::down() * 1.5f);
    // The key was absent at the start and must still be absent: the switch changes the running
    // level, not the saved progress.
    EXPECT_FALSE(w.prefs().has_key("levelNo"));
}

}  // namespace
