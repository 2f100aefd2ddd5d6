// The time-out window and the stopwatch, on the level clock.
#include <gtest/gtest.h>

#include <vector>

#include "gamestate/TimeOut.h"
#include "gamestate/Timer.h"
#include "support/TestWorld.h"

namespace {

// A quarter second is exact in binary, so the level clock lands on whole seconds exactly.
constexpr float kQuarter = 0.25f;

TEST(TimeOutTest, ExpiresOnlyOnceMoreThanTheWindowHasPassed) {
    engine::testing::TestWorld tw;
    auto& timeout = tw.create_with<TimeOut>("Combo");
    timeout.ResetTimer();
    // Eight quarters make exactly 2 s, the window's default length. Reaching it is not enough, as
    // the comparison is strict; the ninth quarter, at 2.25 s, expires it.
    tw.step(8, kQuarter);
    ASSERT_EQ(tw->time().time_since_level_load(), 2.0f);
    EXPECT_FALSE(timeout.isExpired());
    EXPECT_EQ(timeout.currentTime, 2.0f);
    tw.step(1, kQuarter);
    EXPECT_TRUE(timeout.isExpired());
}

TEST(TimeOutTest, AStartLaterThanTheClockCountsByDistance) {
    engine::testing::TestWorld tw;
    auto& timeout = tw.create_with<TimeOut>("Combo");
    // The distance is taken without its sign: |0 - 5| = 5 is over the 2 s window, while |3 - 5| =
    // 2 is not.
    timeout.startTime = 5.0f;
    EXPECT_TRUE(timeout.isExpired());  // 5 s away
    tw.step(12, kQuarter);             // clock 3: 2 s away
    EXPECT_FALSE(timeout.isExpired());
}

TEST(TimeOutTest, SetTimerChangesTheWindowLength) {
    engine::testing::TestWorld tw;
    auto& timeout = tw.create_with<TimeOut>("Combo");
    // A window of 0.4 s falls between the first frame at 0.25 s and the second at 0.5 s.
    timeout.setTimer(0.4f);
    timeout.ResetTimer();
    tw.step(1, kQuarter);
    EXPECT_FALSE(timeout.isExpired());
    tw.step(1, kQuarter);
    EXPECT_TRUE(timeout.isExpired());
}

class TimerTest : public ::testing::Test {
protected:
    // Turns seconds into whole quarter-second frames, rounded to the nearest, so pass multiples of
    // 0.25 to get the exact time asked for: 2.5 s becomes ten frames.
    void advance(float seconds) { tw.step(static_cast<int>(seconds / kQuarter + 0.5f), kQuarter); }

