// Where the player was last reported, for every guard of the scene (on the "GameController"
// object). `position` equal to `resetPosition` means nobody knows; a guard that sees her, or a
// level script, moves it, and guards with changeWaypoint set run to it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class DoneLastPlayerSighting : public engine::Behaviour {
public:
    engine::Vector3 position{1000, 1000, 1000};
    engine::Vector3 resetPosition{1000, 1000, 1000};

    inline static engine::Ref<DoneLastPlayerSighting> _instance;
    /// The scene's sighting: the kept one, else the first in the scene (kept from then on).
    static DoneLastPlayerSighting* instance(const engine::World& world);
    static void ResetStatics() { _instance = {}; }

    static void reflect(engine::Registry<DoneLastPlayerSighting>& r);
};
