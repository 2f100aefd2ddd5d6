// The smallest gameplay world the level flow runs in: the headless test world with
// its application, in-memory preference store, the audio system, a scene manager with stand-in
// scenes, the SDKs with a ready analytics logger whose events are captured, and
// an ads manager; plus a builder for a level controller with its level objects,
// players, HUD, panels and sound manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "support/TestWorld.h"

namespace engine {
class AudioSource;
class FPSPlayerComponent;
class SceneManager;
class Text;
class ThirdPersonController;
namespace sdk {
class EventCapture;
}
}  // namespace engine
class GameConstants;
class LevelManager;
class SdkSystem;
class SoundManager;
class WeaponBehavior;

namespace levelflow_test {

/// Stands where the level-6 script sits: the controller only enables it when level 6 starts.
class LevelSixStandIn : public engine::Behaviour {
public:
    static void reflect(engine::Registry<LevelSixStandIn>&) {}
};

class LevelFlowWorld {
public:
    static constexpr float dt = 1.0f / 60.0f;

    LevelFlowWorld();
    ~LevelFlowWorld();

    engine::World& world() { return tw_.world(); }
    engine::LogCapture& log() { return tw_.log(); }
    engine::PrefStore& prefs();
    engine::SceneManager& scenes();
    /// The names of the analytics events recorded so far, in order.
    std::vector<std::string> events() const;
    void clear_events();

    /// Reads the game's own links file (assets/links.json) into the world's catalogue.
    void load_links();

    void step(int frames = 1) { tw_.step(frames, dt); }
    void step_seconds(float seconds) { tw_.step_seconds(seconds, dt); }

private:
    engine::testing::TestWorld tw_;
    SdkSystem* sdk_ = nullptr;
    std::unique_ptr<engine::sdk::EventCapture> capture_;
};

struct RigOptions {
    int levels = 6;
    /// Level objects start inactive in the scene (the controller switches them on).
    bool levels_start_inactive = true;
    bool with_game_constants = true;
};

/// A level controller and everything its fields name, as the gameplay scene lays them out.
struct LevelRig {
    LevelManager* lm = nullptr;
    SoundManager* sm = nullptr;
    GameConstants* constants = nullptr;
    WeaponBehavior* gun = nullptr;
    LevelSixStandIn* l6 = nullptr;
    engine::ThirdPersonController* kit = nullptr;
    engine::FPSPlayerComponent* fps = nullptr;

    engine::GameObject* heroine = nullptr;
    engine::GameObject* fpsRig = nullptr;
    engine::GameObject* fpsPlayer = nullptr;
    engine::GameObject* fpsCamera = nullptr;
    engine::GameObject* tpsCamera = nullptr;
    engine::GameObject* tpsUI = nullptr;
    engine::GameObject* fpsUI = nullptr;
    engine::GameObject* joystick = nullptr;
    engine::GameObject* healthBar = nullptr;
    engine::GameObject* staminaBar = nullptr;
    engine::GameObject* gameOverPanel = nullptr;
    engine::GameObject* exitDialog = nullptr;
    engine::GameObject* surityDialog = nullptr;
    engine::GameObject* pauseDialog = nullptr;
    engine::GameObject* rewardPanel = nullptr;
    engine::GameObject* rateUsPanel = nullptr;
    engine::GameObject* completeText = nullptr;
    engine::GameObject* faildText = nullptr;
    engine::GameObject* rewardBtn = nullptr;
    engine::GameObject* levelParent = nullptr;
    std::vector<engine::GameObject*> levels;
    std::vector<engine::GameObject*> starts;
    std::vector<engine::GameObject*> hud;  // TPS_UI_array

    engine::Text* enemyCount = nullptr;
    engine::Text* score = nullptr;
    engine::Text* headShoot = nullptr;
    engine::Text* enemyCountGP = nullptr;
    engine::Text* scoreComplete = nullptr;

    engine::AudioSource* gpSource = nullptr;
    engine::AudioSource* miscSource = nullptr;
    engine::AudioSource* thunderSource = nullptr;

    /// The start point of level `n` (1-based).
    engine::Vector3 start_position(int n) const;
};

/// Builds the rig in one creation batch, so every field is filled before the controller is created.
LevelRig build_level_rig(LevelFlowWorld& w, const RigOptions& options = {});

/// Where walkers wait, far from every trigger.
inline const engine::Vector3 kFarAway{500.0f, 0.0f, 500.0f};
/// A trigger box of `size` metres a side at `position`.
engine::GameObject& trigger_box(LevelFlowWorld& w, const char* name, engine::Vector3 position, float size = 4.0f);
/// A kinematic walker with the given tag, standing far from everything.
engine::GameObject& walker(LevelFlowWorld& w, const char* name, const char* tag);
/// Moves `body` to `position` and lets the physics see it.
void walk_to(LevelFlowWorld& w, engine::GameObject& body, engine::Vector3 position);

}  // namespace levelflow_test
