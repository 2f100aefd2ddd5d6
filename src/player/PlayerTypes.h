// The third-person player's game pieces: camera, camera triggers, lock-on, HUD, mobile
// controls and footsteps. register_player_types() makes their classes known to scene data;
// install_player() adds their asset kinds ("TPCameraListData", "AudioSurface") to a world's
// catalogue.
#pragma once

namespace engine {
class AssetCatalog;
class World;
}  // namespace engine

void register_player_types();
void register_player_assets(engine::AssetCatalog& catalog);
void install_player(engine::World& world);
