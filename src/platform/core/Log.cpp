/*
 * Passes each log line to the registered captures and then, if the level allows, to stderr. One
 * mutex in a single process-wide state guards the capture list, the echo settings and the entries
 * inside every capture. A capture adds itself to the list when constructed and removes itself when
 * destroyed, and log_write fills it in between. The mutex is not recursive, so nothing that runs
 * under it may log or call a locking method.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    LogLevel echo_level = LogLevel::info;
    bool echo = true;
};

LogState& state() {
    // Built on first use, so logging already works during static initialisation.
    static LogState s;
    return s;
}

}  // namespace

std::string clip_for_message(std::string_view input, size_t limit) {
    if (input.size() <= limit) return std::string(input);
    // Leaves room for the three dots: with limit 60, a 100-byte input keeps at most 57 bytes.
    // Sizes here are in bytes.
    size_t cut = limit > 3 ? limit - 3 : 0;
    // Cut before a UTF-8 continuation byte, never inside a character.
    while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80) --cut;
    return std::string(input.substr(0, cut)) + "... (" + std::to_string(input.size()) + " characters)";
}

std::string_view log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::warning:
            return "warning";
        case LogLevel::error:
            return "error";
    }
    return "?";
}

void log_write(LogLevel level, std::string text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    LogEntry entry{level, std::move(text)};
    for (LogCapture* c : s.captures) c->add(entry);
    if (s.echo && level >= s.echo_level) {
        // Passing data() to %s relies on log_level_name returning views of whole string literals,
        // which end in a null.
        std::fprintf(stderr, "[%s] %s\n", log_level_name(level).data(), entry.text.c_str());
    }
}

void set_log_echo_level(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().echo_level = level;
}

void set_log_echo(bool on) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
}

LogCapture::LogCapture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a write in progress, so no add can reach this capture once its entries are
    // destroyed.
    std::lock_guard lock(state().mutex);
    auto& v = state().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Takes no lock because log_write already holds the mutex.
void LogCapture::add(const LogEntry& entry) { entries_.push_back(entry); }

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(state().mutex);
    return entries_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.text);
    return out;
}

std::vector<std::string> LogCapture::lines(LogLevel level) const {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

// Leaves the locking to count; taking the mutex here too would deadlock.
bool LogCapture::contains(std::string_view needle) const { return count(needle) > 0; }

int LogCapture::count(std::string_view needle) const {
    std::lock_guard lock(state().mutex);
    int n = 0;
    for (const auto& e : entries_)
        if (e.text.find(needle) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    entries_.clear();
}

}  // namespace engine
