// A one-window time-out on the level clock: the window opens at ResetTimer and
// counts as expired once more than `timer` seconds lie between its opening and
// the test. The heroine's melee combo stays open while it has not expired.
#pragma once

#include "platform/core/Behaviour.h"

class TimeOut : public engine::Behaviour {
public:
    /// Window length in seconds.
    float timer = 2.0f;
    /// Level-clock time at which the window opened.
    float startTime = 0.0f;
    /// Level-clock time of the last expiry test.
    float currentTime = 0.0f;

    /// Opens the window now.
    void ResetTimer();
    /// True once strictly more than `timer` seconds separate the opening and now (either way round).
    bool isExpired();
    /// Sets the window length to `time` seconds, leaving the opening where it is.
    void setTimer(float time);

    static void reflect(engine::Registry<TimeOut>& r);

private:
    float LevelClock() const;
};
