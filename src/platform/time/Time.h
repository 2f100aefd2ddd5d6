// The clock of one world: frame time, physics step, time scale, game time and
// the level clock. Headless runs feed it a fixed frame time.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

class Time {
public:
    /// Length of one physics step, in game seconds.
    static constexpr float fixed_delta_time = 0.02f;
    /// At most this much game time is simulated per frame, however long the frame took.
    static constexpr float maximum_delta_time = 0.3333333f;
    /// No frame runs more physics steps than the longest frame needs (with a carried remainder),
    /// whatever the numbers say.
    static constexpr int maximum_physics_steps = 17;

    /// Scaled frame time; inside a physics step, the step length.
    float delta_time() const { return in_physics_step_ ? fixed_delta_time : delta_; }
    float unscaled_delta_time() const { return unscaled_delta_; }
    /// Frame time smoothed over recent frames (for display and gentle motion).
    float smooth_delta_time() const { return smooth_delta_; }
    float time_scale() const { return time_scale_; }
    /// 0 stops physics steps, timed waits and delayed calls; 1 is normal speed. A negative,
    /// infinite or NaN scale stops time too.
    void set_time_scale(float scale) { time_scale_ = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f; }

    /// Game seconds since the world started (inside a physics step: the step's time).
    float time() const { return static_cast<float>(time_seconds()); }
    double time_seconds() const { return in_physics_step_ ? fixed_time_ : time_; }
    double unscaled_time() const { return unscaled_time_; }
    /// Game seconds since the current scene was loaded (the level clock).
    float time_since_level_load() const { return static_cast<float>(time_seconds() - level_start_); }
    int64_t frame_count() const { return frame_count_; }
    int64_t physics_step_count() const { return physics_steps_; }
    bool in_physics_step() const { return in_physics_step_; }

    // Driven by the frame loop. A negative, infinite or NaN frame time counts as 0.
    void begin_frame(float unscaled_dt);
    /// True while another physics step is due this frame; advances the step clock.
    bool begin_physics_step();
    void end_physics_step() { in_physics_step_ = false; }
    void restart_level_clock() { level_start_ = time_; }

private:
    float delta_ = 0.0f;
    float unscaled_delta_ = 0.0f;
    float smooth_delta_ = 0.0f;
    float time_scale_ = 1.0f;
    double time_ = 0.0;
    double fixed_time_ = 0.0;
    double unscaled_time_ = 0.0;
    double level_start_ = 0.0;
    int64_t frame_count_ = 0;
    int64_t physics_steps_ = 0;
    int steps_this_frame_ = 0;
    bool in_physics_step_ = false;
};

}  // namespace engine
