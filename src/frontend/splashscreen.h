// The splash screen: waits `timeForSplash` seconds of game time, then loads the scene
// named `SceneName`.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class splashscreen : public engine::Behaviour {
public:
    std::string SceneName = "MainMenu";
    float timeForSplash = 2.0f;

    void on_start() override;

    static void reflect(engine::Registry<splashscreen>& r);

private:
    engine::Routine Splash(float seconds);
};
