/*
 * Runs one visit of the gameplay scene: on_create resets sound, speed and panels, on_start
 * prepares the stored level, and on_update brings the heroine in, refreshes the counters and
 * watches for her death. The shared health is GameConstants::PlayerHealth; the heroine's kit holds
 * a copy, moved in and out by GiveHealthToHeroine and TakeHealthFromHeroine, while the
 * first-person player reaches the shared value through callbacks. Both endings change the music at
 * once and show the same panel later from a routine, and progress is stored through prefs_.
 */
#include "gamestate/LevelManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "gamestate/GameConstants.h"
#include "gamestate/GameEvents.h"
#include "gamestate/SoundManager.h"
#include "gamestate/StoredKeys.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"

namespace {

// These have to match the scene names of the build letter for letter, unusual spelling included.
constexpr const char* kGamePlayScene = "GamePlay";
constexpr const char* kMainMenuScene = "Mainmenue";
/// The heroine's pivot stands this far above the start points and below the first-person eye.
constexpr float kHeroineBelowStart = 1.5f;
constexpr float kEyeAboveHeroine = 0.5f;
constexpr float kPanelDelaySeconds = 1.5f;
/// What a revived heroine comes back with.
constexpr float kFullHealth = 100.0f;

// Lets a scene leave any of these references empty: the missing object is passed over and the rest
// of the flow goes on.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->set_active(active);
}

/// The first-person rig: the parent of the first-person player, switched as a whole.
engine::GameObject* RigOf(const engine::Ref<engine::GameObject>& fpsPlayer) {
    if (!fpsPlayer) return nullptr;
    // A first-person player placed at the top of the scene has no rig, and SetRigActive then
    // switches nothing.
    engine::Transform* parent = fpsPlayer->transform().parent();
    return parent ? &parent->game_object() : nullptr;
}

void SetRigActive(const engine::Ref<engine::GameObject>& fpsPlayer, bool active) {
    if (engine::GameObject* rig = RigOf(fpsPlayer)) rig->set_active(active);
}

}  // namespace

// --- moments -----------------------------------------------------------------------------

void LevelManager::on_create() {
    prefs_ = PlayerPrefs(world(), "LevelManager");
    // A restart from the pause dialog loads the scene without putting the volume or the time scale
    // back, so both are set here.
    engine::AudioListener::set_volume(world(), 1.0f);
    SetActive(PauseDialog, false);
    SetActive(GameOverPanel, false);
    world().time().set_time_scale(1.0f);
    SetActive(Complete_Text, false);
    SetActive(Faild_Text, false);
    SetActive(RewardBtn, false);
    // The first-person player carries the heroine's one health value while it is in control.
    if (fps_Player)
        if (auto* fps = fps_Player->get<engine::FPSPlayerComponent>())
            fps->link_health(
                *this, [] { return GameConstants::PlayerHealth; }, [](float hp) { GameConstants::PlayerHealth = hp; });
    // The game's back (Escape, the gamepad's Start) works the pause button when no dialog takes it.
    if (auto* events = world().system<engine::EventSystem>()) events->add_back_action(*this, [this] { TogglePause(); });
}

void LevelManager::on_start() {
    LogGameEvent("GamePlay_Start");
    // The start event alone reads an absent level as 0.
    LogGameEvent("Level_" + std::to_string(prefs_.GetInt(StoredKeys::levelNo, 0)));
    if (tps_Player) heroineKit_ = tps_Player->get<engine::ThirdPersonController>();
    // The kit's own starting health is noted as already shared, so TakeHealthFromHeroine sees no
    // change and does not write it over the shared value.
    if (heroineKit_) heroineHealthShared_ = heroineKit_->current_health;
    Initialize();
    // Kills and headshots count from 0 in each visit of the scene; TotalEarning is left alone and
    // keeps adding up.
    prefs_.SetInt(StoredKeys::EnemyCount, 0);
    prefs_.SetInt(StoredKeys::HeadshootCount, 0);
    // Delayed calls name their method by text, the same text that reflect gives to op, so a rename
    // has to change both.
    invoke("BannerAdd", 2.0f);
}

