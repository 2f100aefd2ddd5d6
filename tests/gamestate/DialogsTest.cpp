// The pause dialog with its trial-gun take-back, resume, restart, new game,
// continue, exit, home, the view switch and the earnings reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/LevelManager.h"
#include "gamestate/SoundManager.h"
#include "gamestate/UIRestartLevel.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "services/AdsManagerWrapper.h"

using levelflow_test::LevelFlowWorld;
using levelflow_test::LevelRig;

namespace {

// Calls the level controller's button handlers directly on a freshly built rig and checks the
// prefs, time scale, volume, scene and player in control that result. Some effects are there when
// the handler returns, while others need the world stepped: the pause dialog opens after one
// second, the main menu loads after two, and a restart shows at the next step. The suites for the
// view switch and the reward reuse the same fixture with parameters. The restart-button test
// builds its own world, because it needs a particular scene loaded.
bool has_event(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

class DialogsTest : public ::testing::Test {
protected:
    // The step starts the components and the clear comes after it, so has_event() sees only what
    // the test itself causes.
    void SetUp() override {
        rig = levelflow_test::build_level_rig(w);
        w.step();
        w.clear_events();
    }

    /// The trial state of the four tried guns and the ownership of slots 1 to 4, as stored.
    std::string trial_state() {
        std::string s;
        // The tries count from 0 and the gun slots from 1, so index k pairs TryWeapon0 with
        // Gun_No1. A used-up trial whose gun is locked reads "1L ".
        for (int k = 0; k < 4; ++k) {
            s += std::to_string(w.prefs().get_int("TryWeapon" + std::to_string(k), 0));
            // Any value other than "locked", an absent key included, shows as a dash.
            s += w.prefs().get_string("Gun_No" + std::to_string(k + 1)) == "locked" ? "L " : "- ";
        }
        return s;
    }

    LevelFlowWorld w;
    LevelRig rig;
};

// Each call takes the first slot whose try is still 0, sets it to 1 and locks that gun. The fifth
// pause finds none left and changes nothing. No step runs between the calls, so the take-back
// belongs to Pause() itself and not to the delayed dialog.
TEST_F(DialogsTest, EachPauseTakesBackOneTrialGunInSlotOrder) {
    const char* after[] = {"1L 0- 0- 0- ", "1L 1L 0- 0- ", "1L 1L 1L 0- ", "1L 1L 1L 1L ", "1L 1L 1L 1L "};
    EXPECT_EQ(trial_state(), "0- 0- 0- 0- ");
    for (int pause = 0; pause < 5; ++pause) {
        rig.lm->Pause();
        EXPECT_EQ(trial_state(), after[pause]) << "after pause " << pause + 1;
    }
}

TEST_F(DialogsTest, TheTakeBackSkipsGunsAlreadyTakenBack) {
    // These tries are set without locking the guns, so the "1-" that stays in the result shows
    // that a skipped slot is not locked afterwards. The two calls then take slots 1 and 3.
    w.prefs().set_int("TryWeapon0", 1);
    w.prefs().set_int("TryWeapon2", 1);
    rig.lm->Home_fun();
    EXPECT_EQ(trial_state(), "1- 1L 1- 0- ");
    rig.lm->Home_fun();
    EXPECT_EQ(trial_state(), "1- 1L 1- 1L ");
}

TEST_F(DialogsTest, PauseMutesAndOpensTheDialogOneGameSecondLater) {
    rig.lm->Pause();
    EXPECT_EQ(engine::AudioListener::volume(w.world()), 0.0f);
    EXPECT_TRUE(has_event(w.events(), "GamePlay_PauseBtn"));
    // 0.9 s falls short of the one-second delay and the next 0.2 s passes it. Until then only the
    // volume and the event have changed, and the game still runs.
    w.step_seconds(0.9f);
    EXPECT_FALSE(rig.pauseDialog->active_self());
    EXPECT_FALSE(GameConstants::isGamePaused);
    w.step_seconds(0.2f);
    EXPECT_TRUE(rig.pauseDialog->active_self());
    EXPECT_TRUE(GameConstants::isGamePaused);
    EXPECT_EQ(w.world().time().time_scale(), 0.0f);

    // Everything the pause changed is put back inside this call; the checks below need no step.
    rig.lm->onPauseResume();
    EXPECT_EQ(engine::AudioListener::volume(w.world()), 1.0f);
    EXPECT_EQ(w.world().time().time_scale(), 1.0f);
    EXPECT_FALSE(rig.pauseDialog->active_self());
    EXPECT_FALSE(GameConstants::isGamePaused);
    EXPECT_TRUE(has_event(w.events(), "Mainmenu_ResumeBtn"));
}

TEST_F(DialogsTest, TheSoundManagerSilencesTheEffectsWhilePaused) {
    rig.lm->Pause();
    w.step_seconds(1.1f);
    // The paused flag is set only when the dialog opens, so one more step gives the sound manager
    // an update that sees it. Updates still run at time scale 0.
    w.step();
    EXPECT_FALSE(rig.miscSource->enabled());
    EXPECT_FALSE(rig.thunderSource->enabled());
    // Only the two effects sources are switched off; this one stays enabled throughout.
    EXPECT_TRUE(rig.gpSource->enabled());
    EXPECT_FALSE(rig.sm->flag);

    rig.lm->onPauseResume();
    w.step();
    EXPECT_TRUE(rig.miscSource->enabled());
    EXPECT_TRUE(rig.thunderSource->enabled());
    EXPECT_TRUE(rig.gpSource->enabled());
    EXPECT_TRUE(rig.sm->flag);
}

TEST_F(DialogsTest, HomeFromThePauseDialogLoadsTheMainMenuTwoSecondsLater) {
    rig.lm->Pause();
    w.step_seconds(1.1f);
    ASSERT_EQ(w.world().time().time_scale(), 0.0f);

    // Home is pressed while time stands still, so the call itself sets the scale back to 1 before
    // the two-second wait, which the 1.9 s and 0.2 s steps below bracket.
    rig.lm->Home_fun();
    EXPECT_EQ(w.world().time().time_scale(), 1.0f);
    EXPECT_FALSE(GameConstants::isGamePaused);
    EXPECT_TRUE(has_event(w.events(), "Mainmenu_HomeBtn"));
    w.step_seconds(1.9f);
    EXPECT_NE(w.scenes().active_scene_name(), "Mainmenue");
    w.step_seconds(0.2f);
    EXPECT_EQ(w.scenes().active_scene_name(), "Mainmenue");
}

TEST_F(DialogsTest, RestartReloadsTheGameplaySceneAndUnpauses) {
    // This flag is static and would outlive the reloaded scene, so the handler has to clear it.
    GameConstants::isGamePaused = true;
    rig.lm->onPauseRestart();
    EXPECT_FALSE(GameConstants::isGamePaused);
    EXPECT_TRUE(has_event(w.events(), "Mainmenu_RestartBtn"));
    w.step();
    EXPECT_EQ(w.scenes().active_scene_name(), "GamePlay");
}

TEST_F(DialogsTest, NewGameResetsTheStoryButKeepsTheEarningsAndGuns) {
    // The sweep covers enemy0 to enemy2 with this limit, so the fourth guard stored below marks
    // its end.
    rig.constants->MaxEnemies = 3;
    w.prefs().set_int("levelNo", 5);
    w.prefs().set_int("Gun", 1);
    for (int i = 0; i < 4; ++i) w.prefs().set_int("enemy" + std::to_string(i), 2);
    w.prefs().set_int("TotalEarning", 900);
    w.prefs().set_string("Gun_No2", "unlocked");
    GameConstants::isGamePaused = true;

    // The pause dialog's and the other new-game handler open the same confirmation. Answering no
    // only hides it; the reset waits for yes.
    rig.lm->onPauseNewGame();
    EXPECT_TRUE(rig.surityDialog->active_self());
    rig.lm->onSurityNo();
    EXPECT_FALSE(rig.surityDialog->active_self());
    rig.lm->onNewGame();
    EXPECT_TRUE(rig.surityDialog->active_self());
    rig.lm->onSurityYes();

    EXPECT_EQ(w.prefs().get_int("levelNo"), 1);
    // With a default of -1, the 0 proves that the key was written and not just removed.
    EXPECT_EQ(w.prefs().get_int("Gun", -1), 0);
    EXPECT_EQ(w.prefs().get_int("enemy0"), 0);
    EXPECT_EQ(w.prefs().get_int("enemy2"), 0);
    EXPECT_EQ(w.prefs().get_int("enemy3"), 2);  // beyond MaxEnemies: no sweep reaches it
    EXPECT_EQ(w.prefs().get_int("TotalEarning"), 900);
    EXPECT_EQ(w.prefs().get_string("Gun_No2"), "unlocked");
    EXPECT_FALSE(GameConstants::isGamePaused);
    const auto events = w.events();
    EXPECT_TRUE(has_event(events, "Mainmenu_NewgameBtn"));
    EXPECT_TRUE(has_event(events, "Mainmenu_NewgameSurityBtn"));
    w.step();
    EXPECT_EQ(w.scenes().active_scene_name(), "GamePlay");
}

TEST_F(DialogsTest, ExitQuitsOrClosesTheDialog) {
    rig.exitDialog->set_active(true);
    // Stops time as an open dialog would, so that onExitNo() can be seen to start it again.
    w.world().time().set_time_scale(0.0f);
    rig.lm->onExitNo();
    EXPECT_FALSE(rig.exitDialog->active_self());
    EXPECT_EQ(w.world().time().time_scale(), 1.0f);
    EXPECT_FALSE(w.world().quit_requested());
    rig.lm->onExitYes();
    w.step();
    EXPECT_TRUE(w.world().quit_requested());
}

// The view before a switch, the health at that moment and the view expected after it. With health
// 0 the switch to first person is refused.
struct SwitchCase {
    const char* name;
    bool start_in_fps;
    float health;
    bool ends_in_fps;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchControllerTest : public DialogsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchControllerTest, SwitchesThePlayerInControl) {
    const SwitchCase& c = GetParam();
    // The rig starts in third person, so the first-person case is reached through a switch of its
    // own, made before the health is set.
    if (c.start_in_fps) rig.lm->switchController();
    ASSERT_EQ(GameConstants::isFps, c.start_in_fps);
    GameConstants::PlayerHealth = c.health;
    // The two players get different positions and headings, so the result shows whose were copied
    // to whom.
    rig.heroine->transform().set_position({10.0f, 0.0f, 4.0f});
    rig.heroine->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    rig.fpsPlayer->transform().set_position({-5.0f, 3.0f, 1.0f});
    rig.fpsPlayer->transform().set_euler_angles({0.0f, 45.0f, 0.0f});
    // Forgets the line logged by the preparing switch; otherwise "in FPS" could be found without
    // the second one.
    w.log().clear();

    rig.lm->switchController();
    EXPECT_EQ(GameConstants::isFps, c.ends_in_fps);
    EXPECT_EQ(rig.heroine->active_self(), !c.ends_in_fps);
    EXPECT_EQ(rig.fpsRig->active_self(), c.ends_in_fps);
    EXPECT_EQ(rig.tpsUI->active_self(), !c.ends_in_fps);
    EXPECT_EQ(rig.fpsUI->active_self(), c.ends_in_fps);
    if (c.ends_in_fps) {
        EXPECT_TRUE(w.log().contains("in FPS"));
        EXPECT_EQ(GameConstants::currentPlayer.get(), rig.fpsPlayer);
        // The first-person player takes the heroine's place raised by 0.5: y 0 becomes 0.5.
        EXPECT_EQ(rig.fpsPlayer->transform().position(), (engine::Vector3{10.0f, 0.5f, 4.0f}));
        EXPECT_EQ(rig.fpsPlayer->transform().euler_angles(), (engine::Vector3{0.0f, 90.0f, 0.0f}));
        // The camera gets the same 90 degree yaw as a local angle, besides the one on the player
        // it belongs to.
        EXPECT_EQ(rig.fpsCamera->transform().local_euler_angles(), (engine::Vector3{0.0f, 90.0f, 0.0f}));
    } else {
        EXPECT_TRUE(w.log().contains("in TPS"));
        EXPECT_EQ(GameConstants::currentPlayer.get(), rig.heroine);
        EXPECT_TRUE(rig.tpsCamera->active_self());
        // The heroine takes the first-person player's place lowered by 1.5, so y 3 becomes 1.5.
        // The dead-heroine case comes through here too: although she was in control already, she
        // is moved from (10, 0, 4) to this spot.
        EXPECT_EQ(rig.heroine->transform().position(), (engine::Vector3{-5.0f, 1.5f, 1.0f}));
        EXPECT_EQ(rig.heroine->transform().euler_angles(), (engine::Vector3{0.0f, 45.0f, 0.0f}));
    }
}

INSTANTIATE_TEST_SUITE_P(Branches, SwitchControllerTest,
                         ::testing::Values(SwitchCase{"ToFirstPerson", false, 100.0f, true},
                                           SwitchCase{"BackToThirdPerson", true, 100.0f, false},
                                           SwitchCase{"DeadHeroineStaysInThirdPerson", false, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsTest, TheSwitchLeavesTheCrosshairAsItWas) {
    // Off beforehand, so a switch that turned the crosshair on for first person would show.
    rig.fps->crosshairEnabled = false;
    rig.lm->switchController();
    EXPECT_FALSE(rig.fps->crosshairEnabled);
}

// Stored earnings and their double, which is capped at the largest 32-bit integer: 2000000000
// doubled is 4000000000, beyond 2147483647, so the cap is stored instead of a wrapped negative
// number.
struct RewardCase {
    int earnings;
    int doubled;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << "earnings " << c.earnings; }

class RewardTest : public DialogsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, DoublesTheStoredEarnings) {
    w.prefs().set_int("TotalEarning", GetParam().earnings);
    rig.lm->GiveRewardFun_Comp();
    EXPECT_EQ(w.prefs().get_int("TotalEarning"), GetParam().doubled);
}

INSTANTIATE_TEST_SUITE_P(Earnings, RewardTest,
                         ::testing::Values(RewardCase{0, 0}, RewardCase{150, 300},
                                           RewardCase{2000000000, std::numeric_limits<int32_t>::max()}));

TEST_F(DialogsTest, NoRewardWithoutAnAdsManager) {
    w.prefs().set_int("TotalEarning", 150);
    w.world().destroy(AdsManagerWrapper::Instance->game_object());
    // The destruction is complete after this step, and Instance then reads as empty, which the
    // assertion confirms before the reward is tried.
    w.step();
    ASSERT_FALSE(AdsManagerWrapper::Instance);
    rig.lm->GiveRewardFun_Comp();
    EXPECT_EQ(w.prefs().get_int("TotalEarning"), 150);
}

}  // namespace

namespace {

TEST_F(DialogsTest, TheButtonSoundPlaysOnTheEffectsSource) {
    rig.sm->PlayButtonSound();
    EXPECT_TRUE(rig.miscSource->is_playing());
    EXPECT_FALSE(rig.gpSource->is_playing());
}

TEST(UIRestartLevelTest, ReloadsTheSceneNowLoaded) {
    LevelFlowWorld w;
    ASSERT_TRUE(w.scenes().load_scene_now("Mainmenue"));
    // Held as a Ref because the reload destroys the button: the Ref then tests false, where a
    // plain pointer would dangle.
    engine::Ref<UIRestartLevel> button = &w.world().create_object("RestartButton").add<UIRestartLevel>();
    button->RestartLevel();
    w.step();
    EXPECT_FALSE(button);  // the old scene's objects went with the reload
    EXPECT_EQ(w.scenes().active_scene_name(), "Mainmenue");
}

/// Stands in for the heroine's melee fighter, which restarts itself when she is revived.
class ReviveListener : public engine::Behaviour {
public:
    // A count rather than a flag, so that being called twice would also fail the test.
    int revived = 0;
    void OnRevive() { ++revived; }
    // Registers the method under its name, through which the revive reaches it; no call in the
    // test names this type's method directly.
    static void reflect(engine::Registry<ReviveListener>& r) { r.op("OnRevive", &ReviveListener::OnRevive); }
};

TEST_F(DialogsTest, TheKitsReviveRestartsTheHeroinesOtherComponents) {
    auto& fighter = rig.heroine->add<ReviveListener>();
    auto* collider = rig.heroine->get<engine::Collider>();
    // Together with the next lines this leaves her as a fallen body: a disabled trigger collider,
    // a ragdoll and the dead flag. The revive must undo each of them.
    collider->is_trigger = true;
    collider->set_enabled(false);
    rig.kit->set_ragdolled(true);
    rig.kit->is_dead = true;
    rig.lm->bringOutOfDeath();
    EXPECT_EQ(fighter.revived, 1);
    EXPECT_FALSE(rig.kit->ragdolled());
    EXPECT_FALSE(rig.kit->is_dead);
    auto* body = rig.heroine->get<engine::PhysicsBody>();
    // She has to be a dynamic body with gravity and a solid, enabled collider again, or she could
    // not stand and move under the physics.
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_TRUE(body->use_gravity);
    EXPECT_FALSE(collider->is_trigger);
    EXPECT_TRUE(collider->enabled());
}

}  // namespace
