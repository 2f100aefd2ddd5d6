/*
 * Turns a panel's enable and disable into calls on the ads manager, chosen by adType; without a
 * manager both do nothing.
 */
#include "services/Ads_Handler.h"

#include "services/AdsManagerWrapper.h"

namespace {
constexpr int32_t rect_banner = 0;
constexpr int32_t interstitial = 1;
}  // namespace

void Ads_Handler::reflect(engine::Registry<Ads_Handler>& r) { r.field("adType", &Ads_Handler::adType); }

void Ads_Handler::on_enable() {
    if (!AdsManagerWrapper::Instance) return;
    if (adType == rect_banner) {
        AdsManagerWrapper::Instance->ShowRectBanner(AdsManagerWrapper::RectBannerPos);
    } else if (adType == interstitial) {
        AdsManagerWrapper::Instance->ShowInterstitial();
    }
}

void Ads_Handler::on_disable() {
    // Only the rectangle is taken down; an interstitial is not hidden from here.
    if (AdsManagerWrapper::Instance && adType == rect_banner) AdsManagerWrapper::Instance->HideRectBanner();
}
