// Placed on a panel: `adType` 0 brings the medium rectangle with the panel and
// takes it away with it; 1 shows an interstitial when the panel opens; any other
// value does nothing.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class Ads_Handler : public engine::Behaviour {
public:
    int32_t adType = 0;

    void on_enable() override;
    void on_disable() override;

    static void reflect(engine::Registry<Ads_Handler>& r);
};
