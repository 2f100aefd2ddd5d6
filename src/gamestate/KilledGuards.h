// The guards killed in a level run become dead for good: every stored "enemy" slot holding 1 (killed
// since the last save) is turned into 2 (killed and saved), over slots 0 to GameConstants.MaxEnemies - 1.
// The save point and the arrest do this when they store a new level.
#pragma once

#include <string_view>

namespace engine {
class World;
}
class PlayerPrefs;

/// Sweeps the slots of `world`'s GameConstants; without one, says so naming `owner` and keeps them.
void SaveKilledGuards(PlayerPrefs& prefs, const engine::World& world, std::string_view owner);
