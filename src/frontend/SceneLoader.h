// A button's way to another screen: loads the scene named by the button's argument
// ("Level Selection" from the mode selection, "CharacterSelection" from the level cards).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

/// Asks for the scene `sceneName` at the end of this frame (a name outside the build list is logged by the
/// scene manager and the screen stays); without a scene manager, one log line naming `owner`.
void LoadSceneFrom(const engine::Component& owner, std::string_view sceneName);

class SceneLoader : public engine::Behaviour {
public:
    void LoadScene(const std::string& sceneName);

    static void reflect(engine::Registry<SceneLoader>& r);
};
