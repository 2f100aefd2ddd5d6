// The ad test panel: one button per ads manager operation, so every ad format
// can be tried by hand on a device.
#pragma once

#include "platform/core/Behaviour.h"

class SampleScript : public engine::Behaviour {
public:
    void initialize(bool agree);
    void ShowInterstitial();
    void ShowRewardedVideo();
    void ShowRewardedInter();
    void ShowSmartBanner();
    void ShowRectBanner();
    void HideRectBanner();
    void HideBanner();
    void ShowAppOpen();

    static void reflect(engine::Registry<SampleScript>& r);
};