    engine::testing::TestWorld tw;
    // Initialised from tw, so it has to be declared after it.
    Timer& timer = tw.create_with<Timer>("Stopwatch");
};

TEST_F(TimerTest, ToggleAnswersTrueOncePerIntervalAndCountsIt) {
    for (float dt : {0.25f, 0.3f}) {
        // The timer is shared by both passes, so the second must begin from a reset state.
        timer.ResetTimer();
        timer.SetTimeDuration(1.0f);
        timer.StartTimer();
        const double began = tw->time().time_since_level_load();
        std::vector<double> toggled_at;
        for (int frame = 0; frame < static_cast<int>(3.7f / dt + 0.5f); ++frame) {
            tw.step(1, dt);
            if (timer.Toggle()) toggled_at.push_back(tw->time().time_since_level_load() - began);
        }
        // Each interval runs from the frame that answered true, not from a fixed grid. At 0.3 s
        // per frame the first second is passed at 1.2, and the next is counted from there to 2.4;
        // a grid would have given 2.1.
        const std::vector<double> expected =
            dt == 0.25f ? std::vector<double>{1.0, 2.0, 3.0} : std::vector<double>{1.2, 2.4, 3.6};
        ASSERT_EQ(toggled_at.size(), expected.size()) << "frame time " << dt;
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(toggled_at[i], expected[i], 1e-4);
        EXPECT_EQ(timer.GetToggleCount(), 3);
        timer.ResetToggleCounter();
        EXPECT_EQ(timer.GetToggleCount(), 0);
    }
}

TEST_F(TimerTest, ToggleIsFalseWhileStoppedOrPaused) {
    // With a zero duration the interval itself cannot hold the answer back, so false must come
    // from being stopped or paused.
    timer.SetTimeDuration(0.0f);
    EXPECT_FALSE(timer.Toggle());
    timer.StartTimer();
    timer.pause();
    advance(1.0f);
    EXPECT_FALSE(timer.Toggle());
}

TEST_F(TimerTest, ElapsedTimeHoldsWhilePausedAndLeavesOutThePause) {
    // Before the first start the elapsed time reads -1, which sets "not started yet" apart from
    // zero seconds.
    EXPECT_EQ(timer.GetElapsedSeconds(), -1.0f);
    timer.StartTimer();
    advance(2.5f);
    // GetElapsedTime gives whole seconds with the fraction dropped, so 2.5 reads as 2.
    EXPECT_EQ(timer.GetElapsedTime(), 2);
    timer.pause();
    advance(1.5f);
    EXPECT_EQ(timer.GetElapsedTime(), 2);
    EXPECT_EQ(timer.GetElapsedSeconds(), 2.5f);
    timer.resume();
    advance(1.0f);
    // The clock stands at 5 s, and taking off the 1.5 s pause leaves 3.5.
    EXPECT_EQ(timer.GetElapsedSeconds(), 3.5f);
}

TEST_F(TimerTest, PauseAndResumeOutOfTurnChangeNothing) {
    timer.StartTimer();
    advance(1.0f);
    timer.resume();  // no pause began: nothing to end
    advance(1.0f);
    EXPECT_EQ(timer.GetElapsedSeconds(), 2.0f);
    timer.pause();
    advance(1.0f);
    timer.pause();  // already paused: the pause still began at 2 s
    advance(1.0f);
    timer.resume();
    advance(1.0f);
    // Five seconds have passed and the pause lasted from 2 s to 4 s, leaving 3. Had the second
    // pause call moved its beginning to 3 s, the result would be 4.
    EXPECT_EQ(timer.GetElapsedSeconds(), 3.0f);
}

TEST_F(TimerTest, StartTimerWhileRunningChangesNothing) {
    timer.StartTimer();
    advance(1.0f);
    // A restart here would make the final reading 1 instead of 2.
    timer.StartTimer();
    advance(1.0f);
    EXPECT_EQ(timer.GetElapsedSeconds(), 2.0f);
}

TEST_F(TimerTest, DecrementLengthensTheElapsedTimeUntilTheStartFallsBelowZero) {
    advance(1.0f);
    timer.StartTimer();  // start = 1
    advance(1.0f);
    // Moves the start back from 1 to 0.5, so at clock 2 the elapsed time grows from 1 to 1.5.
    timer.Decrement(0.5f);
    EXPECT_EQ(timer.GetElapsedSeconds(), 1.5f);
    timer.Decrement(1.0f);  // start = -0.5: reset and stopped
    EXPECT_FALSE(timer.isStarted);
    EXPECT_EQ(timer.start, 2.0);
    EXPECT_EQ(timer.toggleCounter, 0);
    advance(1.0f);
    EXPECT_EQ(timer.GetElapsedSeconds(), 1.5f);  // the last value, no longer running
}

TEST_F(TimerTest, IncrementShortensTheElapsedTimeUntilTheStartPassesNow) {
    timer.StartTimer();
    advance(2.0f);
    timer.Increment(0.5f);
    EXPECT_EQ(timer.GetElapsedSeconds(), 1.5f);
    // The start would move from 0.5 to 2.5, past the clock at 2, so the timer stops and its start
    // is set to the present time.
    timer.Increment(2.0f);
    EXPECT_FALSE(timer.isStarted);
    EXPECT_EQ(timer.start, 2.0);
}

TEST_F(TimerTest, StopPutsEverythingBack) {
    timer.SetTimeDuration(0.5f);
    timer.StartTimer();
    advance(1.0f);
    // Ensures a toggle has been counted, so the zero checked after Stop is a real change.
    ASSERT_TRUE(timer.Toggle());
    timer.pause();
    timer.Stop();
    EXPECT_FALSE(timer.isStarted);
    EXPECT_FALSE(timer.isPaused);
    EXPECT_EQ(timer.paused_seconds, 0.0);
    EXPECT_EQ(timer.startTime, 0.0);
    EXPECT_EQ(timer.GetToggleCount(), 0);
    // The interval length is a setting, not running state, and survives the stop.
    EXPECT_EQ(timer.GetTimeDuration(), 0.5f);
}

}  // namespace
