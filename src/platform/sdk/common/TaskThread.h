// The background thread each SDK stand-in owns: posted work runs on it in
// due-time order, after an optional delay. Stopping drops work that has not
// started, so nothing an SDK scheduled can call back after the SDK is gone.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace engine::sdk {

class TaskThread {
public:
    using Clock = std::chrono::steady_clock;

    TaskThread();
    /// Same as stop().
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    /// Any thread: runs `task` on this thread once `delay` has passed. Tasks due at the same
    /// moment run in posting order. Ignored once stop() has begun.
    void post(std::function<void()> task, Clock::duration delay = Clock::duration::zero());

    /// Blocks until no task is waiting or running, however far in the future the last one is
    /// due. Never call it from a task: it would wait for itself.
    void wait_idle();

    /// Drops every task that has not started, waits for the running one and joins the thread.
    /// Idempotent. Never call it from a task.
    void stop();

    /// True when the caller is running on this thread (inside a task).
    bool on_this_thread() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::sdk
