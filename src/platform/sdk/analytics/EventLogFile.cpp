/*
 * Hands events to a single writer thread that appends each as one JSON line. append() and flush()
 * touch only the path and the queue, while write() runs on the writer and alone uses the stream
 * and the failure flag, so those need no lock.
 */
#include "platform/sdk/analytics/EventLogFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine::sdk::detail {

EventLogFile::EventLogFile(std::filesystem::path path) : path_(std::move(path)) {}

EventLogFile::~EventLogFile() {
    // Must come before stop(), which drops tasks that have not started and would lose queued
    // events.
    writer_.wait_idle();
    writer_.stop();
}

void EventLogFile::append(AnalyticsEvent event) {
    if (path_.empty()) return;
    writer_.post([this, e = std::move(event)] { write(e); });
}

void EventLogFile::flush() { writer_.wait_idle(); }

void EventLogFile::write(const AnalyticsEvent& event) {
    if (failed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        out_.open(path_, std::ios::app | std::ios::binary);
        if (!out_) {
            // One line for the run, not one per event: the capture sinks still get every event.
            log_error("analytics: cannot open {} for appending; events are not written to disk", path_.string());
            failed_ = true;
            return;
        }
    }
    // ordered_json keeps the parameters in the order the game listed them.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const Parameter& p : event.parameters) {
        // A repeated name overwrites the earlier value, so the line has one entry per name.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    nlohmann::ordered_json line = {{"time", event.time}, {"name", event.name}, {"params", std::move(params)}};
    // Invalid UTF-8 is replaced; the default handler would throw, and an exception leaving the
    // writer thread ends the program.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) {
        log_error("analytics: writing {} failed; later events are not written to disk", path_.string());
        failed_ = true;
    }
}

}  // namespace engine::sdk::detail
