/*
 * Passes a scene name on to the world's scene manager. LoadScene is the entry for buttons, while
 * LoadSceneFrom is a free function, so other components can change the scene without having a
 * SceneLoader on their object.
 */
#include "frontend/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

void SceneLoader::reflect(engine::Registry<SceneLoader>& r) { r.op("LoadScene", &SceneLoader::LoadScene); }

void LoadSceneFrom(const engine::Component& owner, std::string_view sceneName) {
    // The owner supplies the world to search and, if no manager is found, the names for the log
    // line.
    if (auto* scenes = owner.world().system<engine::SceneManager>()) {
        scenes->load_scene(sceneName);
    } else {
        engine::log_warning("object \"{}\", {}: no scene manager, so \"{}\" is not loaded", owner.name(),
                            owner.type().name, sceneName);
    }
}

void SceneLoader::LoadScene(const std::string& sceneName) { LoadSceneFrom(*this, sceneName); }
