#include "frontend/LevelSelection.h"

#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

void LevelSelection::reflect(engine::Registry<LevelSelection>& r) {
    r.field("LockImages", &LevelSelection::LockImages)
        .field("CurrentMarks", &LevelSelection::CurrentMarks)
        .field("NextScene", &LevelSelection::NextScene)
        .field("BackScene", &LevelSelection::BackScene)
        .op("Continue", &LevelSelection::Continue)
        .op("Back", &LevelSelection::Back);
}

void LevelSelection::on_create() { prefs_ = PlayerPrefs(world(), "LevelSelection"); }

void LevelSelection::on_start() {
    const int32_t reached = prefs_.GetInt(StoredKeys::levelNo, StoredKeys::levelNoDefault);
    for (size_t i = 0; i < LockImages.size(); ++i)
        if (LockImages[i]) LockImages[i]->set_active(static_cast<int32_t>(i) + 1 > reached);
    for (size_t i = 0; i < CurrentMarks.size(); ++i)
        if (CurrentMarks[i]) CurrentMarks[i]->set_active(static_cast<int32_t>(i) + 1 == reached);
}

void LevelSelection::Continue() { LoadScene(NextScene); }
void LevelSelection::Back() { LoadScene(BackScene); }

void LevelSelection::LoadScene(const std::string& scene) {
    if (auto* scenes = world().system<engine::SceneManager>()) {
        scenes->load_scene(scene);
    } else {
        engine::log_warning("object \"{}\", LevelSelection: no scene manager, so \"{}\" is not loaded", name(), scene);
    }
}
