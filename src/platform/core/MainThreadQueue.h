// Work that other threads hand to the main thread. The frame loop drains it
// while input is sampled, so posted work runs at the start of a later frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    /// Any thread: queues `fn` to run on the main thread at the next drain.
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
    }

    /// Main thread: runs everything posted before this call, in posting order.
    /// Work posted while draining waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& fn : batch) fn();
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
