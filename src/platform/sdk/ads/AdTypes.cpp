/*
 * Turns format and position values into labels and checked enums, and looks up a banner in a
 * screen snapshot.
 */
#include "platform/sdk/ads/AdTypes.h"

namespace engine::sdk {

std::string_view ad_format_label(AdFormat format) {
    switch (format) {
        case AdFormat::banner:
            return "BANNER";
        case AdFormat::mrec:
            return "MREC";
        case AdFormat::interstitial:
            return "INTER";
        case AdFormat::rewarded:
            return "REWARDED";
        case AdFormat::app_open:
            return "APPOPEN";
    }
    return "?";
}

std::optional<AdPosition> ad_position_from_code(int code) {
    // The range is tested before the cast, which would otherwise accept numbers that name no
    // position.
    if (code < 0 || code > 8) return std::nullopt;
    return AdPosition(code);
}

// The result points into this snapshot's vector, so it must not outlive the snapshot.
const BannerView* AdScreen::find(AdFormat format, std::string_view ad_unit) const {
    for (const BannerView& b : banners)
        if (b.format == format && b.ad_unit == ad_unit) return &b;
    return nullptr;
}

}  // namespace engine::sdk
