#include "gamestate/TimeOut.h"

#include <cmath>

#include "platform/core/World.h"

float TimeOut::LevelClock() const { return world().time().time_since_level_load(); }

void TimeOut::ResetTimer() { startTime = LevelClock(); }

bool TimeOut::isExpired() {
    currentTime = LevelClock();
    return timer < std::fabs(startTime - currentTime);
}

void TimeOut::setTimer(float time) {
    // Callers hand over a duration (an attack state's length); as the window length it keeps the
    // combo open that long, where written into startTime it would name a level-clock moment.
    timer = time;
}

void TimeOut::reflect(engine::Registry<TimeOut>& r) {
    r.field("timer", &TimeOut::timer)
        .field("startTime", &TimeOut::startTime)
        .field("currentTime", &TimeOut::currentTime)
        .op("ResetTimer", &TimeOut::ResetTimer)
        .op("setTimer", &TimeOut::setTimer);
}
