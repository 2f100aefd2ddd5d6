/*
 * Turns the enabling of a panel into an ad request; without an ads manager, enabling and disabling
 * do nothing.
 */
#include "services/OnEventAd.h"

#include "services/AdsManagerWrapper.h"

void OnEventAd::reflect(engine::Registry<OnEventAd>& r) { r.field("type", &OnEventAd::type); }

void OnEventAd::on_enable() {
    if (!AdsManagerWrapper::Instance) return;
    switch (type) {
        case AdType::Int:
            AdsManagerWrapper::Instance->ShowInterstitial();
            break;
        case AdType::RectBanner:
            AdsManagerWrapper::Instance->ShowRectBanner(AdsManagerWrapper::RectBannerPos);
            break;
    }
}

// Only the rectangle is taken down; an interstitial is requested once and then left alone.
void OnEventAd::on_disable() {
    if (AdsManagerWrapper::Instance && type == AdType::RectBanner) AdsManagerWrapper::Instance->HideRectBanner();
}
