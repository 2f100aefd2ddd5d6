/*
 * Builds the three SDK objects from one bundle of settings, tears them down in a fixed order and
 * supplies the clock that ad pacing is measured by. install_services reads the settings file once,
 * takes each SDK's part from it and gives the bundle to the world.
 */
#include "services/SdkSystem.h"

#include "platform/core/World.h"
#include "platform/sdk/common/SdkSettingsFile.h"

UtcTime utc_time_long_ago() {
    using namespace std::chrono;
    // About 6.2e16 microseconds before 1970, which fits 64 bits; in nanoseconds it would be
    // 6.2e19, past the limit of about 9.2e18.
    return time_point_cast<microseconds>(sys_days{year{1} / January / 1});
}

// Counting in double keeps fractions: 1,500,000 microseconds give 1.5.
double seconds_between(UtcTime from, UtcTime to) { return std::chrono::duration<double>(to - from).count(); }

SdkSystem::SdkSystem(const SdkSettings& settings, const std::filesystem::path& data_folder)
    : analytics_(std::make_unique<engine::sdk::Analytics>(settings.analytics, data_folder)),
      remote_config_(std::make_unique<engine::sdk::RemoteConfig>(settings.remote_config)),
      ads_(std::make_unique<engine::sdk::AdMediation>(settings.ads)) {}

SdkSystem::~SdkSystem() {
    // The ad thread may be logging an impression into analytics: stop it first.
    ads_.reset();
    remote_config_.reset();
    analytics_.reset();
}

UtcTime SdkSystem::utc_now() const {
    if (clock_) return clock_();
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

SdkSystem& install_services(engine::World& world, const std::filesystem::path& data_folder) {
    const auto file = engine::sdk::SdkSettingsFile::read(data_folder);
    SdkSettings settings;
    settings.analytics = engine::sdk::read_analytics_settings(file);
    settings.remote_config = engine::sdk::read_remote_config_settings(file, data_folder);
    settings.ads = engine::sdk::read_ads_settings(file);
    return world.add_system<SdkSystem>(settings, data_folder);
}
