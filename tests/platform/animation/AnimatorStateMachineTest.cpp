// The animator's state machines: transitions by condition and exit time, triggers, play and
// cross-fade, curves that drive parameters, and the calls state behaviours get.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"

namespace engine {
namespace {

using testing::AnimationWorld;
using testing::controller_from;

// --- transitions by condition --------------------------------------------------------------------

std::string two_states(const std::string& parameter_json, const std::string& transition_json, bool loop = true) {
    // "A" comes first and is the state the layer starts in. "B" has no transitions, so a layer
    // that arrives there stays, and a test may look for it at any later frame.
    const std::string l = loop ? "true" : "false";
    return R"({"parameters": [)" + parameter_json + R"(],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "A", "loop": )" +
           l + R"(, "transitions": [)" + transition_json + R"(]},
        {"name": "B", "loop": true}]}]})";
}

struct ConditionCase {
    const char* label;
    // The whole JSON object, so that a case can give a default value along with the type.
    const char* parameter;
    const char* condition;
    // Runs after the first frame, when the layer is known to be in "A". A callable is used because
    // the cases need setters of different types.
    std::function<void(Animator&)> set;
    bool fires;
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.label; }

class ConditionTest : public AnimationWorld, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, FiresExactlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    // A duration of 0 makes the switch complete in the frame that takes it. With a blend, "A"
    // would still be current one frame later and firing could not be told from waiting.
    Animator& a = animator(
        two_states(c.parameter, std::string(R"({"to": "B", "duration": 0, "conditions": [)") + c.condition + "]}"));
    frames(1);
    // Shows that the default value has not already fired the transition, which would make the
    // setter below meaningless.
    ASSERT_TRUE(a.get_current_state_info(0).is_name("A"));
    c.set(a);
    frames(1);
    EXPECT_EQ(a.get_current_state_info(0).is_name("B"), c.fires);
}

// Comparisons are strict: at a threshold of 0.5, the value 0.5 is not greater and 0.6 is. Cases
// that wait for a low value or a false bool start from a default of 1 or true, since the usual 0
// or false would meet the condition in the first frame. A trigger that is set and reset before an
// update leaves no trace for that update to see.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(
        ConditionCase{"float_above", R"({"name": "P", "type": "float"})",
                      R"({"parameter": "P", "mode": "greater", "threshold": 0.5})",
                      [](Animator& a) { a.set_float("P", 0.6f); }, true},
        ConditionCase{"float_at_threshold_is_not_greater", R"({"name": "P", "type": "float"})",
                      R"({"parameter": "P", "mode": "greater", "threshold": 0.5})",
                      [](Animator& a) { a.set_float("P", 0.5f); }, false},
        ConditionCase{"float_below", R"({"name": "P", "type": "float", "default": 1})",
                      R"({"parameter": "P", "mode": "less", "threshold": 0.5})",
                      [](Animator& a) { a.set_float("P", 0.4f); }, true},
        ConditionCase{"int_equals", R"({"name": "P", "type": "int"})",
                      R"({"parameter": "P", "mode": "equals", "threshold": 1001})",
                      [](Animator& a) { a.set_int("P", 1001); }, true},
        ConditionCase{"int_equals_other", R"({"name": "P", "type": "int"})",
                      R"({"parameter": "P", "mode": "equals", "threshold": 1001})",
                      [](Animator& a) { a.set_int("P", 1002); }, false},
        ConditionCase{"int_not_equal", R"({"name": "P", "type": "int"})",
                      R"({"parameter": "P", "mode": "notEqual", "threshold": 0})",
                      [](Animator& a) { a.set_int("P", 5); }, true},
        ConditionCase{"int_greater", R"({"name": "P", "type": "int"})",
                      R"({"parameter": "P", "mode": "greater", "threshold": 200})",
                      [](Animator& a) { a.set_int("P", 201); }, true},
        ConditionCase{"bool_if", R"({"name": "P", "type": "bool"})", R"({"parameter": "P", "mode": "if"})",
                      [](Animator& a) { a.set_bool("P", true); }, true},
        ConditionCase{"bool_if_not_set_false", R"({"name": "P", "type": "bool", "default": true})",
                      R"({"parameter": "P", "mode": "ifNot"})", [](Animator& a) { a.set_bool("P", false); }, true},
        ConditionCase{"bool_if_not_set_true", R"({"name": "P", "type": "bool", "default": true})",
                      R"({"parameter": "P", "mode": "ifNot"})", [](Animator& a) { a.set_bool("P", true); }, false},
        ConditionCase{"trigger_set", R"({"name": "P", "type": "trigger"})", R"({"parameter": "P", "mode": "if"})",
                      [](Animator& a) { a.set_trigger("P"); }, true},
        ConditionCase{"trigger_set_and_reset", R"({"name": "P", "type": "trigger"})",
                      R"({"parameter": "P", "mode": "if"})",
                      [](Animator& a) {
                          a.set_trigger("P");
                          a.reset_trigger("P");
                      },
                      false}),
    [](const ::testing::TestParamInfo<ConditionCase>& i) { return std::string(i.param.label); });

