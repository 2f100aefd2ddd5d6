// Registration of the figure kit: HumanoidFigure for scene data, and the "Figure" asset kind.
#pragma once

namespace engine {

class AssetCatalog;
class World;

void register_figure_types();
/// The "Figure" kind: a catalogue entry is the figure's JSON, or {"file": "figures/humanoid.json"}
/// relative to the catalogue's assets folder.
void register_figure_assets(AssetCatalog& catalog);
/// Registers the asset kind in the world's catalogue (when it has one).
void install_figures(World& world);

}  // namespace engine
