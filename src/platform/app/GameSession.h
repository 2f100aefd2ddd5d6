// One run of the game, brought up to its first scene: shared by the headless runner and
// the desktop runner, which differ only in how they drive the frames.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/Modules.h"

namespace engine {

class Application;
class AssetCatalog;
class GameSession;
class PrefStore;
class RunRecorder;
class SceneManager;
class World;

/// Exit statuses of the executable: a run that failed what it set out to do (a replay that no
/// longer gives the recorded run, a bot that could not finish the game) ends with exit_run_failed.
enum ExitStatus { exit_ok = 0, exit_bad_data = 1, exit_bad_arguments = 2, exit_run_failed = 3 };

/// What a runner may change in how a session starts.
struct SessionHooks {
    /// The preference store to use instead of the data folder's (a replay's, seeded from its recording).
    std::function<std::unique_ptr<PrefStore>()> make_store;
    /// After every system is installed and the build list is read, just before the first scene
    /// loads: false stops the start, with the status it sets.
    std::function<bool(GameSession&, int& exit_status)> before_first_scene;
};

/// The assets folder: --assets, else $GS_ASSETS_DIR, else the game's own assets/ folder.
std::filesystem::path assets_folder(const std::string& override_dir);

/// Reads the game's catalogue: assets/catalog.json (the engine's kinds), then every .json file of
/// assets/catalog/ in name order (one per subsystem, with the kinds its module registers). False
/// with `error` naming the file and place on bad data.
bool load_catalogue(AssetCatalog& catalog, const std::filesystem::path& assets, std::string& error);

/// --list-scenes: prints "<build index> <name>" per line to stdout; exit_bad_data (logged) on a bad build
/// list.
int list_scenes(const CommandLine& cl);

class GameSession {
public:
    /// Resets the process statics, registers the types of the engine's and the game's modules,
    /// makes the world and installs the application, preference store, asset catalogue and scene
    /// manager, then the modules' systems; reads the catalogue (load_catalogue) and assets/build.json and loads
    /// the first scene (--scene NAME, else build index 0). With --record the run is recorded from
    /// its first frame. On failure the message is logged and nullptr is answered with
    /// `exit_status` set.
    static std::unique_ptr<GameSession> start(const CommandLine& cl, bool headless,
                                              const std::vector<GameModule>& game_modules, int& exit_status,
                                              const SessionHooks& hooks = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    World& world() { return *world_; }
    Application& app() { return *app_; }
    SceneManager& scenes() { return *scenes_; }
    AssetCatalog& assets() { return *assets_; }

    /// After a frame: the game asked to quit, or a scene failed to load during the run.
    bool finished() const;
    /// exit_ok, or exit_bad_data once a scene has failed to load.
    int exit_status() const;
    /// Tells the systems the application is closing (the store commits). Runs once.
    void shutdown();

    /// The first scene's name and a hash of its data (what a recording names).
    const std::string& first_scene() const { return first_scene_; }
    std::string scene_data_digest(const std::string& scene) const;

    /// The run is over after `frames` frames: prints the final state's digest when the run records,
    /// or --digest asks for it, and closes the recording. Call before shutdown().
    void end_run(int64_t frames);

private:
    GameSession() = default;
    std::unique_ptr<World> world_;
    Application* app_ = nullptr;
    SceneManager* scenes_ = nullptr;
    AssetCatalog* assets_ = nullptr;
    RunRecorder* recorder_ = nullptr;
    bool print_digest_ = false;
    std::string first_scene_;
    std::filesystem::path assets_folder_;
    int failed_loads_at_start_ = 0;
};

}  // namespace engine