TEST_F(AnimationWorld, AllConditionsOfATransitionMustHold) {
    Animator& a = animator(two_states(R"({"name": "Attacking", "type": "bool"}, {"name": "ATK_ID", "type": "int"})",
                                      R"({"to": "B", "duration": 0, "conditions": [
                                           {"parameter": "Attacking", "mode": "if"},
                                           {"parameter": "ATK_ID", "mode": "equals", "threshold": 1001}]})"));
    a.set_bool("Attacking", true);
    // Two frames pass with one of the two conditions met, so a transition that needed just one of
    // them would have been taken by now.
    frames(2);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("A"));
    a.set_int("ATK_ID", 1001);
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("B"));
}

// --- exit time --------------------------------------------------------------------------------------

struct ExitTimeCase {
    const char* label;
    bool loop;
    // In lengths of "A", not in seconds; 1.5 means halfway through its second loop.
    float exit_time;
    int condition_from_frame;  // 0: no condition; the bool "Go" is set before this frame
    int switch_frame;          // the frame in which the layer is in B, or 0 for never (within 40)
};

void PrintTo(const ExitTimeCase& c, std::ostream* os) { *os << c.label; }

class ExitTimeTest : public AnimationWorld, public ::testing::WithParamInterface<ExitTimeCase> {};

TEST_P(ExitTimeTest, WaitsForTheExitTime) {
    const ExitTimeCase& c = GetParam();
    // Without a condition the key is left out completely, and the exit time alone must carry the
    // transition.
    const std::string conditions =
        c.condition_from_frame > 0 ? R"(, "conditions": [{"parameter": "Go", "mode": "if"}])" : "";
    Animator& a = animator(two_states(
        R"({"name": "Go", "type": "bool"})",
        R"({"to": "B", "duration": 0, "exitTime": )" + std::to_string(c.exit_time) + conditions + "}", c.loop));
    int switched = 0;
    // Frame n ends at a normalised time of n / 8, so the limit of 40 frames covers five lengths of
    // "A". The loop stops at the first frame that shows "B".
    for (int frame = 1; frame <= 40 && switched == 0; ++frame) {
        if (frame == c.condition_from_frame) a.set_bool("Go", true);
        frames(1);  // A is one second long: each frame is 1/8 of it
        if (a.get_current_state_info(0).is_name("B")) switched = frame;
    }
    EXPECT_EQ(switched, c.switch_frame);
}

// A looping state tests the moment at which the time passes the exit time. For 0.5 that is frame
// 4, then frame 12 at 1.5. A bool set before frame 6 misses the first and is served at 12. For an
// exit time of 1.5 the moment is frame 12 alone, so a bool set before frame 13 finds nothing more
// within the 40 frames. Without looping, the same late bool is served in frame 6 itself.
INSTANTIATE_TEST_SUITE_P(Cases, ExitTimeTest,
                         ::testing::Values(
                             // The frame that takes the normalised time from 0.375 to 0.5 reaches the exit time.
                             ExitTimeCase{"looping_without_condition", true, 0.5f, 0, 4},
                             // A looping state tests the exit time once per loop: a condition that comes true after
                             // the moment waits for the next loop's.
                             ExitTimeCase{"looping_condition_late_waits_a_loop", true, 0.5f, 6, 12},
                             ExitTimeCase{"looping_condition_in_time", true, 0.5f, 3, 4},
                             // A state that does not loop keeps the way open once the exit time has passed.
                             ExitTimeCase{"once_condition_late_fires_at_once", false, 0.5f, 6, 6},
                             ExitTimeCase{"once_at_its_end", false, 1.0f, 0, 8},
                             // An exit time past 1 in a looping state comes once, in its loop.
                             ExitTimeCase{"looping_past_one", true, 1.5f, 0, 12},
                             ExitTimeCase{"looping_past_one_missed_is_gone", true, 1.5f, 13, 0}),
                         [](const ::testing::TestParamInfo<ExitTimeCase>& i) { return std::string(i.param.label); });

