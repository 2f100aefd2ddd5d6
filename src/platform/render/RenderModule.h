// Registration of the render module: component types for scene data, the
// screen and the render system.
#pragma once

namespace engine {

class World;
class AssetCatalog;
class RenderSystem;

/// Makes Camera, the renderers, Light, ParticleSystem and InterpolatedMotion known to scene data by name.
void register_render_types();
/// The "Material" asset kind: {"color": "#808080", "main_texture": "stone_diffuse",
/// "colors": [{"name": "_TintColor", "value": "#ffffff80"}]}.
void register_render_assets(AssetCatalog& catalog);
/// Adds the Screen (the given size; 1280x720 by default) and the render system; registers the
/// render asset kinds in the world's asset catalogue when it has one.
RenderSystem& install_render(World& world, int screen_width = 1280, int screen_height = 720);

}  // namespace engine
