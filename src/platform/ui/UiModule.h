// Registration of the UI module: component types for scene data, and its systems.
#pragma once

namespace engine {

class World;
class AssetCatalog;
class EventSystem;

/// Makes Canvas, RectTransform, Text, Image, Slider and Button known to scene data by name.
void register_ui_types();
/// The "Sprite" asset kind, and a sprite for every PNG file under the catalogue's assets/ui/.
void register_ui_assets(AssetCatalog& catalog);
/// Adds the event system and the immediate-mode pass; registers the UI asset kinds in the
/// world's asset catalogue when it has one.
EventSystem& install_ui(World& world);

}  // namespace engine
