/*
 * The delay is fixed when the routine starts, while SceneName is read only after the wait, just
 * before the load.
 */
#include "frontend/splashscreen.h"

#include "frontend/SceneLoader.h"

void splashscreen::reflect(engine::Registry<splashscreen>& r) {
    r.field("SceneName", &splashscreen::SceneName).field("timeForSplash", &splashscreen::timeForSplash);
}

void splashscreen::on_start() { start_routine("Splash", Splash(timeForSplash)); }

engine::Routine splashscreen::Splash(float seconds) {
    co_await engine::wait_seconds(seconds);
    LoadSceneFrom(*this, SceneName);
}
