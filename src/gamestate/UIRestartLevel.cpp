/*
 * Asks the world's SceneManager for the active scene's index and loads that index again; without a
 * SceneManager it logs a warning with the object's name and stays put.
 */
#include "gamestate/UIRestartLevel.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

void UIRestartLevel::RestartLevel() {
    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) {
        engine::log_warning("object \"{}\", UIRestartLevel: the world has no SceneManager to reload with", name());
        return;
    }
    scenes->load_scene(scenes->active_scene_index());
}

void UIRestartLevel::reflect(engine::Registry<UIRestartLevel>& r) {
    r.op("RestartLevel", &UIRestartLevel::RestartLevel);
}
