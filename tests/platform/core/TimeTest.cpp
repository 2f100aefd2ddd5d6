// The clock under numbers no frame should bring: it must keep the frame loop finite and sane.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

int steps_in_frame(Time& t, float dt) {
    t.begin_frame(dt);
    int steps = 0;
    while (t.begin_physics_step() && steps < 1000) {
        t.end_physics_step();
        ++steps;
    }
    return steps;
}

TEST(TimeTest, NonFiniteOrNegativeFrameTimesCountAsNothing) {
    for (float dt : {nan, inf, -inf, -0.5f}) {
        SCOPED_TRACE(dt);
        Time t;
        EXPECT_EQ(steps_in_frame(t, 0.1f), 5);
        EXPECT_EQ(steps_in_frame(t, dt), 0);
        EXPECT_EQ(t.delta_time(), 0.0f);
        EXPECT_EQ(t.unscaled_time(), 0.1f);
        EXPECT_NEAR(t.time(), 0.1f, 1e-6f);
        EXPECT_TRUE(std::isfinite(t.smooth_delta_time()));
        // The clock runs on normally afterwards.
        EXPECT_EQ(steps_in_frame(t, 0.1f), 5);
    }
}

TEST(TimeTest, NonFiniteOrNegativeTimeScaleStopsTime) {
    for (float scale : {nan, inf, -inf, -2.0f}) {
        SCOPED_TRACE(scale);
        Time t;
        t.set_time_scale(scale);
        EXPECT_EQ(t.time_scale(), 0.0f);
        EXPECT_EQ(steps_in_frame(t, 0.1f), 0);
        EXPECT_EQ(t.time(), 0.0f);
    }
    Time fast;
    fast.set_time_scale(1e30f);  // huge but finite: one frame still simulates at most the longest frame
    EXPECT_LE(steps_in_frame(fast, 1.0f), Time::maximum_physics_steps);
    EXPECT_NEAR(fast.time(), Time::maximum_delta_time, 1e-6f);
}

TEST(TimeTest, NoFrameRunsMoreThanTheLongestFrameNeeds) {
    Time t;
    int total = 0;
    for (int i = 0; i < 300; ++i) {
        const int steps = steps_in_frame(t, i % 3 ? 5.0f : 0.0137f);
        ASSERT_LE(steps, Time::maximum_physics_steps) << "frame " << i;
        total += steps;
    }
    // Every simulated second still got its 50 steps.
    EXPECT_EQ(total, static_cast<int>(std::floor(t.time_seconds() / Time::fixed_delta_time + 1e-6)));
}

// Headless runs step the world by a fixed frame time; one that is a whole number of physics
// steps (or a whole fraction of one) must keep exactly that rhythm over a long run, not drop a
// step every few hundred frames to rounding.
TEST(TimeTest, FramesOfWholeStepsKeepTheirStepsForever) {
    struct Case {
        float dt;
        int steps, per_frames;  // `steps` physics steps every `per_frames` frames
    };
    const float step = Time::fixed_delta_time;
    for (const Case& c :
         {Case{step, 1, 1}, Case{2 * step, 2, 1}, Case{3 * step, 3, 1}, Case{step / 2, 1, 2}, Case{step / 4, 1, 4}}) {
        SCOPED_TRACE(c.dt);
        Time t;
        int64_t total = 0;
        for (int64_t frame = 1; frame <= 100000; ++frame) {
            total += steps_in_frame(t, c.dt);
            ASSERT_EQ(total, frame * c.steps / c.per_frames) << "frame " << frame;
        }
    }
}

// The world's frame loop, which hung on a NaN frame time, finishes the frame.
TEST(TimeTest, WorldFrameWithNaNTimeFinishes) {
    testing::TestWorld w;
    w->step_frame(nan);
    w->time().set_time_scale(nan);
    w->step_frame(0.5f);
    EXPECT_EQ(w->time().physics_step_count(), 0);
    EXPECT_EQ(w->time().frame_count(), 2);
}

}  // namespace
}  // namespace engine
