// A general stopwatch on the level clock, with pause, resume, adjustment and a
// periodic toggle. Times are kept in double precision; the level clock is read
// as a float and widened.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class Timer : public engine::Behaviour {
public:
    /// Level-clock time of the start (moved by Increment and Decrement).
    double start = -1.0;
    /// Elapsed time at the last toggle.
    double startTime = -1.0;
    /// Elapsed time as last computed.
    double seconds = -1.0;
    /// Level-clock time at which the current pause began.
    double start_paused_seconds = -1.0;
    /// Total time spent paused.
    double paused_seconds = -1.0;
    int32_t toggleCounter = 0;
    bool isStarted = false;
    bool isPaused = false;
    /// Toggle interval in seconds.
    float timeDelay = 0.0f;

    void ResetTimer();
    void Stop();
    void StartTimer();
    void pause();
    void resume();
    void SetTimeDuration(float t);
    float GetTimeDuration() const;
    /// Shortens the elapsed time by `t`; a start pushed past now stops the stopwatch.
    void Increment(float t);
    /// Lengthens the elapsed time by `t`; a start pushed below 0 stops the stopwatch.
    void Decrement(float t);
    float GetElapsedSeconds();
    /// The elapsed seconds truncated toward zero.
    int32_t GetElapsedTime();
    /// True once per `timeDelay` of running time, counting each true answer.
    bool Toggle();
    int32_t GetToggleCount() const;
    void ResetToggleCounter();

    static void reflect(engine::Registry<Timer>& r);

private:
    double LevelClock() const;
    /// While running, recomputes `seconds` from the clock; otherwise keeps the last value.
    void Recompute();
};
