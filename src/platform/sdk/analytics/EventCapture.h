// Reads the events an Analytics records, in order, without the file: what the
// test world uses to check what the game reported. Records while it lives; it
// may outlive the SDK it listens to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/analytics/AnalyticsEvent.h"

namespace engine::sdk {

class Analytics;

namespace detail {
struct EventBuffer;
}

class EventCapture {
public:
    explicit EventCapture(Analytics& analytics);
    ~EventCapture();
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    std::vector<AnalyticsEvent> events() const;
    std::vector<std::string> names() const;
    void clear();

private:
    std::shared_ptr<detail::EventBuffer> buffer_;
};

}  // namespace engine::sdk
