#include "platform/sdk/analytics/Analytics.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/analytics/EventBuffer.h"
#include "platform/sdk/analytics/EventLogFile.h"

namespace engine::sdk {

struct Analytics::Impl {
    // No data folder: no file at all (an empty folder would put one in the current folder).
    Impl(AnalyticsSettings s, const std::filesystem::path& folder)
        : settings(s), file(folder.empty() ? std::filesystem::path() : folder / Analytics::file_name) {}

    AnalyticsSettings settings;
    std::atomic<bool> collecting{true};
    // Posted dependency results hold this weakly: once the SDK is gone they run nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    // One lock over captures and the file queue, so both see the same order.
    std::mutex mutex;
    std::vector<std::weak_ptr<detail::EventBuffer>> captures;
    detail::EventLogFile file;
};

Analytics::Analytics(AnalyticsSettings settings, std::filesystem::path data_folder)
    : impl_(std::make_unique<Impl>(settings, data_folder)) {}

Analytics::~Analytics() = default;

void Analytics::check_and_fix_dependencies(MainThreadQueue& main_thread, std::function<void(DependencyStatus)> done) {
    // The stand-in knows its answer at once; posting it still makes the caller see it only in
    // a later frame, as with the real check.
    main_thread.post(
        [alive = std::weak_ptr<int>(impl_->alive), status = impl_->settings.dependency_status, done = std::move(done)] {
            if (alive.lock() && done) done(status);
        });
}

void Analytics::set_collection_enabled(bool on) { impl_->collecting = on; }

bool Analytics::collection_enabled() const { return impl_->collecting; }

void Analytics::log_event(std::string_view name) { record(name, {}); }

void Analytics::log_event(std::string_view name, std::string_view parameter_name, std::int64_t value) {
    record(name, {Parameter(std::string(parameter_name), value)});
}

void Analytics::log_event(std::string_view name, const std::vector<Parameter>& parameters) { record(name, parameters); }

void Analytics::record(std::string_view name, std::vector<Parameter> parameters) {
    if (impl_->settings.dependency_status != DependencyStatus::available || !impl_->collecting) return;
    std::lock_guard lock(impl_->mutex);
    AnalyticsEvent event;
    event.time = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    event.name = std::string(name);
    event.parameters = std::move(parameters);
    auto& captures = impl_->captures;
    for (auto it = captures.begin(); it != captures.end();) {
        if (auto buffer = it->lock()) {
            std::lock_guard buffer_lock(buffer->mutex);
            buffer->events.push_back(event);
            ++it;
        } else {
            it = captures.erase(it);
        }
    }
    impl_->file.append(std::move(event));
}

void Analytics::flush() { impl_->file.flush(); }

std::filesystem::path Analytics::file_path() const { return impl_->file.path(); }

void Analytics::add_capture(std::weak_ptr<detail::EventBuffer> buffer) {
    std::lock_guard lock(impl_->mutex);
    impl_->captures.push_back(std::move(buffer));
}

}  // namespace engine::sdk
