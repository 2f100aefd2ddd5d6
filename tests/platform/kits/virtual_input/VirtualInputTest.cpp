/*
 * Drives the on-screen joystick, button and touchpad with scripted touches and mouse moves, and
 * checks what game code then reads from Input by name. Events are queued for a numbered frame, and
 * stepping the world plays them: a control turns them into virtual axes and buttons, and a reader
 * behaviour copies those in its update. A control starts inactive, so a test sets its fields and
 * then activates it before stepping. Frame numbers count from the first step, so the queued frames
 * and the step calls must be changed together.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/virtual_input/VirtualButton.h"
#include "platform/kits/virtual_input/VirtualJoystick.h"
#include "platform/kits/virtual_input/VirtualTouchpad.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

/// Reads the named input in its frame update, as the controller kit does.
class Reader : public Behaviour {
public:
    float horizontal = 0, vertical = 0, look_x = 0;
    bool jump_down = false, jump_held = false;
    void on_update() override {
        const Input& in = *world().system<Input>();
        horizontal = in.get_axis("Horizontal");
        vertical = in.get_axis("Vertical");
        look_x = in.get_axis("Mouse X");
        // True just for the frame in which the press begins, while the held reading below stays
        // true until release.
        jump_down = in.get_button_down("X");
        jump_held = in.get_button("X");
    }
    static void reflect(Registry<Reader>&) {}
};

class VirtualInputTest : public ::testing::Test {
protected:
    VirtualInputTest() {
        // Touch positions in the tests are points in this 1280 by 720 view.
        install_render(w.world(), 1280, 720);
        input = &install_input(w.world());
        install_ui(w.world());
        script = &input->add_backend<ScriptedInput>();
        canvas = &w.create("Canvas");
        canvas->add<RectTransform>();
        canvas->add<Canvas>();
        // Created before any control, yet the tests expect it to see a control's new value in the
        // same frame. Controls must therefore publish their values before behaviours update,
        // whatever the order of creation.
        reader = &w.create_with<Reader>("kit");
    }

    /// A control of type T covering (x, y, size, size), made inactive first so fields come before creation.
    template <class T>
    T& control(const char* name, float x, float y, float size) {
        GameObject& o = w.create(name, &canvas->transform());
        o.set_active(false);
        RectTransform& rt = o.add<RectTransform>();
        // With the pivot at the corner, the position passed to place is the corner of the control
        // and not its centre.
        rt.pivot = {0, 0};
        rt.place({0, 0}, {x, y}, {size, size});
        o.add<Image>();
        // Still inactive when returned: the caller has to activate the object, or the control will
        // not respond.
        return o.add<T>();
    }

    TestWorld w;
    Input* input = nullptr;
    ScriptedInput* script = nullptr;
    GameObject* canvas = nullptr;
    Reader* reader = nullptr;
};

// The joystick of these tests covers (100, 100) to (300, 300): centre (200, 200), half size 100.

TEST_F(VirtualInputTest, JoystickTurnsADragIntoTheNamedAxes) {
    VirtualJoystick& stick = control<VirtualJoystick>("JoyStick", 100, 100, 200);
    stick.game_object().set_active(true);
    // The value is the finger's offset from the centre over the half size: (250 - 200) / 100 =
    // 0.5. It follows the finger's position, not how far it moved in the frame.
    script->at(1).touch_down(0, {250, 200});
    script->at(2).touch_move(0, {200, 250});
    script->at(3).touch_move(0, {150, 150});
    script->at(4).touch_up(0);
    struct Frame {
        float h, v;
    } expected[] = {{0.5f, 0}, {0, 0.5f}, {-0.5f, -0.5f}, {0, 0}};
    for (const Frame& f : expected) {
        w.step();
        EXPECT_NEAR(reader->horizontal, f.h, 1e-4f) << "frame " << w->time().frame_count();
        EXPECT_NEAR(reader->vertical, f.v, 1e-4f) << "frame " << w->time().frame_count();
    }
    EXPECT_FALSE(stick.is_held());
}

TEST_F(VirtualInputTest, JoystickStaysInsideTheUnitCircleAndIgnoresTheCentre) {
    VirtualJoystick& stick = control<VirtualJoystick>("JoyStick", 100, 100, 200);
    stick.game_object().set_active(true);
    // Only 3 and 2 pixels off the centre, about 0.04 of the half size, which must read as exactly
    // zero.
    script->at(1).touch_down(0, {203, 198});
    // The offset is (3, 3) in half sizes. Scaling it to length one gives 0.7071 on each axis,
    // where limiting each axis by itself would give 1 and 1.
    script->at(2).touch_move(0, {500, 500});  // far past the corner
    w.step();
    EXPECT_EQ(stick.value(), Vector2::zero());
    w.step();
    EXPECT_NEAR(reader->horizontal, 0.7071f, 1e-3f);
    EXPECT_NEAR(reader->vertical, 0.7071f, 1e-3f);
}

TEST_F(VirtualInputTest, JoystickFollowsItsFirstFingerOnly) {
    VirtualJoystick& stick = control<VirtualJoystick>("JoyStick", 100, 100, 200);
    stick.game_object().set_active(true);
    script->at(1).touch_down(0, {250, 200});
    // If this second finger took over, the axis would read (120 - 200) / 100 = -0.8. Lifting it in
    // the next frame must not release the stick either.
    script->at(2).touch_down(1, {120, 200});
    script->at(3).touch_up(1);
    w.step(3);
    EXPECT_FLOAT_EQ(reader->horizontal, 0.5f);
}

TEST_F(VirtualInputTest, JoystickThatDisappearsUnderTheFingerLetsGo) {
    VirtualJoystick& stick = control<VirtualJoystick>("JoyStick", 100, 100, 200);
    stick.game_object().set_active(true);
    script->at(1).touch_down(0, {250, 200});
    w.step();
    ASSERT_FLOAT_EQ(reader->horizontal, 0.5f);
    // The finger is never lifted, so the stick itself has to zero its axis when it goes away;
    // otherwise she would keep moving.
    stick.game_object().set_active(false);
    w.step();
    EXPECT_FLOAT_EQ(reader->horizontal, 0.0f);
}

TEST_F(VirtualInputTest, PressStartedOutsideTheStickMovesNothing) {
    VirtualJoystick& stick = control<VirtualJoystick>("JoyStick", 100, 100, 200);
    stick.game_object().set_active(true);
    script->at(1).touch_down(0, {600, 200});
    // The finger ends where a proper press would read 0.5, so zero shows that the starting point
    // decides who owns the touch.
    script->at(2).touch_move(0, {250, 200});
    w.step(2);
    EXPECT_FLOAT_EQ(reader->horizontal, 0.0f);
}

TEST_F(VirtualInputTest, MouseDrivesTheStickOnTheDesktop) {
    VirtualJoystick& stick = control<VirtualJoystick>("JoyStick", 100, 100, 200);
    RectTransform& knob = w.create("knob", &stick.transform()).add<RectTransform>();
    stick.handle = &knob;
    stick.game_object().set_active(true);
    script->at(1).move_mouse({200, 200}).press(MouseButton::Left);
    script->at(2).move_mouse({200, 150});
    w.step(2);
    EXPECT_FLOAT_EQ(reader->vertical, -0.5f);
    // The knob moves in pixels from the centre, 150 - 200 = -50, while the axis reads the same
    // offset divided by 100.
    EXPECT_EQ(knob.anchored_position, (Vector2{0, -50}));
}

TEST_F(VirtualInputTest, CustomAxisNames) {
    VirtualJoystick& stick = control<VirtualJoystick>("SwingStick", 100, 100, 200);
    stick.horizontal_axis = "Swing";
    stick.game_object().set_active(true);
    script->at(1).touch_down(0, {150, 200});
    w.step();
    EXPECT_FLOAT_EQ(input->get_axis("Swing"), -0.5f);
    // The default name must stay untouched once another is set, or two sticks would write to one
    // axis.
    EXPECT_FLOAT_EQ(input->get_axis("Horizontal"), 0.0f);
}

// --- buttons and the look pad ------------------------------------------------------------------

TEST_F(VirtualInputTest, ButtonHoldsItsNamedButtonWhilePressed) {
    VirtualButton& jump = control<VirtualButton>("btn_Jump", 1000, 100, 100);
    jump.button_name = "X";
    jump.game_object().set_active(true);
    script->at(2).touch_down(4, {1050, 150});
    // Down in frame 2 and up in frame 5, so the steps below cover the frame before the press, its
    // first frame, a held frame and the release.
    script->at(5).touch_up(4);
    w.step();
    EXPECT_FALSE(reader->jump_held);
    w.step();
    EXPECT_TRUE(reader->jump_down);
    EXPECT_TRUE(reader->jump_held);
    w.step();
    EXPECT_FALSE(reader->jump_down);
    EXPECT_TRUE(reader->jump_held);
    w.step(2);
    EXPECT_FALSE(reader->jump_held);
    EXPECT_TRUE(input->get_button_up("X"));
}

/// Reads the jump button's edge in the physics step, as movement code may.
class StepReader : public Behaviour {
public:
    int jumps = 0;
    // Runs in the physics step rather than the frame update, so the press must already be known
    // when the frame's physics begins.
    void on_physics_step() override {
        if (world().system<Input>()->get_button_down("X")) ++jumps;
    }
    static void reflect(Registry<StepReader>&) {}
};

TEST_F(VirtualInputTest, PressIsSeenByTheFramesPhysicsSteps) {
    StepReader& steps = w.create_with<StepReader>("mover");
    VirtualButton& jump = control<VirtualButton>("btn_Jump", 1000, 100, 100);
    jump.button_name = "X";
    jump.game_object().set_active(true);
    script->at(2).touch_down(0, {1050, 150});
    w.step(3, 0.02f);  // one physics step per frame
    // One jump exactly: zero would mean the edge came too late for physics, and two that it lasted
    // into frame 3.
    EXPECT_EQ(steps.jumps, 1);
}

TEST_F(VirtualInputTest, StickAndButtonWorkWithTwoFingersAtOnce) {
    VirtualJoystick& stick = control<VirtualJoystick>("JoyStick", 100, 100, 200);
    VirtualButton& jump = control<VirtualButton>("btn_Jump", 1000, 100, 100);
    jump.button_name = "X";
    stick.game_object().set_active(true);
    jump.game_object().set_active(true);
    script->at(1).touch_down(0, {200, 250});
    script->at(2).touch_down(1, {1050, 150});
    // Lifting the stick's finger must zero the stick alone; the other finger still holds the
    // button.
    script->at(3).touch_up(0);
    w.step(2);
    EXPECT_FLOAT_EQ(reader->vertical, 0.5f);
    EXPECT_TRUE(reader->jump_down);
    w.step();
    EXPECT_FLOAT_EQ(reader->vertical, 0.0f);
    EXPECT_TRUE(reader->jump_held);
}

TEST_F(VirtualInputTest, DisabledButtonReleasesItsName) {
    VirtualButton& jump = control<VirtualButton>("btn_Jump", 1000, 100, 100);
    jump.button_name = "X";
    jump.game_object().set_active(true);
    script->at(1).touch_down(0, {1050, 150});
    w.step();
    ASSERT_TRUE(reader->jump_held);
    // The finger stays down throughout, so disabling the button is the only thing that can end the
    // hold.
    jump.set_enabled(false);
    w.step();
    EXPECT_FALSE(reader->jump_held);

    // Hidden while something else holds the name (a key, a run script), it lets that hold be.
    jump.set_enabled(true);
    // Set on Input directly under the same name, so this hold does not belong to the button.
    input->set_virtual_button("X", true);
    w.step();
    jump.game_object().set_active(false);
    w.step();
    EXPECT_TRUE(reader->jump_held);
}

TEST_F(VirtualInputTest, TouchpadTurnsThisFramesDragIntoTheLookAxes) {
    VirtualTouchpad& pad = control<VirtualTouchpad>("LookArea", 640, 0, 640);
    pad.game_object().set_active(true);
    script->at(1).touch_down(2, {900, 300});
    script->at(2).touch_move(2, {920, 300});
    w.step(2);
    // A drag of 20 pixels reads as 2.0, so the pad's default scale is 0.1 per pixel. Unlike the
    // joystick, it reports movement within the frame, not position.
    EXPECT_FLOAT_EQ(reader->look_x, 2.0f);
    w.step();
    EXPECT_FLOAT_EQ(reader->look_x, 0.0f);  // the finger rests: the view stops
}

}  // namespace
}  // namespace engine
