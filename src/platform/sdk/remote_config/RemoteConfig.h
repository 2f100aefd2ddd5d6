// The remote configuration SDK stand-in. Defaults come from the game; a fetch
// reads the "remote" JSON file on the SDK's worker thread after the simulated
// latency and keeps the values aside until activate() puts them in force.
//
// Thread-safe throughout: accessors run on the main thread while the fetch
// completion runs on the worker (the game activates from there).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/remote_config/RemoteConfigSettings.h"
#include "platform/sdk/remote_config/RemoteValue.h"

namespace engine::sdk {

/// Last fetch status, numbered as the real SDK numbers it.
enum class FetchStatus { success = 0, failure = 1, pending = 2 };
/// Last failure reason, numbered as the real SDK numbers it.
enum class FetchFailureReason { invalid = 0, throttled = 1, error = 2 };
/// How a fetch task ended, as its completion callback sees it.
enum class TaskStatus { completed, faulted, cancelled };

struct FetchInfo {
    /// Pending while any fetch has not reached its result. Before the first result it reads
    /// failure with reason invalid: nothing has succeeded and nothing has given a reason.
    FetchStatus last_fetch_status = FetchStatus::failure;
    FetchFailureReason last_failure_reason = FetchFailureReason::invalid;
    /// End of the last throttling period; the clock's epoch when never throttled.
    std::chrono::system_clock::time_point throttled_until{};
    /// When the service last answered with values; the clock's epoch when never.
    std::chrono::system_clock::time_point last_successful_fetch{};
};

using RemoteDefaults = std::map<std::string, RemoteValue, std::less<>>;
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

/// The service's values from the text of its file (a JSON object of key/value pairs), or
/// nothing when it is malformed, with one warning naming `path`.
std::optional<RemoteValues> parse_remote_values(std::string_view text, const std::filesystem::path& path);

class RemoteConfig {
public:
    explicit RemoteConfig(RemoteConfigSettings settings);
    /// Fetches that have not finished are dropped without their callback; a callback already
    /// running is waited for.
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    /// Replaces the defaults. Takes effect at once (the real call is asynchronous; nobody waits for it).
    void set_defaults(RemoteDefaults defaults);

    /// Starts a fetch. `done` runs on the SDK's worker thread, never on the caller's, after the
    /// latency. A fetch within `cache_expiration` of the last successful one answers from the
    /// cache: completed, without reading the remote file again.
    void fetch(std::chrono::seconds cache_expiration, std::function<void(TaskStatus)> done);

    /// Puts the last fetched values in force; true when there were fetched values not yet active.
    /// Takes effect at once (the real call is asynchronous).
    bool activate();

    /// The active remote value for `key`, else its default, else the empty static value.
    RemoteValue value(std::string_view key) const;

    FetchInfo fetch_info() const;

    /// Blocks until every started fetch has finished and its callback returned. Fetches held back
    /// by hold_fetches() do not count. Never call it from a fetch callback.
    void wait_idle();

    /// While held, new fetches wait as if the connection had stalled (their status reads pending);
    /// releasing starts them in order, each with its latency.
    void hold_fetches(bool held);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdk
