// Settings of the ad mediation SDK stand-in (section "ads" of sdk_settings.json).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::sdk {

class SdkSettingsFile;

struct AdsSettings {
    /// Share of loads that get an ad, 0 to 1 ("fill_rate").
    double fill_rate = 1.0;
    /// Seconds from a load (or a banner's creation) to its result ("load_latency_seconds").
    double load_latency_seconds = 0.5;
    /// USD reported by every impression ("revenue_per_impression").
    double revenue_per_impression = 0.01;
    /// Seconds from initialize() to the initialised report ("initialize_delay_seconds").
    double initialize_delay_seconds = 0.3;
    /// Headless runs: a full-screen ad dismisses itself after this many seconds; 0 keeps it
    /// up until dismiss_fullscreen() ("auto_dismiss_seconds").
    double auto_dismiss_seconds = 0;
    /// A rewarded video earns its reward only when dismissed after playing this long
    /// ("rewarded_video_seconds"); an auto-dismiss shorter than this earns nothing.
    double rewarded_video_seconds = 5;
    /// The network named in ad information ("network_name").
    std::string network_name = "Local Network";
    /// Seed of the fill draws, so a run with the same seed fills the same loads ("seed").
    std::uint32_t seed = 1;
};

AdsSettings read_ads_settings(const SdkSettingsFile& file);
AdsSettings load_ads_settings(const std::filesystem::path& data_folder);

}  // namespace engine::sdk
