// The three SDKs the game's services talk to, owned by the world: the analytics
// logger, the remote configuration holder and the ads manager find them with
// world().system<SdkSystem>(). The application installs it with the data folder
// (sdk_settings.json there); tests build it with settings written in code.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/System.h"
#include "platform/sdk/ads/AdMediation.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/remote_config/RemoteConfig.h"

namespace engine {
class World;
}

/// A UTC moment with microsecond steps: fine enough for the ad pacing, wide enough to
/// hold year 1 (the services' "long ago"), which nanosecond clock ticks cannot.
using UtcTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

/// Year 1, January 1st, 00:00 UTC: the first pacing test of a run always passes.
UtcTime utc_time_long_ago();

/// Seconds from `from` to `to` (negative when `to` is earlier).
double seconds_between(UtcTime from, UtcTime to);

struct SdkSettings {
    engine::sdk::AnalyticsSettings analytics;
    engine::sdk::RemoteConfigSettings remote_config;
    engine::sdk::AdsSettings ads;
};

class SdkSystem : public engine::System {
public:
    /// `data_folder` receives the analytics log.
    SdkSystem(const SdkSettings& settings, const std::filesystem::path& data_folder);
    ~SdkSystem() override;

    engine::sdk::Analytics& analytics() { return *analytics_; }
    engine::sdk::RemoteConfig& remote_config() { return *remote_config_; }
    engine::sdk::AdMediation& ads() { return *ads_; }

    /// The wall clock the services pace ads by; tests put in their own.
    UtcTime utc_now() const;
    void set_utc_clock(std::function<UtcTime()> clock) { clock_ = std::move(clock); }

private:
    std::function<UtcTime()> clock_;
    std::unique_ptr<engine::sdk::Analytics> analytics_;
    std::unique_ptr<engine::sdk::RemoteConfig> remote_config_;
    // Last: its thread stops first, and its revenue reports post analytics events.
    std::unique_ptr<engine::sdk::AdMediation> ads_;
};

/// Adds the SDKs to `world`, each set up from `data_folder`/sdk_settings.json. With no data
/// folder (an empty path: it could not be made) they run on their defaults and touch no file.
SdkSystem& install_services(engine::World& world, const std::filesystem::path& data_folder);
