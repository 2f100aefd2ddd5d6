// The state every component of the gameplay scene shares: the heroine's health,
// which player is in control, cut-scene, pause and game-over flags, where a
// revived heroine comes back, and the one-frame signals between the firearm and
// the set pieces. The statics live for the whole application run (a scene load
// keeps them); the level controller puts the level-run ones back at every level
// start. One GameConstants component also sits in the gameplay scene with its
// two scene settings.
//
// The player kits hand the heroine's health to each other through PlayerHealth;
// being engine code they never include this header, and reach it through the
// pointer register_gamestate_types() gives them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/math/Vector3.h"

namespace engine {
class FPSWeapon;
class World;
}  // namespace engine

class GameConstants : public engine::Component {
public:
    // Scene data.
    /// The first-person gun; armed at each level start when the stored "Gun" is 1.
    engine::Ref<engine::FPSWeapon> GunWB;
    /// Number of stealth-guard life slots "enemy0" .. "enemy<MaxEnemies-1>" every sweep covers.
    int32_t MaxEnemies = 55;

    // Process-wide state, in the game's declaration order.
    inline static bool isAnimationPlaying = false;
    /// 0 to 100, shared by both player controllers; game over below 1.
    inline static float PlayerHealth = 100.0f;
    inline static bool isFps = false;
    inline static std::string unlockedLevels = "levelNo";
    inline static std::string GunStr = "Gun";
    /// The gun was picked up during this level run and is not stored yet.
    inline static bool hasGun = false;
    inline static bool GameOver = false;
    inline static bool isGamePaused = false;
    inline static bool isCamLocked = false;
    inline static bool DestroySlate = false;
    inline static bool hittingNinja = false;
    /// Where a revived heroine is put back; the zero vector revives her where she fell.
    inline static engine::Vector3 Spawnpos = engine::Vector3::zero();
    inline static std::string rateUs = "rateus";
    /// Level completions since the rate-us panel was last shown; never stored.
    inline static int32_t rateCount = 0;
    inline static bool HeadShoot = false;
    inline static engine::Ref<GameConstants> _instance;
    /// The player object now in control: the third-person heroine or the first-person player.
    inline static engine::Ref<engine::GameObject> currentPlayer;

    /// The scene's GameConstants component: the cached one while it lives, else the first
    /// one found on an active object of `world` (cached from then on); nullptr when none.
    static GameConstants* instance(const engine::World& world);

    /// Puts every static back to its initial value (a new run, a new test world).
    static void ResetStatics();
    /// The reset joins the process-wide list in every program that includes this header, so a test
    /// that only reads the statics has them reset too (a registration in GameConstants.cpp would be
    /// left out of a program that calls nothing defined there).
    inline static const bool statics_registered_ =
        engine::register_statics_reset("GameConstants", &GameConstants::ResetStatics);

    static void reflect(engine::Registry<GameConstants>& r);
};