// --- triggers ------------------------------------------------------------------------------------------

constexpr const char* kCombo = R"({
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "loop": true, "transitions": [
      {"to": "Punch", "duration": 0, "conditions": [{"parameter": "Attack", "mode": "if"}]},
      {"to": "Walk", "duration": 0.25, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
    {"name": "Punch", "loop": true, "transitions": [
      {"to": "Idle", "duration": 0, "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
    {"name": "Walk", "loop": true, "transitions": [
      {"to": "Punch", "duration": 0, "conditions": [{"parameter": "Attack", "mode": "if"}]}]}]}]})";

// "Idle" and "Punch" lead to each other on the same trigger without a blend. If taking a
// transition did not clear it, the layer would swing back and forth in the following frames.
TEST_F(AnimationWorld, ATriggerIsUsedUpByTheTransitionThatTakesIt) {
    Animator& a = animator(kCombo);
    frames(1);
    a.set_trigger("Attack");
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Punch"));
    // A trigger can be read like a bool, which shows here that it has been cleared.
    EXPECT_FALSE(a.get_bool("Attack"));
    frames(5);  // Punch's own transition on "Attack" does not see the used trigger
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Punch"));
    a.set_trigger("Attack");
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
}

TEST_F(AnimationWorld, ATriggerSetDuringATransitionWaitsForTheNextState) {
    Animator& a = animator(kCombo);
    frames(1);
    a.set_bool("Go", true);
    // This frame starts the blend of 0.25, which needs two further frames of 1/8 s. Until then
    // "Idle" remains the current state.
    frames(1);
    ASSERT_TRUE(a.is_in_transition(0));
    a.set_trigger("Attack");
    frames(1);  // still blending into Walk: no transition may start, the trigger stays set
    EXPECT_TRUE(a.get_bool("Attack"));
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    frames(1);  // the blend ends: Walk is current
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Walk"));
    // The frame that ended the blend left the waiting trigger untouched. The transition out of
    // "Walk" is taken one frame later, and that uses the trigger up.
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Punch"));
    EXPECT_FALSE(a.get_bool("Attack"));
}

// --- any state ----------------------------------------------------------------------------------------

TEST_F(AnimationWorld, AnyStateTransitionsComeFirstAndDoNotRestartTheirDestination) {
    Animator& a = animator(R"({
      "parameters": [{"name": "Dead", "type": "bool"}, {"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "loop": true, "transitions": [
          {"to": "Walk", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
        {"name": "Walk", "loop": true},
        {"name": "Dying", "length": 2}],
        "anyState": [{"to": "Dying", "duration": 0, "conditions": [{"parameter": "Dead", "mode": "if"}]}]}]})");
    frames(1);
    a.set_bool("Go", true);
    // Both bools are set before the same frame, so Idle's own transition to "Walk" could be taken
    // too. Arriving in "Dying" shows that the any-state list is tried first.
    a.set_bool("Dead", true);
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Dying"));
    frames(4);  // "Dead" stays true: without canTransitionToSelf, Dying is not started again
    // The frame of arrival leaves the state at 0, then four frames give 0.5 s of 2 s, or 0.25. A
    // restart on the lasting bool would have put the time back.
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 4 * 0.125f / 2.0f);
}

// --- play and cross-fade ----------------------------------------------------------------------------------

constexpr const char* kLocomotion = R"({
  "parameters": [{"name": "Speed", "type": "float"}],
  "layers": [
    {"name": "Base Layer", "states": [
      {"name": "Idle", "loop": true},
      {"name": "Run", "length": 2, "loop": true}]},
    {"name": "Upper", "weight": 1, "states": [
      {"name": "Empty", "loop": true},
      {"name": "Attack", "length": 0.5}]}]})";

