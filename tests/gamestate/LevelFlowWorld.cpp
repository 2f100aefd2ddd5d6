#include "gamestate/LevelFlowWorld.h"

#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/GamestateTypes.h"
#include "gamestate/LevelManager.h"
#include "gamestate/SoundManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/sdk/analytics/EventCapture.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"
#include "services/FbAnalytics.h"
#include "services/SdkSystem.h"

namespace levelflow_test {

// Types and systems come before the first object. The app() and prefs() calls drop their results:
// they are made for their effect on the test world.
LevelFlowWorld::LevelFlowWorld() {
    register_gamestate_types();
    engine::World& w = world();
    tw_.app();
    tw_.prefs();
    engine::install_audio(w);
    engine::install_physics(w);
    // Stand-ins for the scenes the level flow loads by name.
    tw_.scenes().add_scene("GamePlay", R"({"objects": []})");
    tw_.scenes().add_scene("Mainmenue", R"({"objects": []})");

    sdk_ = &w.add_system<SdkSystem>(SdkSettings{}, tw_.data_dir());
    // Attached before the service objects exist, so whatever they log while starting is captured
    // too.
    capture_ = std::make_unique<engine::sdk::EventCapture>(sdk_->analytics());
    // The service objects of the first scene: they survive every load the tests make.
    tw_.create("Analytics").add<FbAnalytics>();
    tw_.create("Ads").add<AdsManagerWrapper>();
    // Steps at most 10 frames and stops as soon as the logger reports ready. The test of ins comes
    // first because it may still be null in the early frames.
    for (int i = 0; i < 10 && !(FbAnalytics::ins && FbAnalytics::ins->analyticsReady); ++i) step();
    // Drops only the log lines of the start-up. Captured events stay, so a test that wants an
    // empty list calls clear_events().
    log().clear();
}

// Defaulted here and not in the header, where EventCapture is only forward-declared and a
// unique_ptr could not delete it. Members go in reverse order, so the capture is gone before the
// world whose analytics it listens to.
LevelFlowWorld::~LevelFlowWorld() = default;

engine::PrefStore& LevelFlowWorld::prefs() { return tw_.prefs(); }

engine::SceneManager& LevelFlowWorld::scenes() { return tw_.scenes(); }

void LevelFlowWorld::load_links() {
    // Called for its effect: the asset catalogue has to be in place before the game state is
    // installed on top of it.
    tw_.assets();
    install_gamestate(world());
}

std::vector<std::string> LevelFlowWorld::events() const { return capture_->names(); }

void LevelFlowWorld::clear_events() { capture_->clear(); }

// Gives the world position, so the level's own offset is included: for n = 3 that is (200 + 3, 2,
// 5 + 2) = (203, 2, 7). An n outside the levels built makes at() throw.
engine::Vector3 LevelRig::start_position(int n) const { return starts.at(n - 1)->transform().position(); }

namespace {

// A clip with only a name and a length and no sound data, enough to tell which clip is set and how
// long it lasts.
engine::AssetRef<engine::AudioClip> clip(const char* name, float length) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

}  // namespace

LevelRig build_level_rig(LevelFlowWorld& w, const RigOptions& options) {
    engine::World& world = w.world();
    LevelRig rig;
    // Lives until the function returns. Adding components below therefore does not start them one
    // by one, and the controller's fields may be filled in last.
    engine::World::CreationBatch batch(world);
    auto make = [&](const char* name, engine::GameObject* parent = nullptr) {
        return &world.create_object(name, parent ? &parent->transform() : nullptr);
    };

    // Without this option both rig.gun and rig.constants stay null, so a test using it must not
    // touch them.
    if (options.with_game_constants) {
        engine::GameObject* gunObject = make("Gun");
        rig.gun = &gunObject->add<WeaponBehavior>();
        rig.constants = &make("GameConstants")->add<GameConstants>();
        rig.constants->GunWB = rig.gun;
    }

    engine::GameObject* controller = make("LevelManager");
    rig.lm = &controller->add<LevelManager>();
    rig.l6 = &make("L6", controller)->add<LevelSixStandIn>();
    // Switched off at the start so that a test can see the controller enable it.
    rig.l6->set_enabled(false);

    rig.levelParent = make("Levels");
    for (int i = 0; i < options.levels; ++i) {
        engine::GameObject* level = make(("Level " + std::to_string(i + 1)).c_str(), rig.levelParent);
        // Levels stand 100 apart along x, and each start point has its own z and heading: level 3
        // starts 5 + 2 = 7 along z, turned by 60 degrees. A player put at the wrong start is thus
        // easy to notice.
        level->transform().set_position({100.0f * static_cast<float>(i), 0.0f, 0.0f});
        engine::GameObject* start = make(("Start " + std::to_string(i + 1)).c_str(), level);
        start->transform().set_local_position({3.0f, 2.0f, 5.0f + static_cast<float>(i)});
        start->transform().set_local_euler_angles({0.0f, 30.0f * static_cast<float>(i), 0.0f});
        if (options.levels_start_inactive) level->set_active(false);
        rig.levels.push_back(level);
        rig.starts.push_back(start);
    }

    rig.heroine = make("Heroine");
    rig.heroine->set_tag("Player");
    rig.kit = &rig.heroine->add<engine::ThirdPersonController>();
    auto& body = rig.heroine->add<engine::PhysicsBody>();
    // Kinematic and without gravity, she stays where she is put and does not fall in a world
    // without a floor.
    body.is_kinematic = true;
    body.use_gravity = false;
    rig.heroine->add<engine::SphereCollider>().radius = 0.4f;
    // The rig starts in first person: the heroine, her camera and her UI are off, while the
    // first-person player and UI stay on. Tests can then see the controller switch over.
    rig.heroine->set_active(false);
    rig.tpsCamera = make("TpsCamera");
    rig.tpsCamera->set_active(false);
    rig.fpsRig = make("FpsRig");
    rig.fpsPlayer = make("FpsPlayer", rig.fpsRig);
    // The heroine carries the same tag, so a search by tag can meet either of them, depending on
    // which is active.
    rig.fpsPlayer->set_tag("Player");
    rig.fps = &rig.fpsPlayer->add<engine::FPSPlayerComponent>();
    rig.fpsCamera = make("FpsCamera", rig.fpsPlayer);

    rig.tpsUI = make("TpsUI");
    rig.tpsUI->set_active(false);
    rig.fpsUI = make("FpsUI");
    rig.joystick = make("Joystick");
    rig.joystick->set_active(false);
    rig.healthBar = make("HealthBar");
    rig.healthBar->set_active(false);
    rig.staminaBar = make("StaminaBar");
    rig.staminaBar->set_active(false);
    // The order here is also the order in TPS_UI_array, which is filled from rig.hud further down.
    for (const char* name : {"PauseButton", "SwitchButton"}) rig.hud.push_back(make(name, rig.tpsUI));

    // Left active, as are the pause dialog and the reward panel below, while the exit, surity and
    // rate-us dialogs start inactive. Tests that check which panels are open have to count on this
    // mix.
    rig.gameOverPanel = make("GameOverPanel");
    rig.completeText = make("Complete_Text", rig.gameOverPanel);
    rig.faildText = make("Faild_Text", rig.gameOverPanel);
    rig.rewardBtn = make("RewardBtn", rig.gameOverPanel);
    rig.enemyCountGP = &make("EnemyCountText_GP", rig.gameOverPanel)->add<engine::Text>();
    rig.scoreComplete = &make("ScoreText_Complete", rig.gameOverPanel)->add<engine::Text>();
    rig.exitDialog = make("ExitDialog");
    rig.exitDialog->set_active(false);
    rig.surityDialog = make("SurityDialog");
    rig.surityDialog->set_active(false);
    rig.pauseDialog = make("PauseDialog");
    rig.rewardPanel = make("RewardPanel");
    rig.rateUsPanel = make("RateUsPanel");
    rig.rateUsPanel->set_active(false);
    rig.enemyCount = &make("EnemyCountText", rig.tpsUI)->add<engine::Text>();
    rig.score = &make("ScoreText", rig.tpsUI)->add<engine::Text>();
    rig.headShoot = &make("HeadShoot_Text", rig.tpsUI)->add<engine::Text>();

    engine::GameObject* sound = make("SoundManager");
    rig.gpSource = &make("GPSource", sound)->add<engine::AudioSource>();
    rig.miscSource = &make("MiscSource", sound)->add<engine::AudioSource>();
    rig.thunderSource = &make("ThunderSource", sound)->add<engine::AudioSource>();
    // No source starts by itself, so a playing source means that code under test started it.
    for (engine::AudioSource* s : {rig.gpSource, rig.miscSource, rig.thunderSource}) s->play_on_awake = false;
    rig.sm = &sound->add<SoundManager>();
    rig.sm->GPSource = rig.gpSource;
    rig.sm->MiscSource = rig.miscSource;
    rig.sm->ThunderSource = rig.thunderSource;
    rig.sm->GPclip = clip("Music", 60.0f);
    rig.sm->LCclip = clip("LevelComplete", 4.0f);
    rig.sm->LFclip = clip("LevelFailed", 4.0f);
    rig.sm->ButtonSound = clip("Click", 0.1f);
    rig.gpSource->clip = rig.sm->GPclip;
    rig.gpSource->loop = true;

    // The controller gets the same objects that the rig returns, so a test can check through the
    // rig what the controller did. A new controller field needs a line here as well, or it stays
    // unset.
    LevelManager& lm = *rig.lm;
    lm.fps_Player = rig.fpsPlayer;
    lm.fps_Player_camera = rig.fpsCamera;
    lm.tpsCamera = rig.tpsCamera;
    lm.tps_UI = rig.tpsUI;
    lm.fps_UI = rig.fpsUI;
    for (engine::GameObject* o : rig.hud) lm.TPS_UI_array.emplace_back(o);
    lm.Joystick = rig.joystick;
    lm.StaminaBar = rig.staminaBar;
    lm.HealthBar = rig.healthBar;
    lm.GameOverPanel = rig.gameOverPanel;
    lm.ExitDialog = rig.exitDialog;
    lm.SurityDialog = rig.surityDialog;
    lm.PauseDialog = rig.pauseDialog;
    lm.RewardPanel = rig.rewardPanel;
    lm.RateUsPanel = rig.rateUsPanel;
    lm.LevelParent = rig.levelParent;
    lm.tps_Player = rig.heroine;
    lm.SM = rig.sm;
    lm.L6 = rig.l6;
    lm.Complete_Text = rig.completeText;
    lm.Faild_Text = rig.faildText;
    lm.RewardBtn = rig.rewardBtn;
    lm.EnemyCountText = rig.enemyCount;
    lm.ScoreText = rig.score;
    lm.HeadShoot_Text = rig.headShoot;
    lm.EnemyCountText_GP = rig.enemyCountGP;
    lm.ScoreText_Complete = rig.scoreComplete;
    return rig;
}

// The box has no physics body of its own; the body in a contact comes from the walker.
engine::GameObject& trigger_box(LevelFlowWorld& w, const char* name, engine::Vector3 position, float size) {
    engine::GameObject& object = w.world().create_object(name);
    object.transform().set_position(position);
    auto& box = object.add<engine::BoxCollider>();
    box.is_trigger = true;
    box.size = {size, size, size};
    return object;
}

engine::GameObject& walker(LevelFlowWorld& w, const char* name, const char* tag) {
    engine::GameObject& object = w.world().create_object(name);
    object.set_tag(tag);
    // Placed before the collider is added, so it never touches a trigger standing at the origin.
    object.transform().set_position(kFarAway);
    auto& body = object.add<engine::PhysicsBody>();
    body.is_kinematic = true;
    body.use_gravity = false;
    object.add<engine::SphereCollider>().radius = 0.4f;
    return object;
}

// Jumps straight to the position, so triggers lying between the two places are not entered. The
// two frames let the physics find the new overlap and the scripts react to it.
void walk_to(LevelFlowWorld& w, engine::GameObject& body, engine::Vector3 position) {
    body.transform().set_position(position);
    w.step(2);
}

}  // namespace levelflow_test
