// The scenes of the build and the switch between them.
//
// assets/build.json lists the scenes in build order; each is assets/scenes/<name>.json
// unless its entry names a file:
//
//     {"scenes": ["Consent", "Mainmenue", {"name": "GamePlay", "file": "scenes/GamePlay.json"}]}
//
// A load asked for during a frame happens at its end: the new scene is read and
// checked first; if it is bad, the error is logged and the current scene goes on.
// Otherwise the old scene's objects are destroyed (with their moments), the level
// clock restarts, the new scene's objects are created, and objects kept across
// scenes stay as they are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"

namespace engine {

class World;

struct SceneEntry {
    std::string name;
    std::filesystem::path file;  // under the assets folder; empty when `text` holds the scene
    std::string text;            // a scene given as text (tests)
};

class SceneManager : public System {
public:
    /// `assets_root` is the folder that holds build.json and scenes/.
    SceneManager(World& world, std::filesystem::path assets_root);

    // --- the build list --------------------------------------------------------------------
    /// Reads <assets_root>/build.json; false with `error` on bad data (the list is then unchanged).
    bool load_build_list(std::string& error);
    bool load_build_list_text(std::string_view json_text, const std::string& source, std::string& error);
    /// Adds a scene given as text at the end of the build list (or replaces one of that name).
    void add_scene(std::string name, std::string json_text);
    const std::vector<SceneEntry>& build_list() const { return scenes_; }
    /// The build index of a scene, or -1.
    int build_index(std::string_view name) const;

    // --- loading -----------------------------------------------------------------------------
    /// Asks for a switch at the end of this frame (the last request of a frame wins).
    /// False, with an error in the log, when the scene is not in the build list.
    bool load_scene(std::string_view name);
    bool load_scene(int build_index);
    /// Switches now (start-up, tests). False with last_error() on an unknown scene or bad data.
    bool load_scene_now(std::string_view name);
    bool load_scene_now(int build_index);

    const std::string& active_scene_name() const;
    int active_scene_index() const;
    /// The message of the last failed load ("" when none failed yet).
    const std::string& last_error() const { return last_error_; }
    /// How many loads have failed: the headless runner stops with an error when this grows.
    int failed_loads() const { return failed_loads_; }

private:
    bool switch_to(int index);
    bool fail(std::string message);

    World& world_;
    std::filesystem::path root_;
    std::vector<SceneEntry> scenes_;
    int pending_ = -1;
    bool queued_ = false;
    std::string last_error_;
    int failed_loads_ = 0;
};

}  // namespace engine
