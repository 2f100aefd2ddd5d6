// Timed routines on C++20 coroutines. A routine is owned by a behaviour and
// started by name; it awaits game time, frames, physics steps, the end of the
// frame, a condition, or another routine (which then runs to its end):
//
//     Routine Blinker::Blink() {             // started with start_routine("Blink", Blink())
//         while (lamp) {
//             lamp->set_active(!lamp->active_self());
//             co_await wait_seconds(interval);
//         }
//     }
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Behaviour;
struct RoutineTask;

enum class WaitKind { none, seconds, next_frame, physics_step, end_of_frame, until };

/// Identifies one started routine; stays valid (and inert) after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it inside the awaiting one, to its end.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// What a suspended routine waits for.
struct WaitCondition {
    WaitKind kind = WaitKind::none;
    double until_time = 0.0;      // seconds: game time to reach
    int64_t after_count = 0;      // frame / step / end-of-frame counter that must be passed
    std::function<bool()> until;  // until: resume when true
};

/// Base of the awaitables below: records the wait on the running routine.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (stands still while the time scale is 0).
WaitAwaiter wait_seconds(float seconds);
/// Resumes in the next frame, after the frame updates.
WaitAwaiter next_frame();
/// Resumes in the next physics step, after the behaviours' physics steps.
WaitAwaiter next_physics_step();
/// Resumes at the end of this frame (after rendering and the immediate-mode UI).
WaitAwaiter end_of_frame();
/// Resumes in the first later frame in which `condition` answers true.
WaitAwaiter wait_until(std::function<bool()> condition);
/// Resumes in the first later frame in which `condition` answers false.
WaitAwaiter wait_while(std::function<bool()> condition);

/// One started top-level routine, owned by the world's scheduler.
struct RoutineTask {
    uint64_t id = 0;
    std::string name;
    Behaviour* owner = nullptr;
    Routine root;
    std::coroutine_handle<> current;  // innermost suspended coroutine
    WaitCondition wait;
    bool running = false;  // inside resume right now
    bool stopped = false;  // stopped or finished; frames destroyed when not running
    bool finished = false;
};

}  // namespace engine
