/*
 * Drives the input system one simulated frame at a time and checks what gameplay code would read
 * from it. Events are queued on a ScriptedInput backend under a frame number, the world is stepped
 * to that frame, and Input is then queried by name, id, key or touch index. Values and edges
 * belong to the frame last stepped, so the order of scheduling, stepping and reading is the
 * substance of each test. The later tests skip the shared fixture and load binding tables and
 * event scripts from JSON, checking both the result and the logged complaint.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Shared setup for tests on the default bindings. Each test gets a fresh world, so frame counting
// restarts and no key stays held from another test.
class InputTest : public ::testing::Test {
protected:
    // install_input runs before add_backend because members initialise in declaration order, and
    // script is created through the input reference bound just before it.
    InputTest() : input(install_input(w.world())), script(input.add_backend<ScriptedInput>()) {}

    /// Runs up to and including frame `frame`.
    void run_to(int64_t frame) {
        while (w->time().frame_count() < frame) w.step();
    }

    // Must stay declared above the two references: they are bound from it during construction and
    // refer to objects reached through it.
    TestWorld w;
    Input& input;
    ScriptedInput& script;
};

// --- named axes -------------------------------------------------------------------------------

TEST_F(InputTest, KeyAxisEasesInAndFallsBackWhileTheRawValueJumps) {
    // Held for frames 1 to 10 and up in frame 11. At 60 frames a second and 3 units per second the
    // eased value moves 0.05 a frame, so ten frames give 0.5 and the first frame after release
    // gives 0.45.
    script.at(1).press(KeyCode::D);
    script.at(11).release(KeyCode::D);
    run_to(1);
    EXPECT_FLOAT_EQ(input.get_axis_raw("Horizontal"), 1.0f);
    EXPECT_NEAR(input.get_axis("Horizontal"), 3.0f / 60.0f, 1e-4f);  // sensitivity 3 per second
    run_to(10);
    EXPECT_NEAR(input.get_axis("Horizontal"), 0.5f, 1e-4f);
    run_to(11);
    EXPECT_FLOAT_EQ(input.get_axis_raw("Horizontal"), 0.0f);
    EXPECT_NEAR(input.get_axis("Horizontal"), 0.45f, 1e-4f);  // gravity 3 per second
    // From 0.45 the fall needs nine more frames, so rest is reached around frame 20 and frame 40
    // also shows that the value does not run past zero.
    run_to(40);
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), 0.0f);
}

// After 29 frames to the right the axis is near 1. If it merely eased towards the left key, frame
// 30 would still read about 0.95; the expected -0.05 is one step of 3/60 taken from zero, so the
// old value is dropped the moment the direction reverses.
TEST_F(InputTest, OppositeKeySnapsThroughZero) {
    script.at(1).press(KeyCode::RightArrow);
    script.at(30).release(KeyCode::RightArrow).press(KeyCode::LeftArrow);
    run_to(29);
    ASSERT_GT(input.get_axis("Horizontal"), 0.9f);
    run_to(30);
    EXPECT_NEAR(input.get_axis("Horizontal"), -3.0f / 60.0f, 1e-4f);
}

// The raw value is the sum of both directions, not the key pressed last, so W and S together read
// as rest.
TEST_F(InputTest, BothKeysOfAPairCancel) {
    script.at(1).press(KeyCode::W).press(KeyCode::S);
    run_to(5);
    EXPECT_FLOAT_EQ(input.get_axis_raw("Vertical"), 0.0f);
}

// One stick deflection and the axis value it should produce. The name becomes part of the
// generated test name, so it has to be unique within the suite and limited to letters, digits and
// underscores.
struct AnalogCase {
    const char* name;
    const char* axis;
    GamepadAxis pad;
    float stick, expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the struct's
// namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const AnalogCase& c, std::ostream* os) { *os << c.name; }

class AnalogAxes : public InputTest, public ::testing::WithParamInterface<AnalogCase> {};

// Reading in the very frame the stick moves is what proves there is no smoothing: an eased axis
// would have covered only 0.05 by then.
TEST_P(AnalogAxes, SticksAreNotSmoothedAndHaveADeadZone) {
    const AnalogCase& c = GetParam();
    script.at(1).set_gamepad_axis(c.pad, c.stick);
    run_to(1);
    EXPECT_NEAR(input.get_axis(c.axis), c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Gamepad, AnalogAxes,
    ::testing::Values(AnalogCase{"left_full", "Horizontal", GamepadAxis::LeftX, 1.0f, 1.0f},
                      AnalogCase{"left_half_up", "Vertical", GamepadAxis::LeftY, 0.5f, 0.4995f},
                      AnalogCase{"right_in_dead_zone", "RightAnalogHorizontal", GamepadAxis::RightX, 0.1f, 0.0f},
                      AnalogCase{"right_past_dead_zone", "RightAnalogVertical", GamepadAxis::RightY, -0.595f, -0.5f},
                      AnalogCase{"beyond_rim_clamped", "RightAnalogHorizontal", GamepadAxis::RightX, 1.7f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, MouseAxesReadThisFramesMovementOnly) {
    // Gives the pointer a known starting place, so that frame 2 measures a movement of (20, -10)
    // rather than a jump from wherever it began.
    script.at(1).move_mouse({100, 100});
    script.at(2).move_mouse({120, 90});
    script.at(3).scroll(2.0f);
    run_to(2);
    EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 2.0f);  // 20 pixels x 0.1
    EXPECT_FLOAT_EQ(input.get_axis("Mouse Y"), -1.0f);
    EXPECT_EQ(input.mouse_position(), (Vector2{120, 90}));
    // Frame 3 has no pointer movement, so the mouse axis is back at 0 at once, while the wheel's 2
    // notches x 0.1 give 0.2 for this single frame.
    run_to(3);
    EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.get_axis("Mouse ScrollWheel"), 0.2f);
    run_to(4);
    EXPECT_FLOAT_EQ(input.get_axis("Mouse ScrollWheel"), 0.0f);
}

// Several sources feed one axis and the one with the greater magnitude is reported, sign included.
// A scripted value is not eased: at 0.05 a frame it could only have reached -0.2 by frame 4.
TEST_F(InputTest, ScriptedAxisHoldsUntilSetAgainAndTheLargerValueWins) {
    script.at(1).set_axis("Horizontal", -0.3f);
    script.at(5).set_gamepad_axis(GamepadAxis::LeftX, 0.8f);
    script.at(8).set_axis("Horizontal", 0.0f);
    run_to(4);
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), -0.3f);
    run_to(5);
    EXPECT_NEAR(input.get_axis("Horizontal"), 0.8f, 1e-3f);  // farther from rest than the script's value
    // Steps may be added while the script is running, and out of frame order, since frame 8 is
    // already queued. The frame must still lie ahead, which is why this comes before run_to(6).
    script.at(6).set_gamepad_axis(GamepadAxis::LeftX, 0.0f);
    run_to(6);
    // The script's -0.3 was never cleared, only outweighed, so it shows again once the stick is
    // centred.
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), -0.3f);
    run_to(8);
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownNameReadsRestAndIsReportedOnce) {
    run_to(1);
    EXPECT_FLOAT_EQ(input.get_axis("Sideways"), 0.0f);
    EXPECT_FALSE(input.get_button("Jetpack"));
    EXPECT_FALSE(input.get_button_down("Jetpack"));
    EXPECT_EQ(w.log().count("no axis named \"Sideways\""), 1);
    // Two different queries used the unknown name, yet one line is logged, so a lookup repeated in
    // every frame does not flood the log.
    EXPECT_EQ(w.log().count("no button named \"Jetpack\""), 1);
}

// --- named buttons and keys ---------------------------------------------------------------------

TEST_F(InputTest, ButtonEdgesLastOneFrame) {
    // Space is bound to the button called "X", so the named button and the key are expected to
    // show the same edges: down in frame 2 only, up in frame 5 only, held from 2 to 4.
    script.at(2).press(KeyCode::Space);
    script.at(5).release(KeyCode::Space);
    run_to(1);
    EXPECT_FALSE(input.get_button("X"));
    run_to(2);
    EXPECT_TRUE(input.get_button("X"));
    EXPECT_TRUE(input.get_button_down("X"));
    EXPECT_TRUE(input.get_key_down(KeyCode::Space));
    run_to(3);
    EXPECT_TRUE(input.get_button("X"));
    EXPECT_FALSE(input.get_button_down("X"));
    run_to(5);
    EXPECT_FALSE(input.get_button("X"));
    EXPECT_TRUE(input.get_button_up("X"));
    EXPECT_TRUE(input.get_key_up(KeyCode::Space));
    run_to(6);
    EXPECT_FALSE(input.get_button_up("X"));
}

// A named button and one way to press it. The press is a function because keys, mouse buttons, pad
// buttons, triggers and scripted names go through different calls on the step.
struct ButtonCase {
    const char* name;
    const char* button;
    std::function<void(ScriptedInput::Step&)> press;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ActionButtons : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

// The function fills in the step for frame 1, so the down edge has to appear in that same frame
// whichever device it came from.
TEST_P(ActionButtons, EachDeviceBindingPressesTheNamedButton) {
    GetParam().press(script.at(1));
    run_to(1);
    EXPECT_TRUE(input.get_button_down(GetParam().button));
}

// A trigger is an analog axis, so that case shows that a pull of 0.6 counts as a press. The last
// case presses by button name and involves no device binding.
INSTANTIATE_TEST_SUITE_P(
    Bindings, ActionButtons,
    ::testing::Values(ButtonCase{"jump_key", "X", [](auto& s) { s.press(KeyCode::Space); }},
                      ButtonCase{"jump_pad", "X", [](auto& s) { s.press(GamepadButton::X); }},
                      ButtonCase{"attack_mouse", "RB", [](auto& s) { s.press(MouseButton::Left); }},
                      ButtonCase{"defend_pad", "LB", [](auto& s) { s.press(GamepadButton::LeftShoulder); }},
                      ButtonCase{"trigger_axis", "RT",
                                 [](auto& s) { s.set_gamepad_axis(GamepadAxis::RightTrigger, 0.6f); }},
                      ButtonCase{"sprint_key", "LeftStickClick", [](auto& s) { s.press(KeyCode::LeftShift); }},
                      ButtonCase{"door_pad", "UnlockDoor", [](auto& s) { s.press(GamepadButton::DPadUp); }},
                      ButtonCase{"scripted_name", "Start", [](auto& s) { s.press_button("Start"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the names gameplay code may ask for: a name that is missing, or present with an empty
// list, could never be pressed by a device.
TEST_F(InputTest, EveryActionButtonNameIsBound) {
    for (const char* name : {"A", "B", "X", "Y", "RB", "LB", "RT", "LT", "LeftStickClick", "RightStickClick", "Start",
                             "Back", "UnlockDoor"}) {
        const ButtonDef* def = input.bindings().button(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_FALSE(def->bindings.empty()) << name;
    }
}

// Neither the button nor the stick is released by the script. Losing the pad alone has to bring
// both to rest, in the same frame and without easing, or a character would keep running after the
// cable is pulled.
TEST_F(InputTest, DisconnectedGamepadReadsRest) {
    script.at(1).press(GamepadButton::A).set_gamepad_axis(GamepadAxis::LeftX, 1.0f);
    script.at(2).connect_gamepad(false);
    run_to(1);
    EXPECT_TRUE(input.get_button("A"));
    run_to(2);
    EXPECT_FALSE(input.get_button("A"));
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), 0.0f);
}

// Virtual buttons are set from outside the frame loop, for example by on-screen controls. The held
// state changes immediately, but the edge waits for the next step so that code running in that
// frame gets to see it exactly once.
TEST_F(InputTest, VirtualPressBetweenFramesIsSeenAsAnEdgeInTheNextFrame) {
    run_to(3);
    input.set_virtual_button("Y", true);
    EXPECT_TRUE(input.get_button("Y"));
    EXPECT_FALSE(input.get_button_down("Y"));  // belongs to the coming frame
    w.step();
    EXPECT_TRUE(input.get_button_down("Y"));
    w.step();
    EXPECT_FALSE(input.get_button_down("Y"));
    input.set_virtual_button("Y", false);
    w.step();
    EXPECT_TRUE(input.get_button_up("Y"));
}

// Press and release both happen before a frame runs, so comparing held states between frames would
// miss the tap. Both edges are therefore reported together in the next frame while the button
// already reads as not held.
TEST_F(InputTest, TapWithinOneGapIsStillSeen) {
    run_to(1);
    input.set_virtual_button("A", true);
    input.set_virtual_button("A", false);
    w.step();
    EXPECT_TRUE(input.get_button_down("A"));
    EXPECT_TRUE(input.get_button_up("A"));
    EXPECT_FALSE(input.get_button("A"));
}

// The ids are taken before the first frame and stay usable afterwards, so callers can look a name
// up once and keep the result. A is the negative key of the axis, hence -1.
TEST_F(InputTest, IdsReadLikeNames) {
    const Input::AxisId h = input.axis_id("Horizontal");
    const Input::ButtonId x = input.button_id("X");
    script.at(1).press(KeyCode::A).press(KeyCode::Space);
    run_to(1);
    EXPECT_FLOAT_EQ(input.get_axis_raw(h), -1.0f);
    EXPECT_TRUE(input.get_button_down(x));
}

// --- touches ----------------------------------------------------------------------------------------

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    // Nothing is scheduled for frame 3, which makes the finger Stationary there. In frame 4 the
    // lifted finger is still listed, as Ended, and it disappears only in frame 5.
    script.at(1).touch_down(7, {100, 50});
    script.at(2).touch_move(7, {110, 50});
    script.at(4).touch_up(7);
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        w.step();
        ASSERT_EQ(input.touch_count(), 1);
        EXPECT_EQ(input.get_touch(0).phase, phase) << "frame " << w->time().frame_count();
        EXPECT_EQ(input.get_touch(0).finger_id, 7);
    }
    // Lifting the finger carries no position of its own, so the last one it moved to is kept.
    EXPECT_EQ(input.get_touch(0).position, (Vector2{110, 50}));
    w.step();
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_EQ(input.get_touch(0).finger_id, 0);  // outside the range: a default touch
}

// Touches are listed in the order the fingers came down, and each has its own phase: the first has
// been resting since frame 1 while the second is new.
TEST_F(InputTest, SecondFingerIsItsOwnTouch) {
    script.at(1).touch_down(0, {10, 10});
    script.at(2).touch_down(1, {500, 10});
    run_to(2);
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.get_touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.get_touch(1).phase, TouchPhase::Began);
}

// --- binding files and scripts ------------------------------------------------------------------------

std::string assets_dir() {
    // The environment variable lets a run use another asset folder. Unset and empty are treated
    // alike, so an empty setting cannot turn into paths starting at the root.
    const char* dir = std::getenv("GS_ASSETS_DIR");
    return dir && *dir ? dir : GS_SOURCE_ASSETS_DIR;
}

// Keeps the two copies of the default table in step. Equal counts plus a match for each built-in
// entry mean the file has nothing extra either, so changing a default in code or in the file
// requires changing the other.
TEST(InputBindingsFile, TheShippedFileSpellsTheBuiltInTable) {
    TestWorld w;
    auto file = load_input_bindings(assets_dir() + "/input/bindings.json");
    ASSERT_TRUE(file.has_value()) << "see the log";
    InputBindings defaults = InputBindings::defaults();
    ASSERT_EQ(file->axes.size(), defaults.axes.size());
    ASSERT_EQ(file->buttons.size(), defaults.buttons.size());
    for (const AxisDef& a : defaults.axes) {
        const AxisDef* f = file->axis(a.name);
        ASSERT_NE(f, nullptr) << a.name;
        EXPECT_EQ(*f, a) << a.name;
    }
    for (const ButtonDef& b : defaults.buttons) {
        const ButtonDef* f = file->button(b.name);
        ASSERT_NE(f, nullptr) << b.name;
        EXPECT_EQ(*f, b) << b.name;
    }
}

// Merging works by whole entries: "X" loses Space because its list is replaced, not extended,
// "Dash" is added, and "RB", which the file does not mention, keeps its binding.
TEST(InputBindingsFile, EntriesReplaceTheirNameOnly) {
    TestWorld w;
    auto file = parse_input_bindings(R"({"buttons": {"X": [{"key": "J"}], "Dash": [{"key": "K"}]}})", "test");
    ASSERT_TRUE(file);
    InputBindings t = InputBindings::defaults();
    t.merge(*file);
    // Input is added with the merged table directly, because install_input would bring its own.
    Input& input = w->add_system<Input>(t);
    auto& script = input.add_backend<ScriptedInput>();
    script.at(1).press(KeyCode::Space).press(KeyCode::K);
    script.at(2).press(KeyCode::J);
    w.step();
    EXPECT_FALSE(input.get_button("X"));  // Space no longer jumps
    EXPECT_TRUE(input.get_button("Dash"));
    EXPECT_NE(input.bindings().button("RB"), nullptr);
    w.step();
    EXPECT_TRUE(input.get_button("X"));
}

// A faulty binding text and a piece of the message it must leave in the log.
struct BadBindings {
    const char* name;
    const char* json;
    const char* says;
};

void PrintTo(const BadBindings& c, std::ostream* os) { *os << c.name; }

class BadBindingFiles : public ::testing::TestWithParam<BadBindings> {};

TEST_P(BadBindingFiles, AreReportedWithTheirPlace) {
    TestWorld w;
    EXPECT_FALSE(parse_input_bindings(GetParam().json, "bindings.json").has_value());
    EXPECT_TRUE(w.log().contains(GetParam().says)) << w.log().lines().back();
}

// Text that is not JSON is located by line and column, such as column 28 for the first digit of
// 1e400, a number too large for a double. Valid JSON with wrong content is located by its path,
// such as buttons.X[0].key, with list indexes counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindingFiles,
    ::testing::Values(BadBindings{"not_json", "{axes:", "bindings.json, line 1, column 2: not valid JSON"},
                      BadBindings{"number_out_of_range", R"({"axes": {"H": {"gravity": 1e400}}})",
                                  "bindings.json, line 1, column 28: not valid JSON (number 1e400 is beyond"},
                      BadBindings{"unknown_key", R"({"buttons": {"X": [{"key": "Spacebar"}]}})",
                                  "bindings.json, buttons.X[0].key: unknown key \"Spacebar\""},
                      BadBindings{"one_key_pair", R"({"axes": {"H": {"bindings": [{"keys": ["A"]}]}}})",
                                  "axes.H.bindings[0].keys: expected [negative key, positive key]"},
                      BadBindings{"no_bindings", R"({"axes": {"H": {"gravity": 3}}})",
                                  "axes.H.bindings: expected a list"},
                      BadBindings{"bad_number", R"({"axes": {"H": {"gravity": "fast", "bindings": []}}})",
                                  "axes.H.gravity: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is reported but is not fatal: the game still starts with usable controls.
TEST(InputInstall, UnreadableBindingsFileKeepsTheDefaults) {
    TestWorld w;
    Input& input = install_input(w.world(), "/nonexistent/bindings.json");
    EXPECT_TRUE(w.log().contains("/nonexistent/bindings.json: cannot be read"));
    EXPECT_NE(input.bindings().axis("Horizontal"), nullptr);
}

TEST(InputScriptFile, ReplaysItsEventsAtTheirFrames) {
    TestWorld w;
    Input& input = install_input(w.world());
    auto script = ScriptedInput::parse(R"({"events": [
        {"frame": 2, "press": "D"}, {"frame": 3, "release": "D"},
        {"frame": 3, "touchDown": 1, "at": [5, 6]}, {"frame": 4, "axis": "Vertical", "value": 1}
    ]})",
                                       "run.json");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->last_frame(), 4);
    // The parsed script is moved out of the optional into a backend that Input then owns, so the
    // local variable must not be used after this.
    input.add_backend(std::make_unique<ScriptedInput>(std::move(*script)));
    // Two steps reach frame 2, where D goes down. The next frame holds two events, the release and
    // the touch, and both must take effect.
    w.step(2);
    EXPECT_TRUE(input.get_key_down(KeyCode::D));
    w.step();
    EXPECT_TRUE(input.get_key_up(KeyCode::D));
    EXPECT_EQ(input.touch_count(), 1);
    w.step();
    EXPECT_FLOAT_EQ(input.get_axis("Vertical"), 1.0f);
}

TEST(InputScriptFile, BadEventNamesItsIndex) {
    TestWorld w;
    // The first event is valid, so the reported index must be 1, counting from 0. Frame 0 is
    // refused below because the first step of a world is frame 1 and such an event could never
    // play.
    EXPECT_FALSE(
        ScriptedInput::parse(R"({"events": [{"frame": 1, "press": "D"}, {"frame": 2, "jump": true}]})", "run.json"));
    EXPECT_TRUE(w.log().contains("input script run.json, events[1]: no action"));
    EXPECT_FALSE(ScriptedInput::parse(R"({"events": [{"frame": 0, "press": "D"}]})", "run.json"));
    EXPECT_TRUE(w.log().contains("\"frame\" expects a frame number from 1"));
    EXPECT_FALSE(ScriptedInput::parse(R"({"events": [{"frame": 1e400}]})", "run.json"));
    EXPECT_TRUE(w.log().contains("input script run.json, line 1, column 23: not valid JSON (number 1e400"));
}

}  // namespace
}  // namespace engine