TEST_F(AnimationWorld, CrossFadeReportsBothStatesUntilTheBlendEnds) {
    Animator& a = animator(kLocomotion);
    frames(1);
    a.cross_fade("Run", 0.5f);  // half of Run's 2 s: 1 s
    EXPECT_FALSE(a.is_in_transition(0)) << "takes effect at the next update";
    // The update that takes up the request puts the destination at its start and does not advance
    // it, so the blend and Run's time both count from the next frame.
    frames(1);
    EXPECT_TRUE(a.is_in_transition(0));
    EXPECT_EQ(a.get_current_state_info(0).full_name, "Base Layer.Idle");
    const AnimatorStateInfo& next = a.get_next_state_info(0);
    EXPECT_EQ(next.full_name, "Base Layer.Run");
    EXPECT_EQ(next.full_path_hash, Animator::string_to_hash("Base Layer.Run"));
    EXPECT_EQ(next.short_name_hash, Animator::string_to_hash("Run"));
    EXPECT_FLOAT_EQ(next.normalized_time, 0.0f);
    EXPECT_FLOAT_EQ(next.length, 2.0f);
    EXPECT_TRUE(next.loop);
    frames(4);
    EXPECT_TRUE(a.is_in_transition(0));
    EXPECT_FLOAT_EQ(a.get_next_state_info(0).normalized_time, 0.25f);  // 0.5 s of 2 s
    frames(4);
    // Eight frames after the start the full second of blending is over. "Run" moves from next to
    // current and keeps the time it gathered during the blend, 1 s of 2 s.
    EXPECT_FALSE(a.is_in_transition(0));
    EXPECT_EQ(a.get_current_state_info(0).full_name, "Base Layer.Run");
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.5f);
    // Outside a transition the next state is empty, so its name can be tested instead of asking
    // whether a blend is running.
    EXPECT_TRUE(a.get_next_state_info(0).full_name.empty());
    frames(14);  // 1.75 s more: 1.375 loops in all, the normalised time keeps counting loops
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 1.375f);
}

TEST_F(AnimationWorld, CrossFadeInFixedTimeStartsTheDestinationInSecondsOnTheFirstLayerThatHasIt) {
    Animator& a = animator(kLocomotion);
    frames(1);
    // Both times are seconds here: a blend of 0.25 s that enters "Attack" 0.125 s after its start.
    // Layer -1 asks for a search, and the base layer has no such state, so the request goes to
    // layer 1.
    a.cross_fade_in_fixed_time("Attack", 0.25f, -1, 0.125f);
    frames(1);
    EXPECT_FALSE(a.is_in_transition(0));
    ASSERT_TRUE(a.is_in_transition(1));
    EXPECT_TRUE(a.get_next_state_info(1).is_name("Attack"));
    EXPECT_FLOAT_EQ(a.get_next_state_info(1).normalized_time, 0.25f);  // 0.125 s of 0.5 s
    frames(2);
    // The state's own name fits but the layer's does not, and a name that gives a layer has to
    // match in full.
    EXPECT_FALSE(a.get_current_state_info(1).is_name("EnemyAttacks.Attack"));
    EXPECT_TRUE(a.get_current_state_info(1).is_name("Upper.Attack"));
    // Entered at 0.25, then 0.25 s of the 0.5 s length is added while the blend runs: 0.25 + 0.5 =
    // 0.75.
    EXPECT_FLOAT_EQ(a.get_current_state_info(1).normalized_time, 0.75f);
}

TEST_F(AnimationWorld, PlaySwitchesWithoutBlendAndLeavesARunningStateAlone) {
    Animator& a = animator(kLocomotion);
    frames(1);
    a.play("Run");
    frames(1);
    EXPECT_FALSE(a.is_in_transition(0));
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Run"));
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.0f);
    frames(2);
    a.play("Run");  // already playing, no time given: keeps its time
    frames(1);
    // The repeated request costs no time: two frames before it and the one that receives it all
    // count, 0.375 s of 2 s.
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 3 * 0.125f / 2.0f);
    a.play("Run", 0, 0.5f);
    frames(1);
    // An explicit start time does restart the running state. As with any start, the frame that
    // applies it does not advance the time.
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.5f);
}

// The request is kept until the first update and replaces the default state there, so "Idle" is
// not entered on the way.
TEST_F(AnimationWorld, PlayBeforeTheFirstUpdateStartsThereInsteadOfTheDefaultState) {
    Animator& a = animator(kLocomotion);
    a.play("Run", 0, 0.25f);
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Run"));
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.25f);
}

// --- layers and curves
// ----------------------------------------------------------------------------------------

