/*
 * Brings one run of the game up to its loaded first scene, then answers whether the run is over
 * and how it ended. start() builds the world in a fixed order: application, store, catalogue and
 * scene manager, then the modules, then the data files, and last the first scene. The raw pointers
 * kept in the session refer to systems added to its world, so they are good only while that world
 * lives. A runner steps the frames itself, asks finished() after each, and ends with end_run() and
 * then shutdown().
 */
#include "platform/app/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/RunRecorder.h"
#include "platform/app/RunRecording.h"
#include "platform/app/StateDigest.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsSystem.h"

namespace engine {
namespace {
constexpr const char* prefs_file_name = "prefs.sqlite3";
constexpr const char* catalog_file_name = "catalog.json";
constexpr const char* catalog_folder_name = "catalog";
}  // namespace

std::filesystem::path assets_folder(const std::string& override_dir) {
    if (!override_dir.empty()) return override_dir;
    // A variable that is set but empty counts as unset, so the built-in default folder is used.
    if (const char* env = std::getenv("GS_ASSETS_DIR"); env && *env) return env;
    return GS_DEFAULT_ASSETS_DIR;
}

int list_scenes(const CommandLine& cl) {
    World world;
    // A bare world is enough here: the build list is read without installing a module or reading
    // the catalogue.
    SceneManager scenes(world, assets_folder(cl.assets_dir));
    std::string error;
    if (!scenes.load_build_list(error)) {
        log_error("{}", error);
        return exit_bad_data;
    }
    for (size_t i = 0; i < scenes.build_list().size(); ++i)
        std::printf("%zu %s\n", i, scenes.build_list()[i].name.c_str());
    std::fflush(stdout);
    return exit_ok;
}

bool load_catalogue(AssetCatalog& catalog, const std::filesystem::path& assets, std::string& error) {
    const std::filesystem::path main = assets / catalog_file_name;
    // A missing catalog.json is no error, and neither is a missing catalog folder; a file that
    // exists but does not load stops the reading.
    if (std::filesystem::exists(main) && !catalog.load_file(main, error)) return false;
    // The game's subsystems keep the assets of their own kinds in files of their own, so that
    // reading catalog.json needs the engine's kinds only.
    const std::filesystem::path more = assets / catalog_folder_name;
    if (!std::filesystem::is_directory(more)) return true;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(more))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no set order, so sorting makes the load order the same on every
    // machine. The order is by text: 10.json comes before 2.json.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (!catalog.load_file(file, error)) return false;
    return true;
}

std::unique_ptr<GameSession> GameSession::start(const CommandLine& cl, bool headless,
                                                const std::vector<GameModule>& game_modules, int& exit_status,
                                                const SessionHooks& hooks) {
    // Set first, so that an early return below reports bad data unless it sets another status.
    exit_status = exit_bad_data;
    reset_process_statics();
    for (const auto* list : {&engine_modules(), &game_modules})
        for (const GameModule& m : *list)
            if (m.register_types) m.register_types();

    std::unique_ptr<GameSession> s(new GameSession());
    s->world_ = std::make_unique<World>(WorldSettings{cl.seed});
    World& world = *s->world_;
    const std::filesystem::path assets = assets_folder(cl.assets_dir);
    s->assets_folder_ = assets;

    s->app_ = &world.add_system<Application>(world, AppSettings{headless, cl.data_dir});
    // The store's place comes from the application, which must therefore be added first. Only the
    // chosen store is made: with a make_store hook the file in the data folder is not opened.
    const std::filesystem::path& data = s->app_->data_dir();
    world.add_system<PrefsSystem>(hooks.make_store ? hooks.make_store()
                                  : data.empty()   ? PrefStore::in_memory()
                                                   : PrefStore::open_file(data / prefs_file_name));
    s->assets_ = &world.add_system<AssetCatalog>(assets);
    s->scenes_ = &world.add_system<SceneManager>(world, assets);
    // Modules go in by three passes. Given a plain module A and a back end B, the order is B, the
    // engine's modules, A. The engine's install steps skip a system that is already there, so a
    // back end added later would not replace the headless one.
    for (const GameModule& m : game_modules)
        if (m.back_end && m.install) m.install(world);
    for (const GameModule& m : engine_modules())
        if (m.install) m.install(world);
    for (const GameModule& m : game_modules)
        if (!m.back_end && m.install) m.install(world);

    std::string error;
    // Read after the modules are installed, because their install steps register the asset kinds
    // that the files use.
    if (!load_catalogue(*s->assets_, assets, error)) {
        log_error("{}", error);
        return nullptr;
    }
    if (!s->scenes_->load_build_list(error)) {
        log_error("{}", error);
        return nullptr;
    }
    // Past this check an empty --scene means that build index 0 exists.
    if (cl.scene.empty() && s->scenes_->build_list().empty()) {
        log_error("{}: the build list has no scenes", (assets / "build.json").string());
        return nullptr;
    }
    const int first = cl.scene.empty() ? 0 : s->scenes_->build_index(cl.scene);
    // A name that is not in the build list is kept as given; load_scene_now below decides whether
    // it fails.
    s->first_scene_ = first >= 0 ? s->scenes_->build_list()[static_cast<size_t>(first)].name : cl.scene;
    if (hooks.before_first_scene && !hooks.before_first_scene(*s, exit_status)) return nullptr;
    if (!cl.record.empty()) {
        // Added after every other system, so that it sees each frame's input once it is sampled.
        s->recorder_ = &world.add_system<RunRecorder>(world, cl.record);
        if (!s->recorder_->ok()) {
            log_error("--record: cannot write {}", cl.record);
            exit_status = exit_bad_arguments;
            return nullptr;
        }
        s->recorder_->begin(s->first_scene_, s->scene_data_digest(s->first_scene_), cl.seed);
    }
    s->print_digest_ = cl.digest || !cl.record.empty();
    const bool loaded = cl.scene.empty() ? s->scenes_->load_scene_now(0) : s->scenes_->load_scene_now(cl.scene);
    if (!loaded) return nullptr;  // the scene manager has logged why
    // The baseline for finished() and exit_status(): if the count is 1 here, only a count of 2 or
    // more ends the run.
    s->failed_loads_at_start_ = s->scenes_->failed_loads();
    exit_status = exit_ok;
    return s;
}

// A runner has normally called shutdown() already, so World::shutdown is reached a second time
// from here and must allow for it.
GameSession::~GameSession() { shutdown(); }

bool GameSession::finished() const {
    return world_->quit_requested() || scenes_->failed_loads() > failed_loads_at_start_;
}

int GameSession::exit_status() const {
    return scenes_->failed_loads() > failed_loads_at_start_ ? exit_bad_data : exit_ok;
}

// Hashes the scene's own text when its entry names no file, else the file below the assets folder.
// A scene outside the build list gives an empty string.
std::string GameSession::scene_data_digest(const std::string& scene) const {
    const int index = scenes_->build_index(scene);
    if (index < 0) return {};
    const SceneEntry& entry = scenes_->build_list()[static_cast<size_t>(index)];
    if (entry.file.empty()) return text_digest(entry.text);
    return file_digest((assets_folder_ / entry.file).string());
}

// The digest is taken once, so the printed line and the end of the recording describe the same
// state.
void GameSession::end_run(int64_t frames) {
    if (!print_digest_ && !recorder_) return;
    const StateDigest digest = digest_state(*world_);
    if (print_digest_) log_info("{}", digest.line());
    if (recorder_) recorder_->finish(frames, digest);
}

void GameSession::shutdown() {
    if (world_) world_->shutdown();
}

}  // namespace engine
