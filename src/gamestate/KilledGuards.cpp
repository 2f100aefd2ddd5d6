/*
 * Walks the numbered life slots and moves each 1 to 2, leaving other values alone, so a second
 * sweep changes nothing. The number of slots comes from the scene's GameConstants, which is why
 * the sweep needs that component.
 */
#include "gamestate/KilledGuards.h"

#include <string>

#include "gamestate/GameConstants.h"
#include "gamestate/PlayerPrefs.h"
#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"

namespace {
constexpr int32_t kKilledSinceSave = 1;
constexpr int32_t kKilledAndSaved = 2;
}  // namespace

void SaveKilledGuards(PlayerPrefs& prefs, const engine::World& world, std::string_view owner) {
    GameConstants* constants = GameConstants::instance(world);
    if (!constants) {
        engine::log_warning("object \"{}\": no GameConstants in the scene, so the killed guards are not saved", owner);
        return;
    }
    for (int32_t i = 0; i < constants->MaxEnemies; ++i) {
        const std::string slot = StoredKeys::enemy(i);
        if (prefs.GetInt(slot) == kKilledSinceSave) prefs.SetInt(slot, kKilledAndSaved);
    }
}
