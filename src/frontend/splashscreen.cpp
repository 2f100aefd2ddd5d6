#include "frontend/splashscreen.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

void splashscreen::reflect(engine::Registry<splashscreen>& r) {
    r.field("SceneName", &splashscreen::SceneName).field("timeForSplash", &splashscreen::timeForSplash);
}

void splashscreen::on_start() { start_routine("Splash", Splash(timeForSplash)); }

engine::Routine splashscreen::Splash(float seconds) {
    co_await engine::wait_seconds(seconds);
    if (auto* scenes = world().system<engine::SceneManager>()) {
        // An unknown name is logged by the scene manager and the splash stays on screen.
        scenes->load_scene(SceneName);
    } else {
        engine::log_warning("object \"{}\", splashscreen: no scene manager, so \"{}\" is not loaded", name(),
                            SceneName);
    }
}
