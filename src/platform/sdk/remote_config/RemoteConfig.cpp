/*
 * Plays a remote key/value service: fetch() posts a delayed request to a worker thread, which
 * either accepts the last successful fetch as fresh enough or acts out the configured outcome,
 * reading a local file for success. New values wait in `fetched` until activate() makes them
 * visible to value(), which falls back to the defaults. One mutex guards the state that callers
 * and worker share; the file is read and `done` is called outside it. Since `done` runs on the
 * worker, it must not call wait_idle().
 */
#include "platform/sdk/remote_config/RemoteConfig.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/sdk/common/TaskThread.h"

namespace engine::sdk {

namespace {

using SystemClock = std::chrono::system_clock;
using Values = RemoteValues;

struct FetchRequest {
    std::chrono::seconds cache_expiration;
    std::function<void(TaskStatus)> done;
};

// Strings are taken raw, because dump() would add quotes and escapes. The number 12 becomes "12",
// true becomes "true" and null becomes an empty text.
std::string text_of(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) return fmt::format("{}", v.get<double>());
    if (v.is_null()) return "";
    return v.dump();  // objects and arrays stay JSON text, as the service serves them
}

// The service's answer: the values, or nothing when the file is malformed (logged here).
std::optional<Values> read_remote_file(const std::filesystem::path& path) {
    // An empty map and nullopt differ: the map is a successful fetch that replaces the values
    // fetched before, while nullopt fails the fetch and leaves them in place.
    if (path.empty()) {
        log_info("remote config: no data folder; the service has no values");
        return Values{};
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        log_info("remote config: {} does not exist; the service has no values", path.string());
        return Values{};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_warning("remote config: {} cannot be read; the fetch fails", path.string());
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse_remote_values(buffer.str(), path);
}

}  // namespace

std::optional<RemoteValues> parse_remote_values(std::string_view text, const std::filesystem::path& path) {
    nlohmann::json root;
    JsonSyntaxError bad;
    if (!parse_json(text, root, bad)) {
        log_warning("remote config: {}:{}:{}: malformed JSON ({}); the fetch fails", path.string(), bad.line,
                    bad.column, bad.reason);
        return std::nullopt;
    }
    if (!root.is_object()) {
        log_warning("remote config: {}: expected an object of key/value pairs; the fetch fails", path.string());
        return std::nullopt;
    }
    Values values;
    for (auto& [key, v] : root.items()) values.emplace(key, RemoteValue::from_remote(text_of(v)));
    return values;
}

struct RemoteConfig::Impl {
    explicit Impl(RemoteConfigSettings s) : settings(std::move(s)) {}

    void start(FetchRequest request);  // caller holds `mutex`
    void run(FetchRequest& request);   // on the worker

    // Const, so the worker reads it without the lock.
    const RemoteConfigSettings settings;

    mutable std::mutex mutex;
    Values defaults;
    Values fetched;
    // Set by a successful read and cleared by activate(), so a second activate() without new
    // values returns false.
    bool fetched_unactivated = false;
    Values active;
    FetchInfo info;
    // Until this is true, info.last_successful_fetch holds no real time, so the cache check tests
    // this first.
    bool ever_succeeded = false;
    int unresolved = 0;  // fetches started or held that have no result yet
    bool held = false;
    // In call order; these already count in `unresolved`.
    std::vector<FetchRequest> held_requests;

