/*
 * Keeps the ordered list of scenes a build can show and switches the world from one to another.
 * The list comes from build.json or from scenes added as text, and a scene's position in it is its
 * build index. Requests by name or index either wait for the end of the frame or run at once, and
 * both end in switch_to, which checks the new scene before it touches the old one. Refused loads
 * pass through fail, while build list errors go back only through the caller's error string.
 */
#include "platform/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetCatalog.h"
#include "platform/core/Log.h"
#include "platform/core/SceneJson.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace engine {

using json = nlohmann::ordered_json;  // keeps the file's order, so errors come in the order they are written

SceneManager::SceneManager(World& world, std::filesystem::path assets_root)
    : world_(world), root_(std::move(assets_root)) {}

// --- the build list ----------------------------------------------------------------------

bool SceneManager::load_build_list(std::string& error) {
    const std::filesystem::path file = root_ / "build.json";
    std::string text;
    if (!read_text_file(file, text, error)) return false;
    return load_build_list_text(text, file.string(), error);
}

// Entries gather in a local list that replaces scenes_ only once the whole document has passed, so
// a bad build list leaves the previous one in force.
bool SceneManager::load_build_list_text(std::string_view json_text, const std::string& source, std::string& error) {
    json doc;
    if (!parse_json(json_text, source, doc, error)) return false;
    // An empty place is left out of the message; otherwise it reads like "build.json, scenes[2]: a
    // scene needs a name".
    auto bad = [&](const std::string& where, const std::string& what) {
        error = source + (where.empty() ? "" : ", " + where) + ": " + what;
        return false;
    };
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return bad("", "expected {\"scenes\": [...]} listing the scenes in build order");
    for (const auto& [key, v] : doc.items())
        if (key != "scenes")
            return bad("", "unknown key \"" + clip_for_message(key) + "\" (a build list has only \"scenes\")");
    std::vector<SceneEntry> list;
    const json& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const json& s = scenes[i];
        const std::string where = "scenes[" + std::to_string(i) + "]";
        SceneEntry e;
        if (s.is_string()) {
            e.name = s.get<std::string>();
        } else if (s.is_object() && s.contains("name") && s["name"].is_string()) {
            e.name = s["name"].get<std::string>();
            for (const auto& [key, v] : s.items()) {
                if (key == "name") continue;
                if (key != "file" || !v.is_string())
                    return bad(where, "a scene entry takes \"name\" and \"file\" (strings)");
                e.file = v.get<std::string>();
            }
        } else {
            return bad(where, "expected a scene name or {\"name\", \"file\"}, got " + scene::describe_json(s));
        }
        if (e.name.empty()) return bad(where, "a scene needs a name");
        // A missing or empty "file" falls back to the name: "GamePlay" becomes
        // scenes/GamePlay.json, which switch_to resolves against root_.
        if (e.file.empty()) e.file = std::filesystem::path("scenes") / (e.name + ".json");
        // Names must be unique because build_index stops at the first match, so a second entry
        // could not be reached by name.
        for (const SceneEntry& other : list)
            if (other.name == e.name) return bad(where, "scene \"" + e.name + "\" is listed twice");
        list.push_back(std::move(e));
    }
    scenes_ = std::move(list);
    return true;
}

// A known name is replaced in place, which keeps its build index and those of the scenes after it;
// a new name goes to the end.
void SceneManager::add_scene(std::string name, std::string json_text) {
    for (SceneEntry& e : scenes_)
        if (e.name == name) {
            e.file.clear();
            e.text = std::move(json_text);
            return;
        }
    scenes_.push_back(SceneEntry{std::move(name), {}, std::move(json_text)});
}

int SceneManager::build_index(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// --- loading -----------------------------------------------------------------------------

bool SceneManager::fail(std::string message) {
    // The message is logged first because the next line moves it away. The constant false lets
    // callers write "return fail(...)".
    log_error("{}", message);
    last_error_ = std::move(message);
    ++failed_loads_;
    return false;
}

bool SceneManager::load_scene(std::string_view name) {
    int index = build_index(name);
    if (index < 0) return fail("scene \"" + std::string(name) + "\" is not in the build list");
    return load_scene(index);
}

// True means only that the request was accepted. If the scene's data turns out bad at the end of
// the frame, that shows in the log, last_error_ and failed_loads_.
bool SceneManager::load_scene(int index) {
    if (index < 0 || index >= static_cast<int>(scenes_.size()))
        return fail("there is no scene with build index " + std::to_string(index) + " (the build has " +
                    std::to_string(scenes_.size()) + ")");
    // The last request of a frame wins: load_scene(1) followed by load_scene(2) queues one
    // callback, which switches straight to 2.
    pending_ = index;
    if (!queued_) {
        queued_ = true;
        world_.at_end_of_frame([this](World&) {
            // Both fields are reset before the switch, so a load_scene call made while it runs
            // queues a callback of its own and its index is not overwritten afterwards.
            queued_ = false;
            const int target = pending_;
            pending_ = -1;
            switch_to(target);
        });
    }
    return true;
}

// The switch happens inside this call, so the old scene's objects are unloaded before it returns,
// and the result tells whether the new scene was built.
bool SceneManager::load_scene_now(std::string_view name) {
    int index = build_index(name);
    if (index < 0) return fail("scene \"" + std::string(name) + "\" is not in the build list");
    return switch_to(index);
}

bool SceneManager::load_scene_now(int index) {
    if (index < 0 || index >= static_cast<int>(scenes_.size()))
        return fail("there is no scene with build index " + std::to_string(index) + " (the build has " +
                    std::to_string(scenes_.size()) + ")");
    return switch_to(index);
}

bool SceneManager::switch_to(int index) {
    const SceneEntry& entry = scenes_[static_cast<size_t>(index)];
    std::string error;
    // Read and check the whole new scene before the old one goes: bad data keeps it running.
    auto plan = entry.text.empty()
                    ? prepare_scene_file(root_ / entry.file, world_.system<AssetCatalog>(), error)
                    : prepare_scene_text(entry.text, "scene " + entry.name, world_.system<AssetCatalog>(), error);
    if (!plan) return fail("scene \"" + entry.name + "\" was not loaded: " + error);
    const std::string name = entry.name;  // the entry may move while the scene's moments run
    // The order matters: the old objects go first, the world then learns the new name and index,
    // and only after that are the new objects built and the load announced.
    world_.unload_scene_objects();
    world_.begin_scene(name, index);
    build_scene(world_, *plan);
    world_.notify_scene_loaded();
    log_info("scene \"{}\" loaded (build index {})", name, index);
    return true;
}

const std::string& SceneManager::active_scene_name() const { return world_.scene_name(); }

int SceneManager::active_scene_index() const { return world_.scene_build_index(); }

}  // namespace engine
