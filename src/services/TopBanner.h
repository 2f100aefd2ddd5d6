// Keeps its scene object (the top banner's holder) alive across scene loads.
#pragma once

#include "platform/core/Behaviour.h"

class TopBanner : public engine::Behaviour {
public:
    void on_start() override;

    static void reflect(engine::Registry<TopBanner>&) {}
};
