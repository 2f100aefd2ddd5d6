// A button's way to another screen: loads the scene named by the button's argument
// ("Level Selection" from the mode selection, "CharacterSelection" from the level cards).
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class SceneLoader : public engine::Behaviour {
public:
    void LoadScene(const std::string& sceneName);

    static void reflect(engine::Registry<SceneLoader>& r);
};
