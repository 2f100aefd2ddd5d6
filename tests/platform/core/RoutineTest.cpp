/*
 * Tests routines, coroutines that a behaviour starts under a name and that the world resumes as
 * its frames go by. Runner's routines write to `trace` before and after each kind of wait, so the
 * trace shows how far a routine has come after a given number of frames. Starting one runs it up
 * to its first wait; from then on it moves only when the test steps `w`. The tests also cover the
 * ways a routine ends early: stopped by name or by itself, by an exception, by deactivation or by
 * destruction of its owner.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// A behaviour whose routines write what they did into `trace`.
class Runner : public Behaviour {
public:
    std::vector<std::string> trace;

    Routine Seconds(float s) {
        trace.push_back("begin");
        co_await wait_seconds(s);
        trace.push_back("after " + std::to_string(s));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("frame " + std::to_string(i));
            co_await next_frame();
        }
        trace.push_back("frames done");
    }
    Routine Inner() {
        trace.push_back("inner begin");
        co_await wait_seconds(0.1f);
        trace.push_back("inner end");
    }
    Routine Outer() {
        trace.push_back("outer begin");
        // Awaiting another routine runs it as part of this one: the outer goes on only after the
        // inner has ended, and stopping the outer ends both.
        co_await Inner();
        trace.push_back("outer end");
    }
    Routine Steps() {
        co_await next_physics_step();
        trace.push_back("step " + std::to_string(world().time().physics_step_count()));
        co_await next_physics_step();
        trace.push_back("step " + std::to_string(world().time().physics_step_count()));
    }
    Routine EndOfFrame() {
        co_await end_of_frame();
        trace.push_back("eof " + std::to_string(world().time().frame_count()));
    }
    // The flag is read through the pointer on later frames, so it must stay alive until the
    // routine has ended.
    Routine Until(const bool* flag) {
        co_await wait_until([flag] { return *flag; });
        trace.push_back("until");
    }
    Routine Throws() {
        trace.push_back("before throw");
        co_await next_frame();
        throw std::runtime_error("the door is gone");
    }
    Routine StopsItself() {
        trace.push_back("before stop");
        // The coroutine cannot be cut off while its own code is running, so this call returns and
        // the next line still executes.
        stop_all_routines();
        trace.push_back("runs to the next wait");
        co_await next_frame();
        trace.push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    TestWorld w;
    // Built from `w`, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    Runner& r = w.create_with<Runner>("runner");
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    // The routine runs inside this call up to its first co_await, so "begin" is in the trace
    // before any frame.
    r.start_routine("S", r.Seconds(0.5f));
    EXPECT_EQ(r.trace, std::vector<std::string>{"begin"});
    EXPECT_EQ(r.running_routines("S"), 1);
}

TEST_F(RoutineTest, WaitSecondsCountsGameTime) {
    r.start_routine("S", r.Seconds(0.5f));
    // 29 frames of 1/60 s make about 0.483 s, short of the wait; the 30th brings it to 0.5 s.
    w.step(29, 1.0f / 60);
    EXPECT_EQ(r.trace.size(), 1u);
    w.step(1, 1.0f / 60);
    EXPECT_EQ(r.trace.back(), "after 0.500000");
    EXPECT_EQ(r.running_routines(), 0);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsTimedWaitsButNotFrames) {
    r.start_routine("S", r.Seconds(0.1f));
    Runner& f = w.create_with<Runner>("frames");
    f.start_routine("F", f.Frames(2));
    w->time().set_time_scale(0.0f);
    // With the scale at zero the timed wait makes no progress, while next_frame() counts frames
    // whatever their game time, so Frames(2) finishes.
    w.step(100);
    EXPECT_EQ(r.trace, std::vector<std::string>{"begin"});
    EXPECT_EQ(f.trace.back(), "frames done");
    w->time().set_time_scale(1.0f);
    w.step(7);
    EXPECT_EQ(r.trace.back(), "after 0.100000");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    // The start writes "frame 0" and each later frame moves the loop on by one: "frame 1", "frame
    // 2", then "frames done" in the third.
    r.start_routine("F", r.Frames(3));
    EXPECT_EQ(r.trace.size(), 1u);
    w.step();
    EXPECT_EQ(r.trace.size(), 2u);
    w.step(2);
    EXPECT_EQ(r.trace.back(), "frames done");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndInsideTheOuter) {
    r.start_routine("O", r.Outer());
    EXPECT_EQ(r.trace, (std::vector<std::string>{"outer begin", "inner begin"}));
    w.step_seconds(0.2f);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceAndNothingResumes) {
    r.start_routine("S", r.Seconds(0.1f));
    r.start_routine("S", r.Seconds(0.1f));
    r.start_routine("O", r.Outer());
    r.stop_routines("S");
    EXPECT_EQ(r.running_routines("S"), 0);
    EXPECT_EQ(r.running_routines("O"), 1);
    r.stop_routines("O");  // the nested routine dies with its outer one
    // Runs well past the 0.1 s waits, so a routine that had survived its stop would have left its
    // closing line in the trace.
    w.step_seconds(0.5f);
    for (const auto& line : r.trace) EXPECT_EQ(line.find("after"), std::string::npos) << line;
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "inner end"), 0);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    r.start_routine("F", r.Frames(10));
    r.set_enabled(false);
    w.step();
    EXPECT_EQ(r.trace.size(), 2u);  // still running while the behaviour is disabled
    // Deactivating the object ends the routine for good; activating it again does not bring it
    // back, so the trace stays at two entries.
    r.game_object().set_active(false);
    r.game_object().set_active(true);
    w.step(5);
    EXPECT_EQ(r.trace.size(), 2u);
    EXPECT_EQ(r.running_routines(), 0);
}

// A routine that throws is stopped with one line naming its place; the frame and the
// behaviour's other routines go on.
TEST_F(RoutineTest, AnExceptionStopsOnlyItsRoutineAndIsLoggedWithItsPlace) {
    r.start_routine("T", r.Throws());
    r.start_routine("F", r.Frames(3));
    w.step(5);
    // Five frames have passed by now, and the failure is still logged just once.
    EXPECT_EQ(w.log().count("object \"runner\", Runner: routine \"T\" stopped by an exception: the door is gone"), 1);
    EXPECT_EQ(r.running_routines("T"), 0);
    EXPECT_EQ(r.trace.back(), "frames done");
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefused) {
    r.game_object().set_active(false);
    // The refused start returns something that tests false, besides the line in the log.
    EXPECT_FALSE(r.start_routine("S", r.Seconds(1)));
    EXPECT_TRUE(w.log().contains("object \"runner\", Runner: routine \"S\" was not started"));
}

TEST_F(RoutineTest, DestroyedOwnerNeverResumes) {
    r.start_routine("F", r.Frames(10));
    Ref<Runner> ref(&r);
    w->destroy(r.game_object());
    w.step(3);
    // Asked through the Ref, because `r` no longer refers to a live object here.
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, StoppingItselfTakesEffectAtTheNextWait) {
    r.start_routine("X", r.StopsItself());
    w.step(2);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"before stop", "runs to the next wait"}));
}

TEST_F(RoutineTest, PhysicsStepAndEndOfFrameWaits) {
    r.start_routine("P", r.Steps());
    r.start_routine("E", r.EndOfFrame());
    w.step(1, 0.04f);  // two physics steps this frame
    // Both step waits are served within the same frame, and the end-of-frame wait comes after
    // them, when the frame count already reads 1.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"step 1", "step 2", "eof 1"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachLaterFrame) {
    bool flag = true;  // already true: still waits for the next frame
    r.start_routine("U", r.Until(&flag));
    EXPECT_TRUE(r.trace.empty());
    w.step();
    EXPECT_EQ(r.trace, std::vector<std::string>{"until"});
}

}  // namespace
}  // namespace engine
