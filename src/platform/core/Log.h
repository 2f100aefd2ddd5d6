// The engine log: levelled lines to stderr, and capture sinks for tests.
// Any thread may write; lines from one thread keep their order.
#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { debug, info, warning, error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

std::string_view log_level_name(LogLevel level);

/// Outside input echoed in a message, cut to a readable length: a key or value longer
/// than `limit` characters keeps its start and says how long it was.
std::string clip_for_message(std::string_view input, size_t limit = 60);

/// Writes one line to every capture and, at or above the echo level, to stderr.
void log_write(LogLevel level, std::string text);

/// Lines below this level are not echoed to stderr (captures still get them). Default: info.
void set_log_echo_level(LogLevel level);

/// Turns the stderr echo off entirely (quiet benchmarks); captures still record.
void set_log_echo(bool on);

template <class... A>
void log_debug(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_info(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_warning(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_error(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::error, fmt::format(f, std::forward<A>(a)...));
}

/// Records every line written while it lives (nested captures all record).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    /// The texts of the captured lines, optionally only those at `level`.
    std::vector<std::string> lines() const;
    std::vector<std::string> lines(LogLevel level) const;
    /// True when some captured line contains `needle`.
    bool contains(std::string_view needle) const;
    /// Number of captured lines that contain `needle`.
    int count(std::string_view needle) const;
    void clear();

private:
    friend void log_write(LogLevel, std::string);
    void add(const LogEntry& entry);
    std::vector<LogEntry> entries_;
};

}  // namespace engine
