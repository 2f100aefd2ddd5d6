/*
 * Builds the settings of the simulated remote configuration service from one section of the
 * settings file. The defaults are in place first and a key that is found replaces its own, so an
 * absent key keeps its default.
 */
#include "platform/sdk/remote_config/RemoteConfigSettings.h"

#include "platform/sdk/common/SdkSettingsFile.h"

namespace engine::sdk {

RemoteConfigSettings read_remote_config_settings(const SdkSettingsFile& file,
                                                 const std::filesystem::path& data_folder) {
    RemoteConfigSettings s;
    SdkSettingsSection section = file.section("remote_config");
    if (auto path = section.text("file")) s.remote_file = *path;
    // Relative to the data folder; with none, the service has no file (never the current folder).
    if (s.remote_file.is_relative())
        s.remote_file = data_folder.empty() ? std::filesystem::path() : data_folder / s.remote_file;
    if (auto v = section.number("latency_seconds", 0)) s.fetch_latency_seconds = *v;
    // The result is cast straight to FetchOutcome, so these names must keep the order of its
    // enumerators: "throttled", at index 2, becomes FetchOutcome::throttled.
    if (auto v = section.choice("outcome", {"success", "error", "throttled", "cancelled"}))
        s.fetch_outcome = FetchOutcome(*v);
    if (auto v = section.number("throttle_seconds", 0)) s.throttle_seconds = *v;
    return s;
}

RemoteConfigSettings load_remote_config_settings(const std::filesystem::path& data_folder) {
    return read_remote_config_settings(SdkSettingsFile::read(data_folder), data_folder);
}

}  // namespace engine::sdk
