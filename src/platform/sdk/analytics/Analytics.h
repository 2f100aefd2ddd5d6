// The analytics SDK stand-in. Events go to `analytics.jsonl` in the data
// folder, one JSON object a line: {"time": ..., "name": ..., "params": {...}}.
// A background writer does the disk work, so logging never waits on the disk.
//
// What gets recorded: every event logged while collection is on, whatever the
// dependency check has or has not reported yet. Collection starts on, as the
// real service's does; gating events until the check has passed is the game's
// own logger's business (it drops plain events until then and passes on those
// with an integer parameter). When the dependency status setting is anything
// but available, the SDK is unusable for the whole run and records nothing.
//
// Every call may come from any thread (the ad SDK's revenue callbacks log from
// the ad thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/sdk/analytics/AnalyticsEvent.h"
#include "platform/sdk/analytics/AnalyticsSettings.h"

namespace engine {
class MainThreadQueue;
}

namespace engine::sdk {

namespace detail {
struct EventBuffer;
}

class Analytics {
public:
    static constexpr std::string_view file_name = "analytics.jsonl";

    /// `data_folder` receives analytics.jsonl (created on the first event, appended to after).
    /// With no data folder (an empty path) events reach the capture sinks only and no file is written.
    Analytics(AnalyticsSettings settings, std::filesystem::path data_folder);
    /// Writes every event logged so far, then stops the writer.
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    /// Starts the dependency check. `done` gets the result on the main thread at a later drain
    /// of `main_thread`, never inside this call, and not at all once this SDK is destroyed.
    void check_and_fix_dependencies(MainThreadQueue& main_thread, std::function<void(DependencyStatus)> done);

    void set_collection_enabled(bool on);
    bool collection_enabled() const;

    void log_event(std::string_view name);
    void log_event(std::string_view name, std::string_view parameter_name, std::int64_t value);
    void log_event(std::string_view name, const std::vector<Parameter>& parameters);

    /// Blocks until every event logged before the call is in the file.
    void flush();

    /// Where analytics.jsonl is; empty when there is no data folder.
    std::filesystem::path file_path() const;

private:
    friend class EventCapture;
    void add_capture(std::weak_ptr<detail::EventBuffer> buffer);
    void record(std::string_view name, std::vector<Parameter> parameters);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdk
