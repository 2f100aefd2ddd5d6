// The animator as a component: damped parameters, root motion and its hand-off, update modes,
// bone lookup, rebinding and the errors it reports.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

using testing::AnimationWorld;
using testing::controller_from;

// Exercises the animator through its public calls: tests build one from inline JSON, set
// parameters or request states, step the world and read back state, motion and log. Requests and
// setters change little by themselves; the system installed in the world does the work during a
// step, so the order of call, step and check matters throughout. Most steps are 1/8 s long, which
// lets positions and normalised times be worked out by hand and compared exactly.
constexpr const char* kGuard = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "AngularSpeed", "type": "float"},
                 {"name": "hasPistol", "type": "bool"}, {"name": "IsDead", "type": "int"},
                 {"name": "Shoot", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "loop": true}, {"name": "Run", "loop": true}]}]})";

// --- damping -----------------------------------------------------------------------------------------

struct DampCase {
    float damp_time;
    float seconds;
    // The value must end between these two on its way from 0 to 2. A range is used because the
    // damping advances in separate frames.
    float at_least;
    float at_most;
};

// The cases have no labels, so this text is what tells them apart in a failure.
void PrintTo(const DampCase& c, std::ostream* os) {
    *os << "damp time " << c.damp_time << " s, after " << c.seconds << " s";
}

// AnimationWorld already derives from ::testing::Test. WithParamInterface adds the parameter
// alone, where TestWithParam would bring in a second Test base.
class DampingTest : public AnimationWorld, public ::testing::WithParamInterface<DampCase> {};

// The world is not stepped here: a damped set advances the value at once by the time passed to it.
// Each value is held against the one before, so a dip is caught as well as an overshoot.
TEST_P(DampingTest, ADampedFloatClosesOnItsTargetWithoutOvershoot) {
    const DampCase& c = GetParam();
    Animator& a = animator(kGuard);
    const float dt = 1.0f / 60.0f;
    float last = 0.0f;
    // Adding one half rounds to the nearest frame count. Truncation alone could turn 0.7 s at 60
    // frames per second into 41 frames when the quotient falls just below 42.
    const int n = static_cast<int>(c.seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) {
        a.set_float("Speed", 2.0f, c.damp_time, dt);
        const float v = a.get_float("Speed");
        ASSERT_GE(v, last) << "frame " << i;
        ASSERT_LE(v, 2.0f) << "frame " << i;
        last = v;
    }
    // For a damping time of 0.1 s after 0.1 s the limits are 1.1 and 1.3, around the expected 59 %
    // of 2, about 1.19.
    EXPECT_GE(last, c.at_least);
    EXPECT_LE(last, c.at_most);
}

// Critically damped: after one damping time about 59 % of the way is done, after five all of it.
INSTANTIATE_TEST_SUITE_P(Times, DampingTest,
                         ::testing::Values(DampCase{0.1f, 0.1f, 2.0f * 0.55f, 2.0f * 0.65f},
                                           DampCase{0.1f, 0.5f, 2.0f * 0.995f, 2.0f},
                                           DampCase{0.7f, 0.7f, 2.0f * 0.55f, 2.0f * 0.65f},
                                           DampCase{0.7f, 0.1f, 0.0f, 2.0f * 0.05f}));

// On "a" the two parameters take turns, on "b" one is finished before the other begins. If they
// shared a single damping speed, the interleaved calls would disturb each other and the results
// would differ.
TEST_F(AnimationWorld, EachDampedParameterKeepsItsOwnSpeed) {
    Animator& a = animator(kGuard, "a");
    Animator& b = animator(kGuard, "b");
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 20; ++i) {
        a.set_float("Speed", 1.0f, 0.1f, dt);
        a.set_float("AngularSpeed", -3.0f, 0.7f, dt);
        b.set_float("Speed", 1.0f, 0.1f, dt);
    }
    for (int i = 0; i < 20; ++i) b.set_float("AngularSpeed", -3.0f, 0.7f, dt);
    EXPECT_FLOAT_EQ(a.get_float("Speed"), b.get_float("Speed"));
    EXPECT_FLOAT_EQ(a.get_float("AngularSpeed"), b.get_float("AngularSpeed"));
}

TEST_F(AnimationWorld, ADampedSetOverNoTimeChangesNothing) {
    Animator& a = animator(kGuard);
    a.set_float("Speed", 0.25f);
    // With no time passed the value stays at 0.25 and does not jump to the target, which is what a
    // frame of zero length needs.
    a.set_float("Speed", 5.0f, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 0.25f);
}

// --- root motion --------------------------------------------------------------------------------------

constexpr const char* kMover = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 1}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Walk", "loop": true, "rootMotion": {"velocity": [0, 0, 2], "velocityParameter": "Speed"}},
    {"name": "Turn", "loop": true, "rootMotion": {"turnRate": 90}},
    {"name": "Lunge", "length": 0.5, "rootMotion": {"velocity": [0, 0, 4]}}]}]})";

TEST_F(AnimationWorld, RootMotionMovesTheCharacterAlongItsOwnForward) {
    Animator& a = animator(kMover);
    a.apply_root_motion = true;
    a.transform().set_rotation(Quaternion::euler(0, 90, 0));  // facing +x
    frames(8);
    EXPECT_EQ(a.transform().position(), (Vector3{2, 0, 0}));
    // This is the last frame's move alone, 2 m/s for 0.125 s, already turned into world space: the
    // data says +z, the character faces +x.
    EXPECT_EQ(a.delta_position(), (Vector3{0.25f, 0, 0}));
    EXPECT_EQ(a.velocity(), (Vector3{2, 0, 0}));
    a.set_float("Speed", 0.5f);
    frames(8);
    // Half of "Speed" halves the velocity to 1 m/s, so the second full second adds 1 m to the 2 m
    // already covered.
    EXPECT_EQ(a.transform().position(), (Vector3{3, 0, 0}));
}

TEST_F(AnimationWorld, RootMotionTurnsTheCharacter) {
    Animator& a = animator(kMover);
    a.apply_root_motion = true;
    a.play("Turn");
    frames(1);  // the update that applies play() puts the state at its start
    frames(8);
    // Eight turns of 11.25 degrees are multiplied up as quaternions, so the result is compared by
    // angle with a small tolerance.
    EXPECT_LT(Quaternion::angle(a.transform().rotation(), Quaternion::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(a.angular_velocity(), (Vector3{0, 90, 0}));
}

TEST_F(AnimationWorld, WithoutApplyRootMotionTheMotionIsOnlyReported) {
    Animator& a = animator(kMover);
    frames(4);
    EXPECT_EQ(a.transform().position(), Vector3{});
    EXPECT_EQ(a.velocity(), (Vector3{0, 0, 2}));
    // The transform has not moved, so the root stands one frame's motion ahead of it, 0.25 m, and
    // not the 1 m that four frames would add up to.
    EXPECT_EQ(a.root_position(), (Vector3{0, 0, 0.25f}));
}

TEST_F(AnimationWorld, AStateThatDoesNotLoopStopsMovingAtItsEnd) {
    Animator& a = animator(kMover);
    a.apply_root_motion = true;
    a.play("Lunge");
    // One frame applies the play, four carry the lunge 0.5 m each, and the remaining three hold
    // the pose with no motion.
    frames(8);  // 0.5 s of lunge at 4 m/s, then the pose holds
    EXPECT_EQ(a.transform().position(), (Vector3{0, 0, 2}));
    EXPECT_EQ(a.velocity(), Vector3{});
}

// Owner of the move handler in the test below. Its enabled flag and its lifetime decide who moves
// the character.
class Mover : public Behaviour {
public:
    int calls = 0;
    Vector3 last_delta;
};

TEST_F(AnimationWorld, AMoveHandlerTakesTheMotionInsteadOfTheAnimator) {
    Animator& a = animator(kMover);
    a.apply_root_motion = true;
    Mover& m = a.game_object().add<Mover>();
    // The lambda holds a reference to its owner, so it must not be called once the owner is
    // destroyed. Passing the owner along is what lets the animator know.
    a.set_move_handler(m, [&m](Animator& anim) {
        ++m.calls;
        m.last_delta = anim.delta_position();
    });
    frames(4);
    EXPECT_EQ(m.calls, 4);
    EXPECT_EQ(m.last_delta, (Vector3{0, 0, 0.25f}));
    EXPECT_EQ(a.transform().position(), Vector3{});

    m.set_enabled(false);  // a disabled owner hears nothing, and the animator still leaves the move to it
    frames(2);
    EXPECT_EQ(m.calls, 4);
    EXPECT_EQ(a.transform().position(), Vector3{});

    w->destroy(m);  // once the owner is gone the animator moves the character itself again
    // The final position is 1 m, four moves of 0.25 m, although five frames run. This first one
    // adds no motion: the removal takes hold in the course of it.
    frames(1);
    frames(4);
    EXPECT_EQ(a.transform().position(), (Vector3{0, 0, 1}));
}

// --- update modes ---------------------------------------------------------------------------------------

struct ModeCase {
    const char* label;
    AnimatorUpdateMode mode;
    float time_scale;
    // Also the elapsed time in seconds by the chosen clock, as "Idle" is one second long.
    float normalized_time;  // after four frames of 1/8 s
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.label; }

class UpdateModeTest : public AnimationWorld, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(UpdateModeTest, TheModeChoosesTheClock) {
    Animator& a = animator(kGuard);
    a.update_mode = GetParam().mode;
    w->time().set_time_scale(GetParam().time_scale);
    frames(4);
    // The physics case reaches 0.5 s in steps of 0.02 s, whose rounding adds up, hence the
    // tolerance.
    EXPECT_NEAR(a.get_current_state_info(0).normalized_time, GetParam().normalized_time, 1e-4f);
}

// Four frames are 0.5 s of real time. At scale 0.5 the scaled clock sees 0.25 s, and at scale 0
// both it and the physics steps stand still while the unscaled clock goes on.
INSTANTIATE_TEST_SUITE_P(Modes, UpdateModeTest,
                         ::testing::Values(ModeCase{"normal", AnimatorUpdateMode::normal, 1.0f, 0.5f},
                                           ModeCase{"normal_slow_motion", AnimatorUpdateMode::normal, 0.5f, 0.25f},
                                           ModeCase{"normal_paused", AnimatorUpdateMode::normal, 0.0f, 0.0f},
                                           ModeCase{"unscaled_paused", AnimatorUpdateMode::unscaled_time, 0.0f, 0.5f},
                                           ModeCase{"physics_steps", AnimatorUpdateMode::animate_physics, 1.0f, 0.5f},
                                           ModeCase{"physics_paused", AnimatorUpdateMode::animate_physics, 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.label); });

TEST_F(AnimationWorld, AnimatePhysicsUpdatesOncePerPhysicsStep) {
    Animator& a = animator(kMover);
    a.update_mode = AnimatorUpdateMode::animate_physics;
    a.apply_root_motion = true;
    w.step(1, 0.01f);  // no physics step yet
    EXPECT_EQ(a.transform().position(), Vector3{});
    w.step(1, 0.01f);  // one step of 0.02 s
    // Motion is scaled by the physics step, not by the frame: 2 m/s for 0.02 s is 0.04 m, even
    // though the frame lasted 0.01 s.
    EXPECT_EQ(a.transform().position(), (Vector3{0, 0, 0.04f}));
}

TEST_F(AnimationWorld, DisabledAndInactiveAnimatorsStandStill) {
    Animator& a = animator(kGuard);
    frames(1);
    a.set_enabled(false);
    frames(2);
    // The state can still be read while the animator is disabled, and shows the one frame that ran
    // before.
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.125f);
    a.set_enabled(true);
    a.game_object().set_active(false);
    frames(2);
    a.game_object().set_active(true);
    frames(1);
    // One more frame is added to the 0.125 from before, so neither disabling the component nor
    // deactivating its object starts the state over.
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.25f);
}

// --- bones ---------------------------------------------------------------------------------------------

TEST_F(AnimationWorld, BonesAreFoundByNameBelowTheAnimatorAndRemembered) {
    Animator& a = animator(kGuard);
    GameObject& hips = w.create("Hips", &a.transform());
    GameObject& spine = w.create("Spine", &hips.transform());
    GameObject& hand = w.create("RightHand", &spine.transform());
    // The hand is three levels down, so the search goes through all descendants and not just the
    // direct children.
    EXPECT_EQ(a.get_bone_transform("RightHand"), &hand.transform());
    EXPECT_EQ(a.get_bone_transform("Hips"), &hips.transform());
    EXPECT_EQ(a.get_bone_transform("LeftForeArm"), nullptr);

    GameObject& fore = w.create("LeftForeArm", &spine.transform());
    EXPECT_EQ(a.get_bone_transform("LeftForeArm"), nullptr) << "a miss is remembered too, until rebind";
    a.rebind();
    EXPECT_EQ(a.get_bone_transform("LeftForeArm"), &fore.transform());

    w->destroy(hand);
    // Destruction is completed by a frame, so one has to pass before the replacement is created
    // and looked up.
    frames(1);
    GameObject& new_hand = w.create("RightHand", &spine.transform());
    EXPECT_EQ(a.get_bone_transform("RightHand"), &new_hand.transform()) << "a destroyed bone is looked up again";
}

// --- rebind and controllers ------------------------------------------------------------------------------

TEST_F(AnimationWorld, RebindStartsOverFromTheData) {
    Animator& a = animator(R"({"parameters": [{"name": "hasPistol", "type": "bool"}],
        "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "loop": true}, {"name": "Run", "loop": true}]},
                   {"name": "Shooting", "states": [{"name": "Empty"}]}]})");
    a.set_bool("hasPistol", true);
    a.set_layer_weight(1, 1.0f);
    a.play("Run");
    frames(3);
    a.rebind();
    EXPECT_FALSE(a.get_bool("hasPistol"));
    EXPECT_FLOAT_EQ(a.get_layer_weight(1), 0.0f);
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    // A default state entered after a rebind advances by the whole frame, unlike a state reached
    // by play, which spends its first frame at its start.
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.125f);
}

TEST_F(AnimationWorld, ParametersSetBeforeTheAnimatorIsCreatedSurviveItsCreation) {
    // A component listed before the animator sets parameters in its own on_create.
    GameObject& o = w.create("Guard");
    // An inactive object puts off the creation of its components, so the parameters below are set
    // on an animator that has not been created yet; activation then must not reset them.
    o.set_active(false);
    Animator& a = o.add<Animator>();
    a.controller = controller_from(kGuard);
    a.set_bool("hasPistol", true);
    a.set_int("IsDead", 2);
    o.set_active(true);
    frames(1);
    EXPECT_TRUE(a.get_bool("hasPistol"));
    EXPECT_EQ(a.get_int("IsDead"), 2);
}

TEST_F(AnimationWorld, AssigningAnotherControllerRebindsAtTheNextUpdate) {
    Animator& a = animator(kGuard);
    frames(1);
    // The controller is a plain member, so nothing runs at the assignment. The animator notices
    // the different pointer later and takes over the new states and parameters.
    a.controller = controller_from(R"({"parameters": [{"name": "Open", "type": "bool"}],
        "layers": [{"name": "Base Layer", "states": [{"name": "Closed"}]}]})");
    frames(1);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Closed"));
    EXPECT_TRUE(a.has_parameter(Animator::string_to_hash("Open")));
    EXPECT_FALSE(a.has_parameter(Animator::string_to_hash("Speed")));
}

// --- errors ---------------------------------------------------------------------------------------------

TEST_F(AnimationWorld, MistakesAreReportedOncePerAnimatorAndChangeNothing) {
    Animator& a = animator(kGuard, "Guard 7");
    // Every mistake is made three times, so a report that is not suppressed on repetition would
    // give a count of 3 below.
    for (int i = 0; i < 3; ++i) {
        a.set_float("Sped", 1.0f);
        a.set_bool("Speed", true);
        a.play("Shout");
        a.cross_fade("Idle", 0.1f, 4);
    }
    EXPECT_FLOAT_EQ(a.get_float("Sped"), 0.0f);
    // Setting the float as a bool is refused outright: it is not converted to 1.
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 0.0f);
    EXPECT_EQ(w.log().count("object \"Guard 7\", Animator, controller \"test controller\": no parameter \"Sped\""), 1);
    EXPECT_EQ(w.log().count("parameter \"Speed\" is a float, not a bool"), 1);
    EXPECT_EQ(w.log().count("no layer has a state \"Shout\""), 1);
    EXPECT_EQ(w.log().count("a state change of layer 4, but there are 1 layers"), 1);
    frames(1);
    // The rejected state requests leave nothing pending, and the first update starts the default
    // state as usual.
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
}

TEST_F(AnimationWorld, AnAnimatorWithoutControllerAnswersDefaults) {
    Animator& a = w.create("Door").add<Animator>();
    a.set_bool("Open", true);
    frames(2);
    EXPECT_FALSE(a.get_bool("Open"));
    EXPECT_EQ(a.layer_count(), 0);
    // Queries without a controller answer with an empty state and do not fail. The set, the frames
    // and the queries together produce a single log line.
    EXPECT_TRUE(a.get_current_state_info(0).full_name.empty());
    EXPECT_FALSE(a.is_in_transition(0));
    EXPECT_EQ(w.log().count("object \"Door\", Animator: no controller"), 1);
}

// Uses a bare world, without the animation system the fixture installs. The component does not
// advance by itself, so its state stays empty even with a valid controller.
TEST(AnimatorWithoutSystem, StandsStill) {
    testing::TestWorld w;
    Animator& a = w.create("Guard").add<Animator>();
    a.controller = controller_from(kGuard);
    w.step(4);
    EXPECT_TRUE(a.get_current_state_info(0).full_name.empty());
}

}  // namespace
}  // namespace engine
