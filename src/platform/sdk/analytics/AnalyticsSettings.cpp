/*
 * Turns the "analytics" section of the settings file into AnalyticsSettings, keeping the struct's
 * own default where the file gives no usable value.
 */
#include "platform/sdk/analytics/AnalyticsSettings.h"

#include "platform/sdk/common/SdkSettingsFile.h"

namespace engine::sdk {

AnalyticsSettings read_analytics_settings(const SdkSettingsFile& file) {
    AnalyticsSettings s;
    SdkSettingsSection section = file.section("analytics");
    // The range covers exactly the enumerators, so the cast always gives a named status; 8 is
    // logged and leaves `available`.
    if (auto code = section.integer("dependency_status", 0, 7)) s.dependency_status = DependencyStatus(*code);
    return s;
}

AnalyticsSettings load_analytics_settings(const std::filesystem::path& data_folder) {
    return read_analytics_settings(SdkSettingsFile::read(data_folder));
}

}  // namespace engine::sdk
