/*
 * Gives a reader its own list of recorded events: the constructor registers a shared buffer with
 * the Analytics, whose record() appends to it under the buffer's mutex, the one also taken here.
 */
#include "platform/sdk/analytics/EventCapture.h"

#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/analytics/EventBuffer.h"

namespace engine::sdk {

// The SDK holds the buffer weakly, so either side may go first.
EventCapture::EventCapture(Analytics& analytics) : buffer_(std::make_shared<detail::EventBuffer>()) {
    analytics.add_capture(buffer_);
}

EventCapture::~EventCapture() = default;

// Returns a copy, since a logging thread may grow the list once the lock is released.
std::vector<AnalyticsEvent> EventCapture::events() const {
    std::lock_guard lock(buffer_->mutex);
    return buffer_->events;
}

std::vector<std::string> EventCapture::names() const {
    std::lock_guard lock(buffer_->mutex);
    std::vector<std::string> out;
    for (const auto& e : buffer_->events) out.push_back(e.name);
    return out;
}

void EventCapture::clear() {
    std::lock_guard lock(buffer_->mutex);
    buffer_->events.clear();
}

}  // namespace engine::sdk
