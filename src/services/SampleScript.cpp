/*
 * Passes the test panel's presses on to the ads manager instance; while there is none, a press
 * does nothing. Nothing is kept here between presses. The buttons reach the operations through the
 * names bound in reflect, so those strings must match the panel's wiring.
 */
#include "services/SampleScript.h"

#include "services/AdsManagerWrapper.h"

void SampleScript::reflect(engine::Registry<SampleScript>& r) {
    r.op("initialize", &SampleScript::initialize)
        .op("ShowInterstitial", &SampleScript::ShowInterstitial)
        .op("ShowRewardedVideo", &SampleScript::ShowRewardedVideo)
        .op("ShowRewardedInter", &SampleScript::ShowRewardedInter)
        .op("ShowSmartBanner", &SampleScript::ShowSmartBanner)
        .op("ShowRectBanner", &SampleScript::ShowRectBanner)
        .op("HideRectBanner", &SampleScript::HideRectBanner)
        .op("HideBanner", &SampleScript::HideBanner)
        .op("ShowAppOpen", &SampleScript::ShowAppOpen);
}

// The test panel starts the SDK without the player's consent answer: there is no player.
void SampleScript::initialize(bool) {
    // The button's argument is ignored, hence unnamed: the manager gets false whatever the scene
    // passes.
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->initialize(false);
}

void SampleScript::ShowInterstitial() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowInterstitial();
}

// A test video rewards nobody.
void SampleScript::ShowRewardedVideo() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowRewardedVideo({});
}

// The mediation has no rewarded interstitial; the button stays for the panel's layout.
void SampleScript::ShowRewardedInter() {}

void SampleScript::ShowSmartBanner() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowBanner(AdsManagerWrapper::BannerPos);
}

void SampleScript::ShowRectBanner() {
    // Uses the same position as OnEventAd, so the rectangle is tried where the game's panels ask
    // for it.
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowRectBanner(AdsManagerWrapper::RectBannerPos);
}

void SampleScript::HideRectBanner() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->HideRectBanner();
}

// Concerns only the banner from ShowSmartBanner; the rectangle has its own hide operation.
void SampleScript::HideBanner() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->HideBanner();
}

void SampleScript::ShowAppOpen() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowAppOpen();
}
