/*
 * Keeps one flag in step with the application's focus and pause callbacks and draws a notice while
 * it is set; at start it also makes sure the stored FirstTime value is 1.
 */
#include "frontend/AppPaused.h"

#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/math/Rect.h"
#include "platform/ui/Gui.h"

namespace {
// Screen pixels from the top-left corner, as immediate-mode layouts are written.
constexpr engine::Rect kNoticeRect{100.0f, 100.0f, 50.0f, 30.0f};
}  // namespace

void AppPaused::reflect(engine::Registry<AppPaused>& r) { r.field("isPaused", &AppPaused::isPaused); }

void AppPaused::on_create() { prefs_ = PlayerPrefs(world(), "AppPaused"); }

void AppPaused::on_start() {
    if (prefs_.GetInt(StoredKeys::FirstTime) != 1) prefs_.SetInt(StoredKeys::FirstTime, 1);
}

// Shares its flag with on_app_pause, so whichever callback arrives last decides.
void AppPaused::on_app_focus(bool focused) { isPaused = !focused; }

void AppPaused::on_app_pause(bool paused) {
    isPaused = paused;
    engine::log_info("Paused{}", paused ? "True" : "False");
}

void AppPaused::on_gui() {
    if (isPaused) engine::gui::label(kNoticeRect, "Game paused");
}