void LevelManager::on_update() {
    // The counters are read from the store each frame, so code that scores a kill only has to
    // write the store and need not call this class.
    const int32_t kills = prefs_.GetInt(StoredKeys::EnemyCount);
    const int32_t earnings = prefs_.GetInt(StoredKeys::TotalEarning);
    ShowCounter(EnemyCountText, enemyCountShown_, kills);
    ShowCounter(EnemyCountText_GP, enemyCountGPShown_, kills);
    ShowCounter(ScoreText, scoreShown_, earnings);
    ShowCounter(ScoreText_Complete, scoreCompleteShown_, earnings);
    ShowCounter(HeadShoot_Text, headShootShown_, prefs_.GetInt(StoredKeys::HeadshootCount));

    // Level 1 holds the heroine back until its intro has played; level 6 brings her in itself.
    if (!GameConstants::isAnimationPlaying && flag &&
        prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault) != 6) {
        // The entrance runs once, because flag drops at its end. The first-person side is switched
        // off first, so the two players and their screens are not up together.
        SetActive(fps_UI, false);
        SetRigActive(fps_Player, false);
        if (fps_Player)
            if (auto* fps = fps_Player->get<engine::FPSPlayerComponent>()) fps->crosshairEnabled = false;
        SetActive(HealthBar, true);
        SetActive(StaminaBar, true);
        SetActive(tps_UI, true);
        SetActive(Joystick, true);
        SetActive(tps_Player, true);
        // This comes after she is switched on, so her kit ends up with the shared value whatever
        // enabling her did to it.
        GiveHealthToHeroine();
        SetActive(tpsCamera, true);
        GameConstants::currentPlayer = tps_Player;
        // Initialize only chose the start point; this is where she is moved to it.
        SpawnPlayer();
        flag = false;
    }

    // Her damage is copied out before the death test below, so a fatal hit counts in the same
    // frame. In first person the shared value is already current.
    if (!GameConstants::isFps) TakeHealthFromHeroine();
    // The two GameOver flags differ: the member says a death may still be reported, the static
    // says one has happened. Dropping the member keeps the sequence from starting again next
    // frame, while health is still below 1; bringOutOfDeath raises it again. The limit is 1 and
    // not 0, so a health of 0.5 is already a death.
    if (GameConstants::PlayerHealth < 1.0f && GameOver) {
        GameOver = false;
        GameConstants::GameOver = true;
        GameOverOn();
    }
}

void LevelManager::GiveHealthToHeroine() {
    if (!heroineKit_) return;
    heroineKit_->take_health(GameConstants::PlayerHealth);
    // Reads back what the kit now holds instead of assuming it took the number unchanged;
    // otherwise an adjusted value would look like a new hit on the next frame.
    heroineHealthShared_ = heroineKit_->current_health;
}

void LevelManager::TakeHealthFromHeroine() {
    // While she is switched off, as in first-person play, her copy is out of date and must not
    // overwrite the shared value.
    if (!heroineKit_ || !heroineKit_->is_active_and_enabled()) return;
    // Only a change made by the kit is passed on. If both hold 100 and a hit leaves her at 80,
    // then 80 is remembered and shared; if other code changed PlayerHealth and the kit did not
    // move, that change stands.
    if (heroineKit_->current_health == heroineHealthShared_) return;
    heroineHealthShared_ = heroineKit_->current_health;
    GameConstants::PlayerHealth = heroineHealthShared_;
}

void LevelManager::ShowCounter(const engine::Ref<engine::Text>& text, CounterText& last, int32_t value) {
    if (!text) return;
    // The written mark covers the first call, when the remembered number has not been on screen
    // yet and could equal the value by chance. After that the text is set only when the number
    // changes.
    if (last.written && last.shown == value) return;
    text->set_text(std::to_string(value));
    last.shown = value;
    last.written = true;
}

// --- level flow --------------------------------------------------------------------------

void LevelManager::Initialize() { InitializeLevel(prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault)); }

