/*
 * Measures running time as the level clock minus `start` minus `paused_seconds`, so no per-frame
 * update is needed: the getters and Toggle recompute `seconds` when asked. StartTimer, pause and
 * resume record clock readings, while Increment and Decrement shift `start`. While stopped or
 * paused, the getters answer the value last computed.
 */
#include "gamestate/Timer.h"

#include "platform/core/World.h"

double Timer::LevelClock() const { return static_cast<double>(world().time().time_since_level_load()); }

// Leaves `seconds` and `timeDelay` alone, so after Stop the getters still give the last computed
// time and the toggle interval survives.
void Timer::ResetTimer() {
    isStarted = false;
    isPaused = false;
    start_paused_seconds = 0.0;
    paused_seconds = 0.0;
    startTime = 0.0;
    toggleCounter = 0;
    start = LevelClock();
}

void Timer::Stop() { ResetTimer(); }

void Timer::StartTimer() {
    // A running stopwatch ignores a second start; to restart from zero, call ResetTimer first.
    if (isStarted) return;
    ResetTimer();
    start = LevelClock();
    // Has to follow ResetTimer, which clears it.
    isStarted = true;
    isPaused = false;
}

void Timer::pause() {
    // A second pause would move the pause's start and lose the time already paused.
    if (isPaused) return;
    start_paused_seconds = LevelClock();
    isPaused = true;
}

void Timer::resume() {
    // Only a pause that began can end: otherwise running time would be counted as paused.
    if (!isPaused) return;
    isPaused = false;
    // Pauses add up. Started at 10, paused at 14 and resumed at 17, the clock at 20 gives 20 - 10
    // - 3 = 7 seconds.
    paused_seconds += LevelClock() - start_paused_seconds;
}

void Timer::SetTimeDuration(float t) { timeDelay = t; }

float Timer::GetTimeDuration() const { return timeDelay; }

void Timer::Increment(float t) {
    // A later start means less elapsed time: start 10 at clock 15 is 5 seconds, and after
    // Increment(2) it is 3.
    start += t;
    if (start > LevelClock()) ResetTimer();
}

void Timer::Decrement(float t) {
    start -= t;
    if (start < 0.0) ResetTimer();
}

void Timer::Recompute() {
    if (isStarted && !isPaused) seconds = LevelClock() - start - paused_seconds;
}

float Timer::GetElapsedSeconds() {
    Recompute();
    return static_cast<float>(seconds);
}

int32_t Timer::GetElapsedTime() {
    Recompute();
    return static_cast<int32_t>(seconds);
}

bool Timer::Toggle() {
    if (isPaused || !isStarted) return false;
    Recompute();
    if (seconds - startTime >= timeDelay) {
        // The next interval counts from this call, not from the exact due time: with an interval
        // of 2, a toggle seen at 2.1 makes the next one due at 4.1. A call that comes several
        // intervals late still counts once.
        startTime = seconds;
        toggleCounter += 1;
        return true;
    }
    return false;
}

int32_t Timer::GetToggleCount() const { return toggleCounter; }

void Timer::ResetToggleCounter() { toggleCounter = 0; }

void Timer::reflect(engine::Registry<Timer>& r) {
    r.field("start", &Timer::start)
        .field("startTime", &Timer::startTime)
        .field("seconds", &Timer::seconds)
        .field("start_paused_seconds", &Timer::start_paused_seconds)
        .field("paused_seconds", &Timer::paused_seconds)
        .field("toggleCounter", &Timer::toggleCounter)
        .field("isStarted", &Timer::isStarted)
        .field("isPaused", &Timer::isPaused)
        .field("timeDelay", &Timer::timeDelay)
        .op("ResetTimer", &Timer::ResetTimer)
        .op("Stop", &Timer::Stop)
        .op("StartTimer", &Timer::StartTimer)
        .op("pause", &Timer::pause)
        .op("resume", &Timer::resume)
        .op("SetTimeDuration", &Timer::SetTimeDuration)
        .op("Increment", &Timer::Increment)
        .op("Decrement", &Timer::Decrement)
        .op("ResetToggleCounter", &Timer::ResetToggleCounter);
}