constexpr const char* kShooter = R"({
  "parameters": [{"name": "Shot", "type": "float"}, {"name": "AimWeight", "type": "float"}],
  "layers": [
    {"name": "Base Layer", "states": [{"name": "Idle", "loop": true}]},
    {"name": "Shooting", "states": [
      {"name": "Empty", "loop": true},
      {"name": "Shoot", "loop": true, "length": 1,
       "curves": {"Shot": [[0, 0], [0.25, 1], [0.5, 0]], "AimWeight": [[0, 1]]}}]}]})";

struct CurveCase {
    float dt;
    // Replaces the length written in the shared JSON, so that the loop need not be a whole number
    // of frames.
    float length;
    float seconds;
    int shots;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << std::lround(1.0f / c.dt) << " fps, " << c.length << " s loop, " << c.seconds << " s";
}

class ShotCurveTest : public AnimationWorld, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(ShotCurveTest, ShotRisesAboveOneHalfOncePerLoop) {
    const CurveCase& c = GetParam();
    std::string json = kShooter;
    // The text searched for is 11 characters long, and it must occur in kShooter just as written.
    // If it were changed there, find would return npos and replace would throw.
    json.replace(json.find("\"length\": 1"), 11, "\"length\": " + std::to_string(c.length));
    Animator& a = animator(json);
    a.set_layer_weight(a.get_layer_index("Shooting"), 1.0f);
    // The request names no layer. "Shoot" exists in the second layer alone, and that layer was
    // given weight above so that its curves reach the parameters.
    a.play("Shoot");
    // As the guard's shooting does: a shot when "Shot" rises above 0.5, re-armed below it.
    int shots = 0;
    bool shooting = false;
    const int n = static_cast<int>(c.seconds / c.dt + 0.5f);
    for (int i = 0; i < n; ++i) {
        w.step(1, c.dt);
        const float s = a.get_float("Shot");
        // The flag keeps one rise from being counted in several frames: while the value stays
        // above 0.5 nothing is added, and a value of exactly 0.5 changes nothing either way.
        if (s > 0.5f && !shooting) {
            shooting = true;
            ++shots;
        }
        if (s < 0.5f) shooting = false;
    }
    EXPECT_EQ(shots, c.shots);
}

// The expected count is the running time over the loop length, for example 10 s / 1.25 s = 8. The
// last row is the coarse one: at 0.25 s a frame, five samples cover a loop, and one of them has to
// catch the peak.
INSTANTIATE_TEST_SUITE_P(FrameRates, ShotCurveTest,
                         ::testing::Values(CurveCase{1.0f / 60.0f, 1.0f, 10.0f, 10},
                                           CurveCase{1.0f / 30.0f, 0.8f, 8.0f, 10}, CurveCase{0.1f, 2.0f, 10.0f, 5},
                                           CurveCase{0.25f, 1.25f, 10.0f, 8}));

TEST_F(AnimationWorld, CurvesOfALayerWithoutWeightWriteNothing) {
    Animator& a = animator(kShooter);
    EXPECT_FLOAT_EQ(a.get_layer_weight(1), 0.0f) << "layers above the base start at weight 0";
    a.play("Shoot");
    frames(2);
    // The state is 0.125 s in, where the curve itself stands at 0.5. Reading 0 therefore comes
    // from the missing weight and not from the curve.
    EXPECT_FLOAT_EQ(a.get_float("Shot"), 0.0f);
    // The state's time ran on while the layer had no weight, so the curve comes in at its present
    // point and not at its start.
    a.set_layer_weight(1, 1.0f);
    frames(2);  // normalised time 0.375: half-way down from the peak
    EXPECT_FLOAT_EQ(a.get_float("Shot"), 0.5f);
}

