#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::begin_frame(float unscaled_dt) {
    // A NaN here would make every later comparison false and the physics loop endless.
    if (!std::isfinite(unscaled_dt) || unscaled_dt < 0.0f) unscaled_dt = 0.0f;
    ++frame_count_;
    steps_this_frame_ = 0;
    unscaled_delta_ = unscaled_dt;
    unscaled_time_ += unscaled_dt;
    delta_ = std::min(unscaled_dt * time_scale_, maximum_delta_time);
    time_ += delta_;
    // Exponential smoothing; the first frame seeds it.
    smooth_delta_ = frame_count_ == 1 ? delta_ : smooth_delta_ + (delta_ - smooth_delta_) * 0.2f;
}

bool Time::begin_physics_step() {
    // Steps catch the step clock up with the frame clock. Both clocks add the same float
    // lengths in double, so a frame of exactly one step runs exactly one step however long the
    // run; the small tolerance keeps a frame time that is a multiple of the step in decimal
    // (0.1 s, five steps) from losing a step to binary rounding.
    if (fixed_time_ + fixed_delta_time > time_ + 1e-7) return false;
    if (steps_this_frame_ == maximum_physics_steps) {
        // Only reached when the step clock cannot catch up (it stops moving at huge times):
        // drop the debt rather than stepping on forever.
        fixed_time_ = time_;
        return false;
    }
    ++steps_this_frame_;
    fixed_time_ += fixed_delta_time;
    ++physics_steps_;
    in_physics_step_ = true;
    return true;
}

}  // namespace engine
