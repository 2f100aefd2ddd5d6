#include "platform/sdk/common/TaskThread.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine::sdk {

struct TaskThread::State {
    std::mutex mutex;
    std::condition_variable wake;  // new work or stop, for the worker
    std::condition_variable idle;  // queue drained, for wait_idle()
    // Keyed by (due, posting number) so that equal due times keep posting order.
    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> queue;
    std::uint64_t next_number = 0;
    bool running = false;
    bool stopping = false;
    std::jthread worker;  // started once everything above exists
    std::thread::id worker_id;

    void run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (queue.empty()) {
                wake.wait(lock);
                continue;
            }
            auto first = queue.begin();
            if (Clock::now() < first->first.first) {
                wake.wait_until(lock, first->first.first);
                continue;
            }
            std::function<void()> task = std::move(first->second);
            queue.erase(first);
            running = true;
            lock.unlock();
            task();
            task = nullptr;  // its captures die outside the lock too
            lock.lock();
            running = false;
            if (queue.empty()) idle.notify_all();
        }
    }
};

TaskThread::TaskThread() : state_(std::make_unique<State>()) {
    state_->worker = std::jthread([s = state_.get()] { s->run(); });
    // Kept apart from the thread object, which join() clears while others may still ask.
    state_->worker_id = state_->worker.get_id();
}

TaskThread::~TaskThread() { stop(); }

void TaskThread::post(std::function<void()> task, Clock::duration delay) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->queue.emplace(std::pair{Clock::now() + delay, state_->next_number++}, std::move(task));
    }
    state_->wake.notify_one();
}

void TaskThread::wait_idle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->stopping || (state_->queue.empty() && !state_->running); });
}

void TaskThread::stop() {
    decltype(State::queue) dropped;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->stopping = true;
        dropped.swap(state_->queue);
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    if (state_->worker.joinable()) state_->worker.join();
}

bool TaskThread::on_this_thread() const { return std::this_thread::get_id() == state_->worker_id; }

}  // namespace engine::sdk
