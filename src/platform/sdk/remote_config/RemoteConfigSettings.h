// Settings of the remote configuration SDK stand-in (section "remote_config"
// of sdk_settings.json): where the "remote" values live and how the simulated
// service answers, so that every outcome of a fetch can be played through.
#pragma once

#include <filesystem>

namespace engine::sdk {

class SdkSettingsFile;

/// How every fetch that reaches the service ends ("outcome" in the file).
enum class FetchOutcome {
    success,    ///< "success": the remote file is read (a malformed file still fails with an error)
    error,      ///< "error": the task faults, failure reason error
    throttled,  ///< "throttled": the task faults, failure reason throttled for `throttle_seconds`
    cancelled,  ///< "cancelled": the task is cancelled and the fetch information stays as it was
};

struct RemoteConfigSettings {
    /// The JSON object of remote values ("file"); a relative path is taken from the data folder.
    /// Empty (no data folder): the service has no values.
    std::filesystem::path remote_file = "remote_config.json";
    /// How long the service takes to answer ("latency_seconds").
    double fetch_latency_seconds = 0.2;
    FetchOutcome fetch_outcome = FetchOutcome::success;
    /// How long a throttled fetch says the throttling lasts ("throttle_seconds").
    double throttle_seconds = 3600;
};

/// `data_folder` resolves a relative remote file path (the default too); with an empty
/// `data_folder` a relative path leaves the remote file empty.
RemoteConfigSettings read_remote_config_settings(const SdkSettingsFile& file, const std::filesystem::path& data_folder);
RemoteConfigSettings load_remote_config_settings(const std::filesystem::path& data_folder);

}  // namespace engine::sdk
