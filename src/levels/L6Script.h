// The opening of level 6: the heroine hangs from a rope until the player has
// swung her free. The scene keeps it disabled; the level controller enables it
// when level 6 starts, and from then on it, not the controller, brings the
// playable heroine in.
#pragma once

#include "platform/core/Behaviour.h"

class L6Script : public engine::Behaviour {
public:
    static void reflect(engine::Registry<L6Script>& r);
};
