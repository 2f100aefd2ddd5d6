/*
 * Builds the ad settings by laying the values found in the "ads" section over the struct's
 * defaults, so each key can be left out on its own.
 */
#include "platform/sdk/ads/AdsSettings.h"

#include "platform/sdk/common/SdkSettingsFile.h"

namespace engine::sdk {

AdsSettings read_ads_settings(const SdkSettingsFile& file) {
    AdsSettings s;
    SdkSettingsSection section = file.section("ads");
    // An empty result keeps the default. The share is capped at 1, while times and revenue have
    // only a lower bound of 0.
    if (auto v = section.number("fill_rate", 0, 1)) s.fill_rate = *v;
    if (auto v = section.number("load_latency_seconds", 0)) s.load_latency_seconds = *v;
    if (auto v = section.number("revenue_per_impression", 0)) s.revenue_per_impression = *v;
    if (auto v = section.number("initialize_delay_seconds", 0)) s.initialize_delay_seconds = *v;
    if (auto v = section.number("auto_dismiss_seconds", 0)) s.auto_dismiss_seconds = *v;
    if (auto v = section.number("rewarded_video_seconds", 0)) s.rewarded_video_seconds = *v;
    if (auto v = section.text("network_name")) s.network_name = *v;
    // The upper bound matches the 32-bit field the value is cast to.
    if (auto v = section.integer("seed", 0, UINT32_MAX)) s.seed = static_cast<std::uint32_t>(*v);
    return s;
}

AdsSettings load_ads_settings(const std::filesystem::path& data_folder) {
    return read_ads_settings(SdkSettingsFile::read(data_folder));
}

}  // namespace engine::sdk
