// A button handler that reloads the scene now loaded.
#pragma once

#include "platform/core/Behaviour.h"

class UIRestartLevel : public engine::Behaviour {
public:
    /// Reloads the current scene by its build index.
    void RestartLevel();

    static void reflect(engine::Registry<UIRestartLevel>& r);
};
