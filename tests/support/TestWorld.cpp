/*
 * Builds a world for one test and fills it on demand. The system accessors look in the world first
 * and add a system only when it is absent, so repeated calls share one instance. Loading scenes
 * and asking for the scene manager bring in the catalogue first; pausing and focusing bring in the
 * application, and with it the temporary data folder.
 */
#include "support/TestWorld.h"

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/Modules.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PrefsSystem.h"

namespace engine::testing {
namespace {

std::filesystem::path game_assets() {
    // A variable that is set but empty counts as unset, so the compiled-in folder is used.
    if (const char* env = std::getenv("GS_ASSETS_DIR"); env && *env) return env;
    return GS_SOURCE_ASSETS_DIR;
}

}  // namespace

TestWorld::TestWorld(uint64_t seed) {
    // Runs before the world is made, so the new world starts without statics left by an earlier
    // test.
    reset_process_statics();
    world_ = std::make_unique<World>(WorldSettings{seed});
}

TestWorld::~TestWorld() = default;

SceneLoadResult TestWorld::load(std::string_view json, std::string source) {
    // Called only for its effect: the catalogue must be in the world before the scene text is
    // read.
    assets();
    return load_scene_text(*world_, json, std::move(source));
}

SceneLoadResult TestWorld::load_file(const std::filesystem::path& file) {
    assets();
    return load_scene_file(*world_, file);
}

bool TestWorld::load_assets(std::string_view json) {
    std::string error;
    if (assets().load_text(json, "fixture catalogue", error)) return true;
    log_error("{}", error);
    return false;
}

void TestWorld::add_prefab(std::string name, std::string json) {
    assets().add_prefab_text(std::move(name), std::move(json));
}

AssetCatalog& TestWorld::assets() {
    if (auto* c = world_->system<AssetCatalog>()) return *c;
    AssetCatalog& c = world_->add_system<AssetCatalog>(game_assets());
    // Runs only for a catalogue made here; one the test added itself is returned as it stands.
    register_base_asset_kinds(c);
    return c;
}

SceneManager& TestWorld::scenes() {
    if (auto* s = world_->system<SceneManager>()) return *s;
    assets();
    return world_->add_system<SceneManager>(*world_, game_assets());
}

Application& TestWorld::app() {
    if (auto* a = world_->system<Application>()) return *a;
    return world_->add_system<Application>(*world_, AppSettings{true, data_dir().string()});
}

PrefStore& TestWorld::prefs() {
    if (auto* s = world_->system<PrefsSystem>()) return s->store();
    return world_->add_system<PrefsSystem>(PrefStore::in_memory()).store();
}

void TestWorld::pause(bool paused) { app().set_paused(paused); }

void TestWorld::focus(bool focused) { app().set_focused(focused); }

const std::filesystem::path& TestWorld::data_dir() {
    // Made once and never replaced, so the returned reference holds for the test world's lifetime.
    if (!temp_dir_) temp_dir_.emplace();
    return temp_dir_->path();
}

}  // namespace engine::testing
