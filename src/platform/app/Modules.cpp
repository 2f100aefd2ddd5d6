/*
 * Holds the table that decides which engine types are registered and which systems a new world
 * gets. A caller goes through the table twice: once to register types, before a world exists, and
 * once to install systems into the world. Either function may be null, as in "core" and "assets",
 * so it must be tested before the call.
 */
#include "platform/app/Modules.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/figure/FigureModule.h"
#include "platform/kits/virtual_input/VirtualInputModule.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiModule.h"

namespace engine {

// A new engine-wide asset kind has to be added here to be known before the catalogue files are
// read.
void register_base_asset_kinds(AssetCatalog& catalog) {
    register_audio_assets(catalog);
    register_render_assets(catalog);
    catalog.register_kind<Sprite>("Sprite");
    register_animation_assets(catalog);
    register_figure_assets(catalog);
}

// The table is built on the first call and shared afterwards, so the reference stays good. The
// order matters: "assets" comes ahead of the modules that may register a kind again to refine it.
const std::vector<GameModule>& engine_modules() {
    // Start-up order. A module joins with one line: {"physics", register_physics_types, install_physics}.
    static const std::vector<GameModule> modules = {
        {"core", register_core_types, nullptr},
        {"assets", nullptr,
         [](World& world) {
             // A world without a catalogue is allowed and simply gets no kinds.
             if (auto* catalog = world.system<AssetCatalog>()) register_base_asset_kinds(*catalog);
         }},
        // A back end installed earlier (the desktop's) keeps its own input, screen, UI and sound.
        {"input", register_input_types,
         [](World& world) {
             if (!world.system<Input>()) install_input(world);
         }},
        {"render", register_render_types,
         [](World& world) {
             if (!world.system<RenderSystem>()) install_render(world);
         }},
        {"ui", register_ui_types,
         [](World& world) {
             if (!world.system<EventSystem>()) install_ui(world);
         }},
        {"virtual_input", register_virtual_input_types, nullptr},
        {"audio", register_audio_types,
         [](World& world) {
             if (!world.system<AudioSystem>()) install_audio(world);
         }},
        {"animation", register_animation_types, [](World& world) { install_animation(world); }},
        {"figure", register_figure_types, nullptr},
        {"physics", register_physics_types, [](World& world) { install_physics(world); }},
        {"navigation", register_nav_types,
         [](World& world) {
             // The built navigation meshes are cached beside the player's other data.
             Application* app = application(world);
             // Relies on the application being installed before the modules. A data folder of /d
             // gives /d/navmesh; with no application or no data folder the path passed is empty.
             install_navigation(
                 world, app && !app->data_dir().empty() ? app->data_dir() / "navmesh" : std::filesystem::path());
         }},
    };
    return modules;
}

}  // namespace engine
