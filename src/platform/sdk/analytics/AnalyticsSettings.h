// Settings of the analytics SDK stand-in (section "analytics" of sdk_settings.json).
#pragma once

#include <filesystem>

namespace engine::sdk {

class SdkSettingsFile;

/// The dependency check's result codes, numbered as the real SDK numbers them.
enum class DependencyStatus : int {
    available = 0,
    unavailable_disabled = 1,
    unavailable_invalid = 2,
    unavailable_missing = 3,
    unavailable_permission = 4,
    unavailable_update_required = 5,
    unavailable_updating = 6,
    unavailable_other = 7,
};

struct AnalyticsSettings {
    /// What the dependency check reports ("dependency_status", 0 to 7). Anything but
    /// `available` makes analytics unavailable for the whole run: nothing is recorded.
    DependencyStatus dependency_status = DependencyStatus::available;
};

AnalyticsSettings read_analytics_settings(const SdkSettingsFile& file);
/// Reads sdk_settings.json of `data_folder` (see SdkSettingsFile) for this SDK alone.
AnalyticsSettings load_analytics_settings(const std::filesystem::path& data_folder);

}  // namespace engine::sdk
