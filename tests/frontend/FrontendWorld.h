// A headless world for the front-end screens: the services' SDKs in their instant test
// form, the UI and the front end's classes registered, the outside links of the game's own
// links file in the catalogue, and a build list the test fills with its scenes.
#pragma once

#include <string>

#include "frontend/FrontendTypes.h"
#include "gamestate/GamestateTypes.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/UiModule.h"
#include "services/ServicesTypes.h"
#include "services/ServicesWorld.h"

namespace frontend_test {

class FrontendWorld : public services_test::ServicesWorld {
public:
    explicit FrontendWorld(Adjust adjust = nullptr) : ServicesWorld(std::move(adjust)) {
        engine::register_ui_types();
        engine::register_audio_types();
        register_services_types();
        register_frontend_types();
        w.prefs();
        w.assets();  // before the UI, which names the game's pictures in it as sprites
        engine::install_ui(w.world());
        engine::install_audio(w.world());
        w.scenes();
        w.app();
        install_gamestate(w.world());
    }

    /// Adds a scene to the end of the build list.
    void add_scene(const std::string& name, const std::string& json) { w.scenes().add_scene(name, json); }
    /// A scene with nothing in it, for the screens a test only loads.
    void add_empty_scene(const std::string& name) { add_scene(name, R"({"objects": []})"); }
    engine::GameObject* find(std::string_view name) { return w->find(name); }
    const std::string& scene() { return w.scenes().active_scene_name(); }
};

}  // namespace frontend_test
