// Internal: the JSON-lines file behind Analytics, written on its own thread.
#pragma once

#include <filesystem>
#include <fstream>

#include "platform/sdk/analytics/AnalyticsEvent.h"
#include "platform/sdk/common/TaskThread.h"

namespace engine::sdk::detail {

class EventLogFile {
public:
    /// An empty path writes nothing.
    explicit EventLogFile(std::filesystem::path path);
    /// Writes what is still queued, then stops the writer.
    ~EventLogFile();

    /// Any thread: queues one line; lines keep the order of the calls.
    void append(AnalyticsEvent event);
    /// Blocks until every line queued before the call is written and flushed.
    void flush();

    const std::filesystem::path& path() const { return path_; }

private:
    void write(const AnalyticsEvent& event);

    std::filesystem::path path_;
    std::ofstream out_;    // writer thread only
    bool failed_ = false;  // writer thread only
    TaskThread writer_;    // last member: stopped before the stream goes
};

}  // namespace engine::sdk::detail