// Resets the run state, switches the level objects on and picks PlayerPosition, but moves nobody:
// switchLevels calls SpawnPlayer right after it, and at scene start on_update does so when the
// heroine is brought in.
void LevelManager::InitializeLevel(int32_t level) {
    world().time().set_time_scale(1.0f);
    GameConstants::hasGun = false;
    GameConstants::GameOver = false;
    // Only the stored gun arms the weapon here; hasGun, just cleared, has no say in it.
    if (prefs_.GetInt(StoredKeys::Gun) == 1) {
        GameConstants* constants = GameConstants::instance(world());
        if (constants && constants->GunWB) constants->GunWB->haveWeapon = true;
    }
    GameConstants::isFps = false;
    if (level == 6 && L6) L6->set_enabled(true);
    GameConstants::PlayerHealth = 100.0f;
    // A stored level below 1 (a damaged or hand-edited store) plays as level 1: its level object
    // is switched on with its start point, rather than starting her inside a level left off.
    if (level < 1) {
        engine::log_warning("object \"{}\", LevelManager: stored level {} is below 1; playing level 1", name(), level);
        level = 1;
    }
    levelNo = level;

    // Rebuilt on each call, so that switchLevels does not add the same level objects a second
    // time.
    Levels.clear();
    if (LevelParent) {
        engine::Transform& parent = LevelParent->transform();
        Levels.reserve(parent.child_count());
        // Child i is level i + 1: with levelNo 3, children 0, 1 and 2 are switched on and child 3
        // is not touched. Switching back to a lower level therefore does not turn the higher ones
        // off.
        for (int i = 0; i < parent.child_count(); ++i) {
            engine::GameObject& child = parent.child(i)->game_object();
            Levels.emplace_back(child);
            // Every level up to the current one stays in the world; later ones keep their scene state.
            if (i < levelNo) child.set_active(true);
        }
    }
    SetActive(RewardPanel, false);

    // A stored level without a level object has no start point of its own; the nearest level
    // that exists gives one, so a bad store still starts a playable run.
    PlayerPosition = nullptr;
    // On this return PlayerPosition stays empty, and SpawnPlayer then leaves the heroine where she
    // stands.
    if (Levels.empty()) {
        engine::log_warning("object \"{}\", LevelManager.LevelParent: no level objects, so no start point", name());
        return;
    }
    const int32_t count = static_cast<int32_t>(Levels.size());
    // With 10 level objects, level 12 is held to 10 and gives index 9; that differs from 11, so
    // the warning follows. Level 3 gives 2 and passes silently. The clamp needs a count of at
    // least 1, which the empty check above ensures.
    const int32_t index = std::clamp(levelNo, 1, count) - 1;
    if (index != levelNo - 1)
        engine::log_warning(
            "object \"{}\", LevelManager: level {} has no level object ({} exist); "
            "starting at the start point of level {}",
            name(), levelNo, count, index + 1);
    engine::GameObject* current = Levels[index].get();
    if (current && current->transform().child_count() > 0) {
        // The start point is simply the first child of the level object, so the order of its
        // children in the scene matters.
        PlayerPosition = current->transform().child(0);
    } else {
        engine::log_warning("object \"{}\", LevelManager.Levels[{}]: the level object has no start point child", name(),
                            index);
    }
}

void LevelManager::SpawnPlayer() {
    if (!tps_Player || !PlayerPosition) return;
    engine::Transform& heroine = tps_Player->transform();
    // A start point at height 3 puts her pivot at 1.5.
    heroine.set_position(PlayerPosition->position() + engine::Vector3::down() * kHeroineBelowStart);
    heroine.set_euler_angles(PlayerPosition->euler_angles());
}

void LevelManager::switchLevels(int32_t level) {
    // The level asked for is the one brought up (not the stored one): this switch stores nothing.
    InitializeLevel(level);
    SpawnPlayer();
}

// Switches to the other player. First person is entered only from third person with health left;
// every other case takes the second branch, so a dead heroine already in third person just has
// that state set again.
void LevelManager::switchController() {
    // Has to come before she is switched off below: an inactive kit is ignored, and a hit taken
    // since the last update would be lost.
    if (!GameConstants::isFps) TakeHealthFromHeroine();
    if (!GameConstants::isFps && GameConstants::PlayerHealth > 0.0f) {
        engine::log_info("in FPS");
        if (fps_Player && tps_Player) {
            engine::Transform& heroine = tps_Player->transform();
            fps_Player->transform().set_position(heroine.position() + engine::Vector3::up() * kEyeAboveHeroine);
            if (fps_Player_camera) fps_Player_camera->transform().set_local_euler_angles(heroine.euler_angles());
            fps_Player->transform().set_euler_angles(heroine.euler_angles());
        }
        SetActive(tps_UI, false);
        SetActive(fps_UI, true);
        SetActive(tps_Player, false);
        SetRigActive(fps_Player, true);
        GameConstants::currentPlayer = fps_Player;
        GameConstants::isFps = true;
    } else {
        engine::log_info("in TPS");
        if (fps_Player && tps_Player)
            tps_Player->transform().set_position(fps_Player->transform().position() +
                                                 engine::Vector3::down() * kHeroineBelowStart);
        SetActive(tpsCamera, true);
        if (fps_Player && tps_Player) tps_Player->transform().set_euler_angles(fps_Player->transform().euler_angles());
        SetActive(tps_UI, true);
        SetActive(fps_UI, false);
        SetActive(tps_Player, true);
        // She is active again by now, so her kit takes over what the first-person player left in
        // the shared value: hurt down to 40 there, she goes on with 40.
        GiveHealthToHeroine();
        SetRigActive(fps_Player, false);
        GameConstants::currentPlayer = tps_Player;
        GameConstants::isFps = false;
    }
}

void LevelManager::GameOverOn() {
    LogGameEvent("GamePlay_LevelFaild");
    // The panel comes 1.5 s later from the routine, while the sound and music below change at
    // once.
    start_routine("GameOver", GameOverRoutine(kPanelDelaySeconds));
    engine::AudioListener::set_volume(world(), 0.0f);
    if (SM && SM->GPSource) {
        engine::AudioSource& music = *SM->GPSource;
        music.stop();
        music.clip = SM->LFclip;
        // The jingle plays once; bringOutOfDeath turns looping on again together with the level's
        // own clip.
        music.loop = false;
        music.play();
    }
}

engine::Routine LevelManager::GameOverRoutine(float seconds) {
    co_await engine::wait_seconds(seconds);
    // One panel serves both endings. The two texts and the reward button tell them apart, so each
    // routine sets all three and relies on nothing left from an earlier ending.
    SetActive(Complete_Text, false);
    SetActive(Faild_Text, true);
    SetActive(RewardBtn, false);
    SetActive(GameOverPanel, true);
    for (const auto& element : TPS_UI_array) SetActive(element, false);
    SetActive(Joystick, false);
}

void LevelManager::LevelCompleteOn() {
    // Third person comes back first, since the routine started below hides only the third-person
    // screen elements and the joystick.
    if (GameConstants::isFps) switchController();
    start_routine("LevelComplete", LevelCompleteRoutine(kPanelDelaySeconds));
    engine::AudioListener::set_volume(world(), 0.0f);
    if (SM && SM->GPSource) {
        engine::AudioSource& music = *SM->GPSource;
        music.stop();
        music.clip = SM->LCclip;
        music.play();
    }
}

engine::Routine LevelManager::LevelCompleteRoutine(float seconds) {
    co_await engine::wait_seconds(seconds);
    SetActive(Complete_Text, true);
    SetActive(RewardBtn, true);
    SetActive(Faild_Text, false);
    SetActive(GameOverPanel, true);
    SetActive(RewardPanel, false);
    for (const auto& element : TPS_UI_array) SetActive(element, false);
    SetActive(Joystick, false);

    // Every third completion of a run asks for a rating, until the player has given one.
    if (prefs_.GetInt(StoredKeys::rateus) != 0) co_return;
    // The counter is static and so carries over scene loads: it goes 1, 2, and at 3 the panel
    // shows and it returns to 0.
    GameConstants::rateCount += 1;
    if (GameConstants::rateCount > 2) {
        GameConstants::rateCount = 0;
        SetActive(RateUsPanel, true);
    }
}

// --- dialogs and panels ------------------------------------------------------------------

void LevelManager::TakeBackTrialGun() {
    // Slots count from 0 and guns from 1, so slot k belongs to gun k + 1. The first slot holding 0
    // has its gun locked and is then set to 1, so later calls pass it by. With slots 1, 0, 0 this
    // call locks gun 2 and the next one gun 3.
    for (int32_t k = 0; k < StoredKeys::TryWeaponSlots; ++k) {
        const std::string key = StoredKeys::TryWeapon(k);
        if (prefs_.GetInt(key) != 0) continue;
        prefs_.SetString(StoredKeys::GunNo(k + 1), StoredKeys::locked);
        prefs_.SetInt(key, 1);
        return;  // one gun per call
    }
}

void LevelManager::Pause() {
    TakeBackTrialGun();
    engine::AudioListener::set_volume(world(), 0.0f);
    LogGameEvent("GamePlay_PauseBtn");
    // The dialog follows a second later; until then TogglePause recognises the pause by this
    // pending call.
    invoke("InvokePause", 1.0f);
}

void LevelManager::TogglePause() {
    if (PauseDialog && PauseDialog->active_self()) {
        onPauseResume();
        return;
    }
    // Not over an end-of-level panel, and once per pause.
    if (GameConstants::GameOver || (GameOverPanel && GameOverPanel->active_self()) || is_invoking("InvokePause"))
        return;
    // Pause takes back a trial gun each time, so the pending-call test above also keeps a quick
    // second press from taking another.
    Pause();
}

void LevelManager::InvokePause() {
    // Time stops here and not in Pause, because a stopped clock would also hold back the delayed
    // call that leads here.
    world().time().set_time_scale(0.0f);
    SetActive(PauseDialog, true);
    GameConstants::isGamePaused = true;
}

void LevelManager::onPauseResume() {
    // Resuming undoes both steps of the pause: the volume that Pause took away and the time scale
    // that InvokePause set to 0.
    engine::AudioListener::set_volume(world(), 1.0f);
    LogGameEvent("Mainmenu_ResumeBtn");
    world().time().set_time_scale(1.0f);
    SetActive(PauseDialog, false);
    GameConstants::isGamePaused = false;
}

void LevelManager::onPauseRestart() {
    LogGameEvent("Mainmenu_RestartBtn");
    LoadScene(kGamePlayScene);
    GameConstants::isGamePaused = false;
}

void LevelManager::onPauseNewGame() {
    engine::AudioListener::set_volume(world(), 1.0f);
    // Nothing is erased yet; that waits for onSurityYes.
    SetActive(SurityDialog, true);
}

void LevelManager::onNewGame() {
    LogGameEvent("Mainmenu_NewgameBtn");
    SetActive(SurityDialog, true);
}

void LevelManager::onSurityYes() {
    LogGameEvent("Mainmenu_NewgameSurityBtn");
    GameConstants::isGamePaused = false;
    // A new game puts back the level, the guards and the gun. The total earned and the locks on
    // the other guns are kept.
    prefs_.SetInt(StoredKeys::levelNo, 1);
    if (GameConstants* constants = GameConstants::instance(world())) {
        // Every slot returns to 0, including those at 2, which a save had made final.
        for (int32_t i = 0; i < constants->MaxEnemies; ++i) prefs_.SetInt(StoredKeys::enemy(i), 0);
    } else {
        engine::log_warning(
            "object \"{}\", LevelManager.onSurityYes: no GameConstants in the scene, "
            "so the guards' life slots are left as they are",
            name());
    }
    prefs_.SetInt(StoredKeys::Gun, 0);
    // The load comes after the writes, because the new scene reads the level and the gun from the
    // store when it starts.
    LoadScene(kGamePlayScene);
}

void LevelManager::onSurityNo() { SetActive(SurityDialog, false); }

void LevelManager::onContinue() { LoadScene(kGamePlayScene); }

