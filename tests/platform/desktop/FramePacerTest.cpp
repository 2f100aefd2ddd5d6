// The window's frame cap, worked out on a clock of the test's own (no waiting, no timing).
#include <gtest/gtest.h>

#include "platform/desktop/FramePacer.h"

namespace engine::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, QuickFramesAreSpreadOverTheBeat) {
    FramePacer pacer(50);  // 20 ms a frame
    const Clock::time_point t0{};
    EXPECT_EQ(pacer.next_start(t0 + 2ms), t0 + 22ms);
    // Each frame that finishes early waits for its beat: no drift from the time each took.
    EXPECT_EQ(pacer.next_start(t0 + 25ms), t0 + 42ms);
    EXPECT_EQ(pacer.next_start(t0 + 43ms), t0 + 62ms);
}

TEST(FramePacer, ALateFrameStartsTheNextAtOnceWithoutABurstAfterIt) {
    FramePacer pacer(50);
    const Clock::time_point t0{};
    pacer.next_start(t0);                               // due at 20 ms
    EXPECT_EQ(pacer.next_start(t0 + 70ms), t0 + 70ms);  // late: at once
    EXPECT_EQ(pacer.next_start(t0 + 71ms), t0 + 90ms);  // and the beat goes on from there
}

TEST(FramePacer, WithoutACapItNeverWaits) {
    FramePacer pacer(0);
    const Clock::time_point t{123ms};
    EXPECT_EQ(pacer.next_start(t), t);
    EXPECT_EQ(pacer.next_start(t + 1ms), t + 1ms);
}

TEST(FramePacer, TheCapIsTheOptionElseTheDisplaysRateElseSixty) {
    struct Case {
        std::optional<int> asked;
        int display;
        int cap;
    };
    for (const Case& c :
         {Case{std::nullopt, 144, 144}, Case{std::nullopt, 0, 60}, Case{30, 144, 30}, Case{0, 144, 0}}) {
        EXPECT_EQ(frame_cap(c.asked, c.display), c.cap) << c.asked.value_or(-1) << " on " << c.display << " Hz";
    }
}

}  // namespace
}  // namespace engine::desktop
