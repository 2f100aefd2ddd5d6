// Makes the level flow's component classes known to scene data by name, hands the heroine's
// shared health to the player kits, and reads the outside links every screen opens.
#pragma once

namespace engine {
class World;
}

void register_gamestate_types();
/// Reads assets/links.json (the pages outside the game: store, developer, privacy policy) into the
/// world's asset catalogue, when it has one.
void install_gamestate(engine::World& world);