void LevelManager::onExitYes() {
    // With an application the whole program is told to quit; a world running on its own is asked
    // to stop instead.
    if (engine::Application* app = engine::application(world()))
        app->quit();
    else
        world().request_quit();
}

void LevelManager::onExitNo() {
    SetActive(ExitDialog, false);
    world().time().set_time_scale(1.0f);
}

void LevelManager::Home_fun() {
    TakeBackTrialGun();
    // Back to full speed first, so the delayed call below also runs from the paused state.
    world().time().set_time_scale(1.0f);
    GameConstants::isGamePaused = false;
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->HideRectBanner();
    LogGameEvent("Mainmenu_HomeBtn");
    // The menu loads two seconds later through HomeDelayFun, and the level keeps running until
    // then.
    invoke("HomeDelayFun", 2.0f);
}

void LevelManager::HomeDelayFun() { LoadScene(kMainMenuScene); }

void LevelManager::rateUs() {
    OutsideLinks::open(world(), storePageUrl);
    // Opening the page counts as having rated, since nothing reports back what the player did
    // there. From then on LevelCompleteRoutine leaves before it counts.
    prefs_.SetInt(StoredKeys::rateus, 1);
    SetActive(RateUsPanel, false);
}

// The stored mark stays unset, so the panel returns after three more completions.
void LevelManager::closeRateUs() { SetActive(RateUsPanel, false); }

void LevelManager::LoadScene(const char* scene) {
    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) {
        engine::log_warning("object \"{}\", LevelManager: the world has no SceneManager, so \"{}\" is not loaded",
                            name(), scene);
        return;
    }
    scenes->load_scene(scene);
}

// --- rewards -----------------------------------------------------------------------------

void LevelManager::bringOutOfDeath() {
    if (heroineKit_) heroineKit_->revive(kFullHealth);
    // Health has to be back above 1 before the death watch is armed again below, or the next
    // update would report a second death.
    GameConstants::PlayerHealth = kFullHealth;
    // Switched off and on, she starts over; on enabling she takes the shared health.
    if (tps_Player) {
        tps_Player->set_active(false);
        tps_Player->set_active(true);
    }
    // Repeated after the switch, so the kit and the remembered copy both agree with the shared
    // value and the next update sees no change.
    GiveHealthToHeroine();
    for (const auto& element : TPS_UI_array) SetActive(element, true);
    SetActive(Joystick, true);
    engine::log_info("REWARDED bring out of death called");
    SetActive(GameOverPanel, false);
    GameConstants::GameOver = false;
    // Arms the watch in on_update again, so another death in the same run is noticed.
    GameOver = true;
    if (GameConstants::Spawnpos != engine::Vector3::zero() && tps_Player)
        tps_Player->transform().set_position(GameConstants::Spawnpos);
    // The game over muted the level and put the level-failed jingle on the music source; a
    // revived heroine plays on with sound and the level's music.
    engine::AudioListener::set_volume(world(), 1.0f);
    // Without a level clip the source is left as the game over set it.
    if (SM && SM->GPSource && SM->GPclip) {
        engine::AudioSource& music = *SM->GPSource;
        music.stop();
        music.clip = SM->GPclip;
        music.loop = true;
        music.play();
    }
}

void LevelManager::GiveRewardFun_Comp() {
    if (!AdsManagerWrapper::Instance) return;
    // The whole stored total is doubled, not just this level's share, and in 64 bits so the
    // product itself cannot overflow: 1,500,000,000 becomes 3,000,000,000, which is then cut to
    // 2,147,483,647.
    const int64_t doubled = 2 * static_cast<int64_t>(prefs_.GetInt(StoredKeys::TotalEarning));
    // Money past the int32 range would wrap negative; it stops at the largest amount instead.
    prefs_.SetInt(StoredKeys::TotalEarning,
                  static_cast<int32_t>(std::clamp<int64_t>(doubled, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max())));
}

void LevelManager::RewardedFun_Comp() {}

void LevelManager::BannerAdd() { engine::log_error("BannerAdd"); }

