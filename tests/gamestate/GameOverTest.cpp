// Game over, the revive after a rewarded video and the level-complete panel with
// its rate-us offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/LevelManager.h"
#include "gamestate/OutsideLinks.h"
#include "gamestate/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/third_person/ThirdPersonController.h"

using levelflow_test::LevelFlowWorld;
using levelflow_test::LevelRig;

namespace {

// Sets health or completes the level on a built rig, then steps the world and checks the panels,
// sounds, flags and events that follow. Health below 1 declares the game over during a step, and
// the panel follows 1.5 s later; bringOutOfDeath() undoes this and arms the check again. Two flags
// named GameOver run opposite ways: the static one turns true when the game is over, while the
// level controller's own is true as long as a game over can still be declared. Health lives in the
// active player and is shared through GameConstants::PlayerHealth.
int count_of(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

class GameOverTest : public ::testing::Test {
protected:
    // The events are cleared after the starting step, so the counts of failed levels begin at
    // zero.
    void SetUp() override {
        rig = levelflow_test::build_level_rig(w);
        w.step();
        w.clear_events();
    }

    LevelFlowWorld w;
    LevelRig rig;
};

TEST_F(GameOverTest, HealthAtOneIsNoGameOverButJustBelowIs) {
    GameConstants::PlayerHealth = 1.0f;
    // Ten steps at exactly 1 show that the limit itself is not a game over; only a value below it
    // is.
    w.step(10);
    EXPECT_FALSE(GameConstants::GameOver);
    EXPECT_TRUE(rig.lm->GameOver);

    GameConstants::PlayerHealth = 0.99f;
    w.step();
    EXPECT_TRUE(GameConstants::GameOver);
    EXPECT_FALSE(rig.lm->GameOver);
}

TEST_F(GameOverTest, IsDeclaredOnceAndShowsTheFailedPanelAfterOneAndAHalfSeconds) {
    GameConstants::PlayerHealth = 0.5f;
    w.step();
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelFaild"), 1);
    EXPECT_EQ(engine::AudioListener::volume(w.world()), 0.0f);
    EXPECT_EQ(rig.gpSource->clip, rig.sm->LFclip);
    // Looping is switched off for the failed clip, so a revive has to switch it on again along
    // with the level music.
    EXPECT_FALSE(rig.gpSource->loop);
    EXPECT_TRUE(rig.gpSource->is_playing());

    // 1.4 s ends before the 1.5 s delay does, and the next 0.2 s goes past it.
    w.step_seconds(1.4f);
    EXPECT_FALSE(rig.gameOverPanel->active_self());
    w.step_seconds(0.2f);
    EXPECT_TRUE(rig.gameOverPanel->active_self());
    EXPECT_TRUE(rig.faildText->active_self());
    EXPECT_FALSE(rig.completeText->active_self());
    EXPECT_FALSE(rig.rewardBtn->active_self());
    for (engine::GameObject* element : rig.hud) EXPECT_FALSE(element->active_self()) << element->name();
    EXPECT_FALSE(rig.joystick->active_self());
    // Health has stayed at 0.5 all along; the controller's cleared flag keeps later steps from
    // declaring the loss again.
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelFaild"), 1);
}

TEST_F(GameOverTest, ReviveReArmsTheGameOver) {
    GameConstants::PlayerHealth = 0.5f;
    // Runs past the panel's delay, so the revive has an open panel and a hidden HUD to undo.
    w.step_seconds(2.0f);
    rig.kit->is_dead = true;
    rig.kit->current_health = 0.0f;

    rig.lm->bringOutOfDeath();
    EXPECT_EQ(rig.kit->current_health, 100.0f);
    EXPECT_FALSE(rig.kit->is_dead);
    EXPECT_EQ(GameConstants::PlayerHealth, 100.0f);
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_FALSE(rig.gameOverPanel->active_self());
    for (engine::GameObject* element : rig.hud) EXPECT_TRUE(element->active_self()) << element->name();
    EXPECT_TRUE(rig.joystick->active_self());
    EXPECT_FALSE(GameConstants::GameOver);
    EXPECT_TRUE(rig.lm->GameOver);
    EXPECT_TRUE(w.log().contains("REWARDED bring out of death called"));
    // The game over muted the level; the revived heroine plays on with sound.
    EXPECT_EQ(engine::AudioListener::volume(w.world()), 1.0f);

    // At full health the armed check must stay quiet, so the count is still 1; dropping to 0
    // afterwards raises it to 2.
    w.step(5);
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelFaild"), 1);
    GameConstants::PlayerHealth = 0.0f;
    w.step();
    EXPECT_EQ(count_of(w.events(), "GamePlay_LevelFaild"), 2);
}

// A remembered respawn point and whether the revive should move the heroine there.
struct ReviveCase {
    const char* name;
    engine::Vector3 spawnpos;
    bool moved;
};

void PrintTo(const ReviveCase& c, std::ostream* os) { *os << c.name; }

class ReviveTest : public GameOverTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, PutsTheHeroineAtTheRespawnPointOnlyWhenOneIsSet) {
    const engine::Vector3 fell{40.0f, -3.0f, 12.0f};
    rig.heroine->transform().set_position(fell);
    // Written directly, as no respawn trigger stands in this world to set or clear it.
    GameConstants::Spawnpos = GetParam().spawnpos;
    GameConstants::PlayerHealth = 0.0f;
    w.step_seconds(2.0f);
    rig.lm->bringOutOfDeath();
    EXPECT_EQ(rig.heroine->transform().position(), GetParam().moved ? GetParam().spawnpos : fell);
}

// Vector3 equality has a tolerance, so a point only 1e-6 from the origin equals zero and counts as
// not set. A respawn point at the origin itself could not be told from none.
INSTANTIATE_TEST_SUITE_P(Spawnpos, ReviveTest,
                         ::testing::Values(ReviveCase{"OutsideEveryRespawnTrigger", {0.0f, 0.0f, 0.0f}, false},
                                           ReviveCase{"CloserThanTheVectorTolerance", {0.0f, 1e-6f, 0.0f}, false},
                                           ReviveCase{"InsideARespawnTrigger", {7.0f, 1.0f, -2.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverTest, ReviveBringsTheHeroineBackAtFullHealthWhateverHerKitStartedWith) {
    GameConstants::PlayerHealth = 0.0f;
    w.step_seconds(2.0f);
    // Lowered so that a revive using the kit's own starting value would give 80 instead of 100.
    rig.kit->starting_health = 80.0f;
    rig.lm->bringOutOfDeath();
    EXPECT_EQ(GameConstants::PlayerHealth, 100.0f);
    EXPECT_EQ(rig.kit->current_health, 100.0f);
}

TEST_F(GameOverTest, ReviveBringsTheLevelMusicBack) {
    GameConstants::PlayerHealth = 0.0f;
    w.step_seconds(2.0f);
    // Makes sure that the failed clip had replaced the music, or the checks after the revive would
    // prove nothing.
    ASSERT_EQ(rig.gpSource->clip, rig.sm->LFclip);
    rig.lm->bringOutOfDeath();
    EXPECT_EQ(rig.gpSource->clip, rig.sm->GPclip);
    EXPECT_TRUE(rig.gpSource->loop);
    EXPECT_TRUE(rig.gpSource->is_playing());
}

TEST_F(GameOverTest, TheHeroinesKitKeepsHerHealthAndEveryChangeBecomesTheSharedValue) {
    rig.kit->current_health = 0.5f;  // as a blow would leave it
    // One step does both parts: it copies the kit's new health to the shared value and then finds
    // that value below 1.
    w.step();
    EXPECT_EQ(GameConstants::PlayerHealth, 0.5f);
    EXPECT_TRUE(GameConstants::GameOver);
}

// The shared value carries one health through both views: 60 goes to the first-person player, 25
// damage leaves 35, the heroine takes that over and drops to 20, and the first-person player
// returns with 20.
TEST_F(GameOverTest, TheViewSwitchHandsHealthFromOnePlayerToTheOther) {
    rig.kit->current_health = 60.0f;
    w.step();
    rig.lm->switchController();  // to first person, with her 60
    ASSERT_TRUE(GameConstants::isFps);
    EXPECT_EQ(GameConstants::PlayerHealth, 60.0f);
    w.step();
    rig.fps->ApplyDamage(25.0f);  // the first-person player is hurt
    w.step();
    ASSERT_EQ(GameConstants::PlayerHealth, 35.0f);
    rig.lm->switchController();  // back to her
    // Set by the switch itself, before any step. If the kit kept its old 60, that could be copied
    // over the shared 35 in the next step.
    EXPECT_EQ(rig.kit->current_health, 35.0f);
    w.step();
    EXPECT_EQ(GameConstants::PlayerHealth, 35.0f);
    rig.kit->current_health = 20.0f;  // she is hurt in turn
    w.step();
    rig.lm->switchController();  // and the first-person player comes back with what she has left
    w.step();
    EXPECT_EQ(rig.fps->hitPoints, 20.0f);
    EXPECT_EQ(GameConstants::PlayerHealth, 20.0f);
}

TEST_F(GameOverTest, LevelCompleteShowsTheCompletePanelAfterOneAndAHalfSeconds) {
    // Opened beforehand to show that the complete panel closes it.
    rig.rewardPanel->set_active(true);
    rig.lm->LevelCompleteOn();
    EXPECT_EQ(engine::AudioListener::volume(w.world()), 0.0f);
    EXPECT_EQ(rig.gpSource->clip, rig.sm->LCclip);
    EXPECT_TRUE(rig.gpSource->loop);  // the music's looping is left as the scene set it
    EXPECT_TRUE(rig.gpSource->is_playing());

    w.step_seconds(1.4f);
    EXPECT_FALSE(rig.gameOverPanel->active_self());
    w.step_seconds(0.2f);
    EXPECT_TRUE(rig.gameOverPanel->active_self());
    EXPECT_TRUE(rig.completeText->active_self());
    EXPECT_TRUE(rig.rewardBtn->active_self());
    EXPECT_FALSE(rig.faildText->active_self());
    EXPECT_FALSE(rig.rewardPanel->active_self());
    for (engine::GameObject* element : rig.hud) EXPECT_FALSE(element->active_self()) << element->name();
    EXPECT_FALSE(rig.joystick->active_self());
}

// The switch happens inside LevelCompleteOn(), without waiting for the delay, so the heroine is
// active again when the call returns.
TEST_F(GameOverTest, LevelCompleteInFirstPersonSwitchesBackFirst) {
    rig.lm->switchController();
    ASSERT_TRUE(GameConstants::isFps);
    rig.lm->LevelCompleteOn();
    EXPECT_FALSE(GameConstants::isFps);
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_TRUE(w.log().contains("in TPS"));
}

// The count returns to 0 when the panel shows. Completions 1 to 3 bring it up at 3, 4 to 6 at 6,
// and the seventh leaves the count at 1.
TEST_F(GameOverTest, TheRateUsPanelComesOnEveryThirdCompletion) {
    std::vector<int> shown_at;
    for (int completion = 1; completion <= 7; ++completion) {
        // Hidden again before each round, so an active panel must come from this completion and
        // not an earlier one.
        rig.rateUsPanel->set_active(false);
        rig.lm->LevelCompleteOn();
        w.step_seconds(1.6f);
        if (rig.rateUsPanel->active_self()) shown_at.push_back(completion);
    }
    EXPECT_EQ(shown_at, (std::vector<int>{3, 6}));
    EXPECT_EQ(GameConstants::rateCount, 1);
}

TEST_F(GameOverTest, AfterRatingTheRateUsPanelNeverComes) {
    // Has to come before rateUs(), which takes the store address from these links.
    w.load_links();
    rig.lm->rateUs();
    EXPECT_EQ(w.prefs().get_int("rateus"), 1);
    // The store page of the game's links file, as the main menu's rate button opens it.
    const std::string store = OutsideLinks::address_of(w.world(), OutsideLinks::StorePage);
    EXPECT_TRUE(engine::is_web_url(store)) << "assets/links.json has no StorePage";
    EXPECT_TRUE(w.log().contains("open URL " + store));
    for (int completion = 1; completion <= 6; ++completion) {
        rig.lm->LevelCompleteOn();
        w.step_seconds(1.6f);
        EXPECT_FALSE(rig.rateUsPanel->active_self()) << "completion " << completion;
    }
    // Once the rating is stored, completions are no longer counted; otherwise six of them would
    // have reached the third one twice.
    EXPECT_EQ(GameConstants::rateCount, 0);
}

TEST_F(GameOverTest, RateUsButtonsHideThePanel) {
    rig.rateUsPanel->set_active(true);
    rig.lm->closeRateUs();
    EXPECT_FALSE(rig.rateUsPanel->active_self());
    // Closing the panel is not a rating: the key stays absent, so later completions can offer it
    // again.
    EXPECT_FALSE(w.prefs().has_key("rateus"));
}

}  // namespace
