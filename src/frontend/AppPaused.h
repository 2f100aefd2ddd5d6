// Shows "Game paused" while the application is in the background or has lost the focus,
// and marks the first start of the game in the preference store ("FirstTime").
#pragma once

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"

class AppPaused : public engine::Behaviour {
public:
    /// True while the application is paused or has lost the focus.
    bool isPaused = false;

    void on_create() override;
    void on_start() override;
    void on_app_focus(bool focused) override;
    void on_app_pause(bool paused) override;
    void on_gui() override;

    static void reflect(engine::Registry<AppPaused>& r);

private:
    PlayerPrefs prefs_;
};
