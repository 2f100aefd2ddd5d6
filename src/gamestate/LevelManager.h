// The level controller of the gameplay scene: turns the stored level number into
// a playable world, brings the heroine to the level's start point, keeps the
// counters on screen, declares game over, opens the end-of-level panels, serves
// the pause, new-game, exit and rate-us dialogs, switches between the third- and
// first-person players, revives the heroine and doubles the earnings reward.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamestate/OutsideLinks.h"
#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ThirdPersonController;
class Text;
}  // namespace engine
class SoundManager;

class LevelManager : public engine::Behaviour {
public:
    // Scene data, in the controller's declaration order.
    engine::Ref<engine::GameObject> fps_Player;
    engine::Ref<engine::GameObject> fps_Player_camera;
    engine::Ref<engine::GameObject> tpsCamera;
    engine::Ref<engine::GameObject> tps_UI;
    engine::Ref<engine::GameObject> fps_UI;
    std::vector<engine::Ref<engine::GameObject>> TPS_UI_array;
    engine::Ref<engine::GameObject> Joystick;
    engine::Ref<engine::GameObject> StaminaBar;
    engine::Ref<engine::GameObject> HealthBar;
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<engine::GameObject> GameOverPanel;
    engine::Ref<engine::GameObject> ExitDialog;
    engine::Ref<engine::GameObject> SurityDialog;
    engine::Ref<engine::GameObject> PauseDialog;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::GameObject> RateUsPanel;
    /// The current level, 1-based, as read from the store at level start.
    int32_t levelNo = 1;
    engine::Ref<engine::GameObject> LevelParent;
    engine::Ref<engine::GameObject> tps_Player;
    /// The level objects, rebuilt at every level start from the children of LevelParent.
    std::vector<engine::Ref<engine::GameObject>> Levels;
    /// The current level's start point: the first child of its level object.
    engine::Ref<engine::Transform> PlayerPosition;
    engine::Ref<SoundManager> SM;
    /// The level-6 opening (the levels' L6Script), disabled in the scene; enabled when level 6 starts.
    engine::Ref<engine::Behaviour> L6;
    /// The heroine has not been brought in yet.
    bool flag = true;
    /// Game over may still be declared: false once declared, true again after a revive.
    bool GameOver = true;
    engine::Ref<engine::GameObject> Complete_Text;
    engine::Ref<engine::GameObject> Faild_Text;
    engine::Ref<engine::GameObject> RewardBtn;
    engine::Ref<engine::Text> EnemyCountText;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> HeadShoot_Text;
    engine::Ref<engine::Text> EnemyCountText_GP;
    engine::Ref<engine::Text> ScoreText_Complete;
    /// The game's store page, opened by the rate button: a link name of assets/links.json or an
    /// address of its own.
    std::string storePageUrl{OutsideLinks::StorePage};

    // Moments.
    void on_create() override;
    void on_start() override;
    void on_update() override;

    // Level flow.
    /// Reads the stored progress, puts the level-run state back and activates the levels.
    void Initialize();
    /// Puts the heroine 1.5 below the current level's start point, turned as it is.
    void SpawnPlayer();
    /// Brings up `level` (as Initialize does for the stored one) and places the heroine there;
    /// stores nothing.
    void switchLevels(int32_t level);
    /// Switches between first- and third-person control (to first person only while she lives).
    void switchController();
    void GameOverOn();
    /// Opens the level-complete panel 1.5 s later (back in third person first).
    void LevelCompleteOn();

    // Dialog and panel buttons.
    /// Takes back a trial gun, mutes, and opens the pause dialog one game second later.
    void Pause();
    void InvokePause();
    void onPauseResume();
    void onPauseRestart();
    void onPauseNewGame();
    void onNewGame();
    void onSurityYes();
    void onSurityNo();
    void onContinue();
    void onExitYes();
    void onExitNo();
    /// Takes back a trial gun and loads the main menu two seconds later (also from the pause).
    void Home_fun();
    void HomeDelayFun();
    void rateUs();
    void closeRateUs();

    // Rewards.
    /// Revives the heroine; called once the revive offer's rewarded video has paid out.
    void bringOutOfDeath();
    /// Doubles the stored earnings, when an ads manager exists.
    void GiveRewardFun_Comp();
    void RewardedFun_Comp();
    /// Writes "BannerAdd" to the log at error level (2 s after the level start); requests no ad.
    void BannerAdd();

    static void reflect(engine::Registry<LevelManager>& r);

private:
    /// The last value written into one HUD counter, so a frame rewrites only what changed.
    struct CounterText {
        int32_t shown = 0;
        bool written = false;
    };

    void InitializeLevel(int32_t level);
    engine::Routine GameOverRoutine(float seconds);
    engine::Routine LevelCompleteRoutine(float seconds);
    void TakeBackTrialGun();
    /// The game's back in play: pauses, or resumes from the pause dialog.
    void TogglePause();
    void ShowCounter(const engine::Ref<engine::Text>& text, CounterText& last, int32_t value);
    void LoadScene(const char* scene);
    /// The heroine's kit takes the shared health when she comes into control ...
    void GiveHealthToHeroine();
    /// ... and every change her kit makes to it while she is in control is the shared value.
    void TakeHealthFromHeroine();

    PlayerPrefs prefs_;
    engine::Ref<engine::ThirdPersonController> heroineKit_;
    float heroineHealthShared_ = 0.0f;
    CounterText enemyCountShown_, enemyCountGPShown_, scoreShown_, scoreCompleteShown_, headShootShown_;
};
