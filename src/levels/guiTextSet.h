// Fills the UI text on its own object with the keyboard help before the first frame.
#pragma once

#include "platform/core/Behaviour.h"

class guiTextSet : public engine::Behaviour {
public:
    void on_start() override;

    static void reflect(engine::Registry<guiTextSet>& r);
};
