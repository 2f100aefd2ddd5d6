// Placed on a panel: an interstitial when it opens, or the medium rectangle while
// it is open.
#pragma once

#include "platform/core/Behaviour.h"

class OnEventAd : public engine::Behaviour {
public:
    enum class AdType { RectBanner = 0, Int = 1 };

    AdType type = AdType::RectBanner;

    void on_enable() override;
    void on_disable() override;

    static void reflect(engine::Registry<OnEventAd>& r);
};
