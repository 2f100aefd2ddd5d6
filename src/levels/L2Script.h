// Level 2's script: the level's own objects hang on it in scene data; it does nothing itself.
#pragma once

#include "platform/core/Behaviour.h"

class L2Script : public engine::Behaviour {
public:
    static void reflect(engine::Registry<L2Script>&) {}
};