TEST_F(AnimationWorld, CurvesBlendOverATransition) {
    Animator& a = animator(kShooter);
    a.set_layer_weight(1, 1.0f);
    frames(1);
    a.cross_fade_in_fixed_time("Shoot", 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(a.get_float("AimWeight"), 0.0f);  // Empty has no curve: the default, 0
    frames(4);
    // Four frames are half of the one-second blend. The curve is a constant 1 and the missing one
    // counts as the default 0, which gives 0.5.
    EXPECT_FLOAT_EQ(a.get_float("AimWeight"), 0.5f);
    frames(4);
    EXPECT_FLOAT_EQ(a.get_float("AimWeight"), 1.0f);
}

// --- state behaviours
// -----------------------------------------------------------------------------------------

std::vector<std::string>* journal = nullptr;

enum class Side { left, right };

// Writes the calls it receives to the shared journal. The animator makes the instances from the
// data, so a test has no pointer to them and reads their calls from there.
class Journal : public StateMachineBehaviour {
public:
    // Filled from the data. It tells the entries of different states apart.
    std::string label;

    void note(const char* what, const AnimatorStateInfo& s) {
        // Gives entries such as "I:enter Base Layer.Idle". With no journal set it does nothing, so
        // the behaviour can also run under fixtures that do not collect calls.
        if (journal) journal->push_back(label + ":" + what + " " + s.full_name);
    }
    void on_state_enter(Animator&, const AnimatorStateInfo& s, int) override { note("enter", s); }
    void on_state_update(Animator&, const AnimatorStateInfo& s, int) override { note("update", s); }
    void on_state_exit(Animator&, const AnimatorStateInfo& s, int) override { note("exit", s); }

    static void reflect(RecordRegistry<Journal>& r) { r.field("label", &Journal::label); }
};

/// Counts its updates from the data's "hits" and tells its other fields on entry.
class Counter : public StateMachineBehaviour {
public:
    std::string label;
    int32_t hits = 0;
    float window = 0.0f;
    // The default differs from the "Right" in the test data, so an unread field would show.
    Side side = Side::left;
    Vector3 offset;

    void on_state_enter(Animator&, const AnimatorStateInfo&, int) override {
        if (journal)
            journal->push_back(
                fmt::format("{} {} {} {}", label, window, side == Side::right ? "Right" : "Left", to_string(offset)));
    }
    void on_state_update(Animator&, const AnimatorStateInfo&, int) override {
        // Counts before writing: starting from 3 in the data, the first entry reads "hit 4".
        ++hits;
        if (journal) journal->push_back(label + " hit " + std::to_string(hits));
    }

    // Covers one field of each kind: text, whole number, float, enum and vector. The order matters
    // to one test, which expects "label, hits" at the head of the list of known fields.
    static void reflect(RecordRegistry<Counter>& r) {
        r.field("label", &Counter::label)
            .field("hits", &Counter::hits)
            .field("window", &Counter::window)
            .field("side", &Counter::side)
            .field("offset", &Counter::offset);
    }
};

/// Plays "Walk" when its state is entered: the request waits for the next update.
class PlayOnEnter : public StateMachineBehaviour {
public:
    void on_state_enter(Animator& a, const AnimatorStateInfo&, int) override { a.play("Walk"); }
};

/// Rebinds its animator from inside the update.
class RebindOnUpdate : public StateMachineBehaviour {
public:
    void on_state_update(Animator& a, const AnimatorStateInfo&, int) override { a.rebind(); }
};

// Runs during static initialisation, before main starts any test; the constant exists to give the
// lambda a place to run. The strings are the names used in the JSON, for the enum's values as well
// as for the types.
const bool registered = [] {
    reflect_enum<Side>({{"Left", Side::left}, {"Right", Side::right}});
    register_state_behaviour<Journal>("Journal");
    register_state_behaviour<Counter>("Counter");
    register_state_behaviour<PlayOnEnter>("PlayOnEnter");
    return register_state_behaviour<RebindOnUpdate>("RebindOnUpdate");
}();

class StateBehaviourTest : public AnimationWorld {
protected:
    void SetUp() override { journal = &moments; }
    // The vector is a member of this class and is destroyed before the world in the base class.
    // Clearing the pointer first keeps a late call from writing to a vector that is gone.
    void TearDown() override { journal = nullptr; }
    // Empties the list as it hands it over, so each expectation sees the calls since the previous
    // one.
    std::vector<std::string> take() {
        auto out = moments;
        moments.clear();
        return out;
    }
    std::vector<std::string> moments;
};

// The labels "I" and "W" mark whose call an entry is. The blend of 0.25 spans two frames of 1/8 s
// after the one that starts it.
constexpr const char* kJournalled = R"({
  "parameters": [{"name": "Go", "type": "bool"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "loop": true, "behaviours": [{"type": "Journal", "fields": {"label": "I"}}],
     "transitions": [{"to": "Walk", "duration": 0.25, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
    {"name": "Walk", "loop": true, "behaviours": [{"type": "Journal", "fields": {"label": "W"}}]}]}]})";

