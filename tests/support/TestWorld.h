// A headless world for tests: fixed frame time, process statics reset, and the
// log captured, so a test reads like the behaviour it checks.
//
// The engine's systems come when a test first asks for them, so a test that wants a
// world without (say) a preference store simply never asks:
//     w.prefs()    an in-memory preference store, committed at the end of every frame
//     w.assets()   the asset catalogue (prefabs from the game's assets/ unless given as text)
//     w.scenes()   the scene manager (build list empty until the test adds scenes or loads the game's)
//     w.app()      the headless application, its data folder a fresh temporary folder
// Install what a component looks up in on_create before creating it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "support/TempFolder.h"

namespace engine {
class Application;
class AssetCatalog;
class PrefStore;
class SceneManager;
}  // namespace engine

namespace engine::testing {

class TestWorld {
public:
    static constexpr float default_dt = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 0);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    LogCapture& log() { return log_; }

    GameObject& create(std::string name = "GameObject", Transform* parent = nullptr) {
        return world_->create_object(std::move(name), parent);
    }
    /// A new object with one component of type T; answers the component.
    template <class T, class... Args>
    T& create_with(std::string name, Args&&... args) {
        return create(std::move(name)).add<T>(std::forward<Args>(args)...);
    }

    void step(int frames = 1, float dt = default_dt) { world_->step_frames(frames, dt); }
    void step_seconds(float seconds, float dt = default_dt) { world_->step_seconds(seconds, dt); }

    // --- scene data ----------------------------------------------------------------------
    /// Adds the objects of a scene fixture to the world; on bad data nothing is added and
    /// the result's error says why (component classes must be registered first:
    /// engine::component_type<MyComponent>()).
    SceneLoadResult load(std::string_view json, std::string source = "fixture.json");
    SceneLoadResult load_file(const std::filesystem::path& file);
    /// Adds catalogue entries ({"Material": {"Stone": {...}}}); false with the error logged.
    bool load_assets(std::string_view json);
    /// A prefab given as text, used instead of assets/prefabs/<name>.json.
    void add_prefab(std::string name, std::string json);
    AssetCatalog& assets();
    SceneManager& scenes();

    // --- application -------------------------------------------------------------------------
    Application& app();
    PrefStore& prefs();
    /// The platform pauses / resumes the game, or moves the focus (through app()).
    void pause(bool paused = true);
    void focus(bool focused = true);
    /// The application's data folder: a temporary folder removed with the test world.
    const std::filesystem::path& data_dir();

private:
    LogCapture log_;                      // outlives the world so its closing lines are captured too
    std::optional<TempFolder> temp_dir_;  // made on first use; outlives the world
    std::unique_ptr<World> world_;
};

}  // namespace engine::testing