    TaskThread worker;  // last member: stopped first, before anything a fetch touches goes
};

// The latency counts from this call, so a held request waits its full latency after release. At
// 0.5 seconds, run() is due half a second from now.
void RemoteConfig::Impl::start(FetchRequest request) {
    auto latency = std::chrono::duration_cast<TaskThread::Clock::duration>(
        std::chrono::duration<double>(settings.fetch_latency_seconds));
    worker.post([this, r = std::move(request)]() mutable { run(r); }, latency);
}

void RemoteConfig::Impl::run(FetchRequest& request) {
    const auto now = SystemClock::now();
    bool from_cache;
    {
        std::lock_guard lock(mutex);
        // Freshness is judged when the request runs, not when fetch() was called. Of two quick
        // fetches with an expiration of 3600 seconds, the second finds the first one's success and
        // skips the file; with 0, an age of 0 or more is never below it, so the file is read
        // again.
        from_cache = ever_succeeded && now - info.last_successful_fetch < request.cache_expiration;
    }

    TaskStatus status = TaskStatus::completed;
    std::optional<Values> answer;
    if (!from_cache && settings.fetch_outcome == FetchOutcome::success) {
        answer = read_remote_file(settings.remote_file);  // outside the lock: the main thread keeps reading
    }
    {
        std::lock_guard lock(mutex);
        // Done under the same lock as the result and before `done` runs, so a callback asking
        // fetch_info() sees this result instead of pending, unless other fetches are unresolved.
        --unresolved;
        if (from_cache) {
            // The success time stays as it was, so the age keeps counting from the real read, and
            // activate() gains nothing new from this fetch.
            info.last_fetch_status = FetchStatus::success;
        } else {
            switch (settings.fetch_outcome) {
                case FetchOutcome::success:
                    if (answer) {
                        fetched = std::move(*answer);
                        fetched_unactivated = true;
                        ever_succeeded = true;
                        info.last_fetch_status = FetchStatus::success;
                        info.last_successful_fetch = now;
                    } else {
                        // `fetched` and the time of the last success are kept, so values from an
                        // earlier fetch can still be activated.
                        info.last_fetch_status = FetchStatus::failure;
                        info.last_failure_reason = FetchFailureReason::error;
                        status = TaskStatus::faulted;
                    }
                    break;
                case FetchOutcome::error:
                    info.last_fetch_status = FetchStatus::failure;
                    info.last_failure_reason = FetchFailureReason::error;
                    status = TaskStatus::faulted;
                    break;
                case FetchOutcome::throttled:
                    info.last_fetch_status = FetchStatus::failure;
                    info.last_failure_reason = FetchFailureReason::throttled;
                    info.throttled_until = now + std::chrono::duration_cast<SystemClock::duration>(
                                                     std::chrono::duration<double>(settings.throttle_seconds));
                    status = TaskStatus::faulted;
                    break;
                case FetchOutcome::cancelled:
                    // `info` is left alone: only `done` learns of the cancellation.
                    status = TaskStatus::cancelled;
                    break;
            }
        }
    }
    // The mutex is released by now, because the callback may call activate() or value(), which
    // lock it again, and std::mutex is not recursive.
    if (request.done) request.done(status);
}

RemoteConfig::RemoteConfig(RemoteConfigSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

// Destroying Impl stops the worker first: a running fetch finishes, while waiting and held ones
// are dropped without calling `done`.
RemoteConfig::~RemoteConfig() = default;

void RemoteConfig::set_defaults(RemoteDefaults defaults) {
    std::lock_guard lock(impl_->mutex);
    // Replaces the whole set; earlier defaults are not merged in.
    impl_->defaults = std::move(defaults);
}

void RemoteConfig::fetch(std::chrono::seconds cache_expiration, std::function<void(TaskStatus)> done) {
    std::lock_guard lock(impl_->mutex);
    // Counted at the call, held or not, so fetch_info() reports pending at once.
    ++impl_->unresolved;
    FetchRequest request{cache_expiration, std::move(done)};
    if (impl_->held) {
        impl_->held_requests.push_back(std::move(request));
    } else {
        impl_->start(std::move(request));
    }
}

bool RemoteConfig::activate() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->fetched_unactivated) return false;
    // The whole set is replaced, so a key missing from the new values falls back to its default
    // even if it was active before.
    impl_->active = impl_->fetched;
    impl_->fetched_unactivated = false;
    return true;
}

RemoteValue RemoteConfig::value(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    // An active value wins even when its text is empty; the default serves only when the key is
    // absent.
    if (auto it = impl_->active.find(key); it != impl_->active.end()) return it->second;
    if (auto it = impl_->defaults.find(key); it != impl_->defaults.end()) return it->second;
    return {};
}

FetchInfo RemoteConfig::fetch_info() const {
    std::lock_guard lock(impl_->mutex);
    FetchInfo info = impl_->info;
    // Only the copy is changed, so the stored status shows again once nothing is unresolved.
    if (impl_->unresolved > 0) info.last_fetch_status = FetchStatus::pending;
    return info;
}

// Held requests are not in the worker's queue, so this does not wait for them.
void RemoteConfig::wait_idle() { impl_->worker.wait_idle(); }

void RemoteConfig::hold_fetches(bool held) {
    std::lock_guard lock(impl_->mutex);
    impl_->held = held;
    if (held) return;
    // Equal latencies make the requests run in the order they were made, and the lock keeps a
    // concurrent fetch() from getting in between.
    for (FetchRequest& r : impl_->held_requests) impl_->start(std::move(r));
    impl_->held_requests.clear();
}

}  // namespace engine::sdk