TEST_F(StateBehaviourTest, TheNewStateIsEnteredAfterTheOldOneIsLeftAtTheEndOfTheTransition) {
    Animator& a = animator(kJournalled);
    frames(1);
    // Entering and the first update fall in the same frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"I:enter Base Layer.Idle", "I:update Base Layer.Idle"}));
    a.set_bool("Go", true);
    frames(2);  // the transition starts, then runs: the source keeps its updates, Walk gets nothing yet
    EXPECT_EQ(take(), (std::vector<std::string>{"I:update Base Layer.Idle", "I:update Base Layer.Idle"}));
    frames(1);  // 0.25 s have passed
    // The change is complete within one frame: the old state is told first, then the new one is
    // entered and gets its first update at once. "Idle" gets no further update in this frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"I:exit Base Layer.Idle", "W:enter Base Layer.Walk",
                                                "W:update Base Layer.Walk"}));
}

TEST_F(StateBehaviourTest, EachAnimatorHasItsOwnInstancesWithTheFieldsOfTheData) {
    auto controller = controller_from(R"({"layers": [{"name": "Base Layer", "states": [{"name": "Idle", "behaviours": [
        {"type": "Counter", "fields": {"label": "x", "hits": 3, "window": 0.75, "side": "Right", "offset": [1, 2, 3]}}]}]}]})");
    // Both animators point to the same controller object, so anything kept in it instead of in the
    // animator would be common to both.
    for (int i = 0; i < 2; ++i) w.create("g" + std::to_string(i)).add<Animator>().controller = controller;
    // The entries below also show the order: the first animator finishes entering and updating
    // before the second begins.
    frames(1);
    // Shared instances would count on from each other's hits.
    EXPECT_EQ(take(), (std::vector<std::string>{"x 0.75 Right (1.00, 2.00, 3.00)", "x hit 4",
                                                "x 0.75 Right (1.00, 2.00, 3.00)", "x hit 4"}));
}

struct FieldErrorCase {
    const char* fields;
    const char* message;
};

void PrintTo(const FieldErrorCase& c, std::ostream* os) { *os << c.fields; }

class StateBehaviourFieldTest : public AnimationWorld, public ::testing::WithParamInterface<FieldErrorCase> {};

TEST_P(StateBehaviourFieldTest, AFieldThatDoesNotFitIsReportedAndTheOthersKeepTheirDefaults) {
    // The controller itself must parse, as the helper checks. Whether the fields fit the behaviour
    // is found out later, when the animator makes its instances in the first frame.
    animator(std::string(R"({"layers": [{"name": "L", "states": [{"name": "S", "behaviours": [
        {"type": "Counter", "fields": )") +
             GetParam().fields + "}]}]}]}");
    frames(1);
    // The place is given as layer and state, then the behaviour's type, so one log line leads to
    // the right spot in the data.
    EXPECT_TRUE(w.log().contains(std::string("state \"L.S\", behaviour Counter: ") + GetParam().message))
        << ::testing::PrintToString(w.log().lines());
}

// Values are not bent to fit: 2.5 is not rounded for a whole-number field, and two numbers are not
// filled up to three. An unknown name is answered with the list of known ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateBehaviourFieldTest,
    ::testing::Values(FieldErrorCase{R"({"labl": "x"})", "Counter has no field \"labl\" (fields: label, hits"},
                      FieldErrorCase{R"({"hits": 2.5})", "field \"hits\": expected a whole number"},
                      FieldErrorCase{R"({"window": "wide"})", "field \"window\": expected a number"},
                      FieldErrorCase{R"({"side": "Up"})", "field \"side\": \"Up\" is no value of"},
                      FieldErrorCase{R"({"offset": [1, 2]})", "field \"offset\": expected 3 numbers"}));

