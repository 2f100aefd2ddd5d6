/*
 * Exercises a worker thread that runs posted tasks in order, optionally after a delay. wait_idle()
 * returns once immediate, delayed and follow-up tasks have run, or when the thread is stopped;
 * stop() discards what is not yet due. The tasks capture locals by reference, so these must
 * outlive the worker's use of them.
 */
#include "platform/sdk/common/TaskThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using engine::sdk::TaskThread;
using namespace std::chrono_literals;

TEST(TaskThread, TasksDueTogetherRunInPostingOrderOnTheWorker) {
    TaskThread thread;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> ran_on;
    for (int i = 0; i < 20; ++i) {
        thread.post([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            ran_on.push_back(std::this_thread::get_id());
        });
    }
    thread.wait_idle();
    std::lock_guard lock(mutex);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
    for (auto id : ran_on) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(TaskThread, WaitIdleWaitsForADelayedTaskAndWorkItPosts) {
    TaskThread thread;
    std::atomic<int> ran{0};
    const auto start = TaskThread::Clock::now();
    // Not atomic, so it may be read only after wait_idle() has returned.
    TaskThread::Clock::time_point first_ran;
    thread.post(
        [&] {
            first_ran = TaskThread::Clock::now();
            ++ran;
            thread.post([&] { ++ran; });  // a task may schedule follow-up work
        },
        30ms);
    thread.wait_idle();
    EXPECT_EQ(ran, 2);
    EXPECT_GE(first_ran - start, 30ms);
}

TEST(TaskThread, StopDropsTasksNotYetDueAndIgnoresLaterPosts) {
    // Declared outside the block so that the final check comes after the worker's destruction and
    // would also notice a task run during it.
    std::atomic<bool> late_ran{false};
    std::promise<void> early;
    {
        TaskThread thread;
        thread.post([&] { late_ran = true; }, 1h);
        thread.post([&] { early.set_value(); });
        early.get_future().wait();  // the worker is alive and skipped past the hour-long task
        thread.stop();
        thread.post([&] { late_ran = true; });
        thread.wait_idle();  // returns at once once stopped
    }
    EXPECT_FALSE(late_ran);
}

TEST(TaskThread, KnowsWhenItIsRunningTheCaller) {
    TaskThread thread;
    std::atomic<bool> inside{false};
    thread.post([&] { inside = thread.on_this_thread(); });
    thread.wait_idle();
    EXPECT_TRUE(inside);
    // The same question asked from the test's own thread must give false.
    EXPECT_FALSE(thread.on_this_thread());
}
