// sdk_settings.json in the data folder, read by each SDK's settings reader.
#include "FuzzInput.h"
#include "platform/sdk/ads/AdsSettings.h"
#include "platform/sdk/analytics/AnalyticsSettings.h"
#include "platform/sdk/common/SdkSettingsFile.h"
#include "platform/sdk/remote_config/RemoteConfigSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One parsed file goes to all three readers in turn, so a single input reaches each of them.
    // What they return is dropped, and the parse result is handed on without a check for malformed
    // text.
    const auto file = engine::sdk::SdkSettingsFile::parse(fuzz::text_of(data, size), "/data/sdk_settings.json");
    engine::sdk::read_analytics_settings(file);
    engine::sdk::read_remote_config_settings(file, "/data");
    engine::sdk::read_ads_settings(file);
    return 0;
}