// --- registration ------------------------------------------------------------------------

void LevelManager::reflect(engine::Registry<LevelManager>& r) {
    // Scene data reaches the members through these text names, so changing one cuts off the scenes
    // that use it, even if the member keeps its name.
    r.field("fps_Player", &LevelManager::fps_Player)
        .field("fps_Player_camera", &LevelManager::fps_Player_camera)
        .field("tpsCamera", &LevelManager::tpsCamera)
        .field("tps_UI", &LevelManager::tps_UI)
        .field("fps_UI", &LevelManager::fps_UI)
        .field("TPS_UI_array", &LevelManager::TPS_UI_array)
        .field("Joystick", &LevelManager::Joystick)
        .field("StaminaBar", &LevelManager::StaminaBar)
        .field("HealthBar", &LevelManager::HealthBar)
        .field("skipButton", &LevelManager::skipButton)
        .field("GameOverPanel", &LevelManager::GameOverPanel)
        .field("ExitDialog", &LevelManager::ExitDialog)
        .field("SurityDialog", &LevelManager::SurityDialog)
        .field("PauseDialog", &LevelManager::PauseDialog)
        .field("RewardPanel", &LevelManager::RewardPanel)
        .field("RateUsPanel", &LevelManager::RateUsPanel)
        .field("levelNo", &LevelManager::levelNo)
        .field("LevelParent", &LevelManager::LevelParent)
        .field("tps_Player", &LevelManager::tps_Player)
        .field("Levels", &LevelManager::Levels)
        .field("PlayerPosition", &LevelManager::PlayerPosition)
        .field("SM", &LevelManager::SM)
        .field("L6", &LevelManager::L6)
        .field("flag", &LevelManager::flag)
        .field("GameOver", &LevelManager::GameOver)
        .field("Complete_Text", &LevelManager::Complete_Text)
        .field("Faild_Text", &LevelManager::Faild_Text)
        .field("RewardBtn", &LevelManager::RewardBtn)
        .field("EnemyCountText", &LevelManager::EnemyCountText)
        .field("ScoreText", &LevelManager::ScoreText)
        .field("HeadShoot_Text", &LevelManager::HeadShoot_Text)
        .field("EnemyCountText_GP", &LevelManager::EnemyCountText_GP)
        .field("ScoreText_Complete", &LevelManager::ScoreText_Complete)
        .field("storePageUrl", &LevelManager::storePageUrl)
        .op("Initialize", &LevelManager::Initialize)
        .op("SpawnPlayer", &LevelManager::SpawnPlayer)
        .op("switchLevels", &LevelManager::switchLevels)
        .op("switchController", &LevelManager::switchController)
        .op("GameOverOn", &LevelManager::GameOverOn)
        .op("LevelCompleteOn", &LevelManager::LevelCompleteOn)
        .op("Pause", &LevelManager::Pause)
        .op("InvokePause", &LevelManager::InvokePause)
        .op("onPauseResume", &LevelManager::onPauseResume)
        .op("onPauseRestart", &LevelManager::onPauseRestart)
        .op("onPauseNewGame", &LevelManager::onPauseNewGame)
        .op("onNewGame", &LevelManager::onNewGame)
        .op("onSurityYes", &LevelManager::onSurityYes)
        .op("onSurityNo", &LevelManager::onSurityNo)
        .op("onContinue", &LevelManager::onContinue)
        .op("onExitYes", &LevelManager::onExitYes)
        .op("onExitNo", &LevelManager::onExitNo)
        .op("Home_fun", &LevelManager::Home_fun)
        .op("HomeDelayFun", &LevelManager::HomeDelayFun)
        .op("rateUs", &LevelManager::rateUs)
        .op("closeRateUs", &LevelManager::closeRateUs)
        .op("bringOutOfDeath", &LevelManager::bringOutOfDeath)
        .op("GiveRewardFun_Comp", &LevelManager::GiveRewardFun_Comp)
        .op("RewardedFun_Comp", &LevelManager::RewardedFun_Comp)
        .op("BannerAdd", &LevelManager::BannerAdd);
}
