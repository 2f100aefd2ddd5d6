// The modules the application brings up, as one explicit list: a module is listed by
// a line in Modules.cpp, never by a static initialiser (static libraries drop those).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AssetCatalog;
class World;

struct GameModule {
    std::string name;
    /// Makes the module's component classes and enums known to scene data by name.
    std::function<void()> register_types;
    /// Adds the module's systems (and asset kinds) to a new world.
    std::function<void(World&)> install;
    /// Installed before the engine's own modules, so that its systems (a window's sound and
    /// input back ends) take their place instead of the headless ones.
    bool back_end = false;
};

/// The engine's modules in start-up order. The game's own subsystems are listed by the
/// executable (src/main) and passed to the runner, since the engine never names game code.
const std::vector<GameModule>& engine_modules();

/// The base asset kinds: AudioClip (length), Material (color, main_texture, colors), Sprite, and
/// the engine's data kinds AnimatorController, AnimationClip and Figure.
/// A module that refines one registers it again in its own install step.
void register_base_asset_kinds(AssetCatalog& catalog);

}  // namespace engine
