// Internal: the shared list behind an EventCapture.
#pragma once

#include <mutex>
#include <vector>

#include "platform/sdk/analytics/AnalyticsEvent.h"

namespace engine::sdk::detail {

struct EventBuffer {
    std::mutex mutex;
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine::sdk::detail