TEST_F(StateBehaviourTest, AnUnregisteredBehaviourIsReportedOncePerController) {
    // The unknown type stands before the known one, so a failure that ended the list early would
    // silence "Journal" too.
    auto controller = controller_from(R"({"layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "behaviours": [{"type": "NoSuchBehaviour"}, {"type": "Journal", "fields": {"label": "J"}}]}]}]})");
    for (int i = 0; i < 3; ++i) {
        Animator& a = w.create("Guard " + std::to_string(i)).add<Animator>();
        a.controller = controller;
    }
    frames(1);
    EXPECT_EQ(w.log().count("state behaviour \"NoSuchBehaviour\" is not registered"), 1);
    // The one report is made for the first animator that meets the problem; the other two share
    // its controller and stay quiet.
    EXPECT_TRUE(w.log().contains("object \"Guard 0\""));
    // Three animators with one enter and one update each.
    EXPECT_EQ(take().size(), 6u) << "the registered behaviour still runs on every animator";
}

TEST_F(StateBehaviourTest, PlayFromAnEnterCallTakesEffectAtTheNextUpdate) {
    Animator& a = animator(R"({"layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "loop": true, "behaviours": [{"type": "PlayOnEnter"}]},
        {"name": "Walk", "loop": true, "behaviours": [{"type": "Journal", "fields": {"label": "W"}}]}]}]})");
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Walk"));
    // The first frame wrote nothing, as Idle's behaviour keeps no journal. Both entries come from
    // the second frame, in which the request is applied and "Walk" is updated straight away.
    EXPECT_EQ(take(), (std::vector<std::string>{"W:enter Base Layer.Walk", "W:update Base Layer.Walk"}));
}

TEST_F(StateBehaviourTest, RebindFromInsideTheUpdateWaitsForItsEnd) {
    // "RebindOnUpdate" is listed before "Journal", so the rebind is asked for while another
    // behaviour of the same state still has its update to come. That update must still arrive.
    Animator& a = animator(R"({"parameters": [{"name": "Speed", "type": "float", "default": 0.5}],
        "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "loop": true, "behaviours": [{"type": "RebindOnUpdate"}, {"type": "Journal", "fields": {"label": "I"}}]}]}]})");
    a.set_float("Speed", 3.0f);
    frames(2);
    // Each update runs to its end with the instances it started with, then starts over.
    EXPECT_EQ(take(), (std::vector<std::string>{"I:enter Base Layer.Idle", "I:update Base Layer.Idle",
                                                "I:enter Base Layer.Idle", "I:update Base Layer.Idle"}));
    // The value 3 set before the first frame is gone, since the rebind puts parameters back to the
    // defaults of the data.
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 0.5f);
}

// --- names -------------------------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    bool matches;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.name << (c.matches ? "\" matches" : "\" does not match");
}

class StateNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(StateNameTest, IsNameTakesTheFullNameTheNameInTheLayerOrTheShortName) {
    AnimatorStateInfo info;
    // Nothing else of the state info is filled in, so the three accepted forms have to be derived
    // from this one string.
    info.full_name = "Base Layer.Action.SnapNeck";
    EXPECT_EQ(info.is_name(GetParam().name), GetParam().matches) << GetParam().name;
}

// A match must begin at a part of the name and run to its end. "Neck" and "Layer.Action.SnapNeck"
// are both endings of the full name but start in the middle of a part, and "Action" stops too
// early. The empty name matches nothing.
INSTANTIATE_TEST_SUITE_P(Names, StateNameTest,
                         ::testing::Values(NameCase{"Base Layer.Action.SnapNeck", true},
                                           NameCase{"Action.SnapNeck", true}, NameCase{"SnapNeck", true},
                                           NameCase{"Action", false}, NameCase{"Base Layer", false},
                                           NameCase{"Neck", false}, NameCase{"Layer.Action.SnapNeck", false},
                                           NameCase{"", false}));

TEST_F(AnimationWorld, StatesInGroupsArePlayedByAnyOfTheirNames) {
    Animator& a = animator(R"({"layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "loop": true}, {"name": "Action.SnapNeck", "length": 2}]}]})");
    for (const char* name : {"Base Layer.Action.SnapNeck", "Action.SnapNeck", "SnapNeck"}) {
        // Going back to "Idle" makes each name cause a real change. Otherwise the state reached by
        // the previous name would still be current and a failed lookup would go unnoticed.
        a.play("Idle");
        frames(1);
        a.play(name);
        frames(1);
        EXPECT_EQ(a.get_current_state_info(0).full_name, "Base Layer.Action.SnapNeck") << name;
    }
    // The overload for hashes takes the hash of the full name, layer included, and finds the layer
    // from it.
    a.play(Animator::string_to_hash("Base Layer.Idle"));
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
}

}  // namespace
}  // namespace engine
