#include "levels/ShotTimeline.h"

#include "platform/core/World.h"

void ShotTimeline::on_enable() {
    elapsed_ = 0.0f;
    next_ = 0;
}

void ShotTimeline::on_update() {
    elapsed_ += world().time().delta_time();
    // A call may hide this shot; the cues after it wait for the next showing.
    while (next_ < cues.size() && cues[next_].time <= elapsed_ && is_active_and_enabled()) cues[next_++].calls.invoke();
}

void ShotTimeline::reflect(engine::Registry<ShotTimeline>& r) { r.field("cues", &ShotTimeline::cues); }
