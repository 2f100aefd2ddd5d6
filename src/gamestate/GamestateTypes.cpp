/*
 * Registers the level flow's component classes and, as a separate step, loads the outside links
 * into a given world. Registration needs no world; the install step does, because the links are
 * read through that world's asset catalogue.
 */
#include "gamestate/GamestateTypes.h"

#include "gamestate/GameConstants.h"
#include "gamestate/HealthBarScript.h"
#include "gamestate/HealthRegenScript.h"
#include "gamestate/LevelManager.h"
#include "gamestate/OutsideLinks.h"
#include "gamestate/RespawnTrigger.h"
#include "gamestate/RewardedVideoManager.h"
#include "gamestate/SavePointTrigger.h"
#include "gamestate/ScreenFadeScript.h"
#include "gamestate/SoundManager.h"
#include "gamestate/TimeOut.h"
#include "gamestate/Timer.h"
#include "gamestate/UIRestartLevel.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/World.h"

// A new component class of the level flow needs its line here before scene data can name it.
void register_gamestate_types() {
    engine::component_type<GameConstants>();
    engine::component_type<LevelManager>();
    engine::component_type<SoundManager>();
    engine::component_type<SavePointTrigger>();
    engine::component_type<RespawnTrigger>();
    engine::component_type<ScreenFadeScript>();
    engine::component_type<TimeOut>();
    engine::component_type<Timer>();
    engine::component_type<UIRestartLevel>();
    engine::component_type<HealthBarScript>();
    engine::component_type<HealthRegenScript>();
    engine::component_type<RewardedVideoManager>();
}

void install_gamestate(engine::World& world) {
    // Without a catalogue this does nothing and reports nothing.
    if (auto* catalog = world.system<engine::AssetCatalog>()) OutsideLinks::load(*catalog);
}
