/*
 * Carries the control transfers between coroutines and records what a suspended routine waits for.
 * The wait functions only fill in a condition; co_await on the result turns it into absolute times
 * and counts on the shared RoutineTask, along with the handle to resume. Awaiting another routine
 * passes it the same task and runs it at once, and its end resumes the routine that awaited it
 * unless the task was stopped.
 */
#include "platform/time/Routine.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // A nested routine hands control back to the routine that awaited it.
    auto& p = h.promise();
    if (p.continuation && !(p.task && p.task->stopped)) return p.continuation;
    // With nobody to continue, or a stopped task, control returns to whoever resumed the
    // coroutine.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    const std::string where = task && task->owner ? task->owner->log_place() + ": " : "";
    try {
        // Rethrowing the exception in flight lets the handlers below tell its type and reach its
        // message.
        throw;
    } catch (const std::exception& e) {
        log_error("{}routine \"{}\" stopped by an exception: {}", where, task ? task->name : "", e.what());
    } catch (...) {
        log_error("{}routine \"{}\" stopped by an exception", where, task ? task->name : "");
    }
    // Makes FinalAwaiter skip the continuation, so an exception in a nested routine ends the
    // routines awaiting it too.
    if (task) task->stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    auto& p = handle_.promise();
    p.task = awaiting.promise().task;
    p.continuation = awaiting;
    // Resuming the task must enter the innermost routine, not the one that awaits it.
    if (p.task) p.task->current = handle_;
    return handle_;  // its first step runs now, inside the awaiting routine
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineTask* task = h.promise().task;
    if (!task || !task->owner) return;
    World& world = task->owner->world();
    const Time& time = world.time();
    WaitCondition c = std::move(condition);
    switch (c.kind) {
        case WaitKind::seconds:
            // until_time arrives as a duration and becomes a deadline: 2 seconds asked for at game
            // time 10 gives 12.
            c.until_time += time.time_seconds();
            c.after_count = time.frame_count();
            break;
        case WaitKind::next_frame:
        case WaitKind::until:
            c.after_count = time.frame_count();
            break;
        case WaitKind::physics_step:
            c.after_count = time.physics_step_count();
            break;
        case WaitKind::end_of_frame:
            c.after_count = world.end_of_frame_count();
            break;
        case WaitKind::none:
            break;
    }
    task->wait = std::move(c);
    // Also moves current back to an outer routine when it waits again after a nested one has
    // ended.
    task->current = h;
}

WaitAwaiter wait_seconds(float seconds) {
    WaitAwaiter a;
    a.condition.kind = WaitKind::seconds;
    a.condition.until_time = seconds;
    return a;
}

WaitAwaiter next_frame() {
    WaitAwaiter a;
    a.condition.kind = WaitKind::next_frame;
    return a;
}

WaitAwaiter next_physics_step() {
    WaitAwaiter a;
    a.condition.kind = WaitKind::physics_step;
    return a;
}

WaitAwaiter end_of_frame() {
    WaitAwaiter a;
    a.condition.kind = WaitKind::end_of_frame;
    return a;
}

WaitAwaiter wait_until(std::function<bool()> condition) {
    WaitAwaiter a;
    a.condition.kind = WaitKind::until;
    a.condition.until = std::move(condition);
    return a;
}

WaitAwaiter wait_while(std::function<bool()> condition) {
    return wait_until([c = std::move(condition)] { return !c(); });
}

}  // namespace engine
