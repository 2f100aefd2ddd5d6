/*
 * Turns a frame rate into start times one period apart.
 */
#include "platform/desktop/FramePacer.h"

namespace engine::desktop {

void FramePacer::set_rate(int fps) {
    fps_ = fps > 0 ? fps : 0;
    period_ = fps_ > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_))
                       : Clock::duration::zero();
    started_ = false;
}

FramePacer::Clock::time_point FramePacer::next_start(Clock::time_point now) {
    if (fps_ == 0) return now;
    // At 50 a second, a first call at 0 ms answers 20, the next 40; finishing at 75 when 60 was
    // due answers 75, then 95.
    due_ = started_ ? due_ + period_ : now + period_;
    started_ = true;
    if (due_ < now) due_ = now;  // late: begin at once, and keep the beat from here
    return due_;
}

int frame_cap(std::optional<int> asked, int display_refresh_rate) {
    if (asked) return *asked > 0 ? *asked : 0;
    return display_refresh_rate > 0 ? display_refresh_rate : 60;
}

}  // namespace engine::desktop
