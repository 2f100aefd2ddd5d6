#include "frontend/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

void SceneLoader::reflect(engine::Registry<SceneLoader>& r) { r.op("LoadScene", &SceneLoader::LoadScene); }

void SceneLoader::LoadScene(const std::string& sceneName) {
    if (auto* scenes = world().system<engine::SceneManager>()) {
        // A name outside the build list is logged by the scene manager; this screen stays.
        scenes->load_scene(sceneName);
    } else {
        engine::log_warning("object \"{}\", SceneLoader: no scene manager, so \"{}\" is not loaded", name(), sceneName);
    }
}
