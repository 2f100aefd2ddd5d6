// The level-1 intro, the level-6 swing, the view switch and its button, and the crouch toggle,
// in the level controller's rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/DoneLastPlayerSighting.h"
#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/LevelManager.h"
#include "gamestate/ScreenFadeScript.h"
#include "levels/DialogueScript.h"
#include "levels/HideSwitchButton.h"
#include "levels/L1Script.h"
#include "levels/L6Script.h"
#include "levels/LevelsTypes.h"
#include "levels/SetPieceRig.h"
#include "levels/SwitchController.h"
#include "levels/ToggleCrouch.h"
#include "levels/TruckTrigger.h"
#include "levels/TurnOffGravity.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using levelflow_test::LevelFlowWorld;
using levelflow_test::LevelRig;

namespace {

using levels_test::fade;

// --- the intro of level 1 --------------------------------------------------------------------

class IntroTest : public ::testing::Test {
protected:
    /// The rig with a skip button, and the intro with `shots` shots under the level controller.
    void build(int storedLevel, int shots = 3) {
        register_levels_types();
        // With 0 nothing is written, so the intro meets prefs without a levelNo. 1 stores the
        // first level outright, and both values must play the intro. 2 is past it.
        if (storedLevel > 0) w.prefs().set_int("levelNo", storedLevel);
        rig = levelflow_test::build_level_rig(w);
        skip = &w.world().create_object("SkipButton");
        // Hidden beforehand, as are the scene camera and the shots, so finding one of them active
        // later proves the intro switched it on.
        skip->set_active(false);
        rig.lm->skipButton = skip;
        screenFade = &fade(w);
        camera = &w.world().create_object("SceneCam");
        camera->set_active(false);
        parent = &w.world().create_object("Intro Shots");
        for (int i = 0; i < shots; ++i) {
            // The parameter has the same name as the member, hence this->shots. The shots hang
            // under a parent that stays active, so one can be revealed by its own flag and the
            // whole set put away through the parent.
            this->shots.push_back(&w.world().create_object("Shot " + std::to_string(i), &parent->transform()));
            this->shots.back()->set_active(false);
        }
        // The batch lives until build returns, so SceneCam and Scene1Parent are set before it
        // closes. The tests expect the intro to be running as soon as build is back, before any
        // frame, so fields assigned after that point would come too late.
        engine::World::CreationBatch batch(w.world());
        intro = &w.world().create_object("L1", &rig.lm->game_object().transform()).add<L1Script>();
        intro->SceneCam = camera;
        intro->Scene1Parent = parent;
    }
    // Reads each shot's own flag and not its parent's, so a shot still counts as shown after the
    // parent has been switched off. Entry i is the shot created i-th.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* s : shots) out.push_back(s->active_self());
        return out;
    }
    // nextCutScene is called between frames and the step after it lets the intro act, so one call
    // here moves the intro on by one shot, or past the last one.
    void request_and_step() {
        intro->nextCutScene();
        w.step();
    }

    // Declared first and so destroyed last: the rig and the raw pointers below refer to objects
    // this world created, and none of them is owned by the fixture.
    LevelFlowWorld w;
    LevelRig rig;
    L1Script* intro = nullptr;
    ScreenFadeScript* screenFade = nullptr;
    engine::GameObject* skip = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* parent = nullptr;
    std::vector<engine::GameObject*> shots;
};

TEST_F(IntroTest, PastLevelOneThereIsNoIntroAndTheHeroineComesInOnTheFirstFrame) {
    build(2);
    w.step();
    EXPECT_FALSE(GameConstants::isAnimationPlaying);
    EXPECT_FALSE(camera->active_self());
    EXPECT_FALSE(skip->active_self());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_FALSE(rig.lm->flag);
}

// Traced with three shots: the first frame shows shot 0 unasked, two requests add shots 1 and 2,
// the third request ends the intro, and one frame more clears it away.
TEST_F(IntroTest, ThreeShotsOneByOneThenTheHeroine) {
    build(0);
    // Checked before any frame has run. The heroine, both interfaces and the rigs must already be
    // hidden here, or the player would see them for a frame before the first shot.
    EXPECT_TRUE(GameConstants::isAnimationPlaying);
    for (engine::GameObject* hidden :
         {rig.tpsUI, rig.heroine, rig.tpsCamera, rig.healthBar, rig.staminaBar, rig.joystick, rig.fpsUI, rig.fpsRig})
        EXPECT_FALSE(hidden->active_self()) << hidden->name();
    EXPECT_FALSE(rig.fps->crosshairEnabled);
    EXPECT_TRUE(skip->active_self());

    w.step();
    EXPECT_TRUE(camera->active_self());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    request_and_step();
    request_and_step();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));  // earlier shots stay
    EXPECT_TRUE(GameConstants::isAnimationPlaying);
    // Ten frames without a request must change nothing: the intro waits on its last shot until it
    // is asked to go on, however long that shot lasts.
    w.step(10);
    EXPECT_FALSE(rig.heroine->active_self());  // held back while the last shot plays

    // The ending takes two frames. In the first one isAnimationPlaying drops while the shots'
    // parent is still active. In the next one the parent, camera and skip button go and the
    // heroine comes in.
    request_and_step();
    EXPECT_FALSE(GameConstants::isAnimationPlaying);
    EXPECT_TRUE(parent->active_self());
    w.step();
    EXPECT_FALSE(parent->active_self());
    EXPECT_FALSE(camera->active_self());
    EXPECT_FALSE(skip->active_self());
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_TRUE(rig.tpsCamera->active_self());
    // A count of exactly one for each message shows that the ending runs once and is not repeated
    // in the frames that follow.
    EXPECT_EQ(w.log().count("Intro ended"), 1);
    EXPECT_EQ(w.log().count("Intro cleared"), 1);
}

TEST_F(IntroTest, SkippedMidwayItClearsAtTheNextFrameAndLaterBoxesStayHidden) {
    build(1);
    engine::GameObject& boxes = w.world().create_object("Dialogues");
    boxes.set_active(false);
    // One box fills both entries of Dialogs below, which is enough here: the test asks for index 0
    // and looks at the parent, not at which box is shown.
    engine::GameObject& box = w.world().create_object("Box", &boxes.transform());
    auto& dialogue = w.world().create_object("Dialogue").add<DialogueScript>();
    dialogue.DialogParent = boxes;
    dialogue.Dialogs = {box, box};
    w.step();
    request_and_step();
    // Called with shot 1 showing and shot 2 still to come. As with a request, the clearing is
    // looked for after the following frame, not straight after the call.
    intro->SkipCutScene();
    w.step();
    EXPECT_FALSE(parent->active_self());
    EXPECT_FALSE(skip->active_self());
    EXPECT_TRUE(rig.heroine->active_self());
    // Asking for a dialogue after the skip must leave the parent of the boxes inactive, otherwise
    // a box from the skipped intro would open over the running level.
    dialogue.NextDialog(0);
    EXPECT_FALSE(boxes.active_self());
    // A late request from a shot's timeline changes nothing either.
    request_and_step();
    EXPECT_FALSE(camera->active_self());
    EXPECT_EQ(w.log().count("Intro skipped"), 1);
}

TEST_F(IntroTest, SkippedOnItsLastShotInTheMiddleOfAFadeTheLevelIsNotLeftDark) {
    build(1);
    w.step();
    // Two requests after the first frame bring up the third and last shot, so the skip below comes
    // with no shot left to show.
    request_and_step();
    request_and_step();
    screenFade->ChangeSceneWithFade(3.0f);
    w.step_seconds(1.0f);
    // An ASSERT, because the checks after the skip prove nothing unless the screen is already more
    // than half dark when it happens.
    ASSERT_GT(screenFade->img->color.a, 0.5f);
    intro->SkipCutScene();
    w.step_seconds(1.0f);
    // The event flag, the alpha step and the picture's alpha are all checked: a clear picture with
    // a step left over could still darken again in a later frame.
    EXPECT_FALSE(screenFade->isEventTriggered);
    EXPECT_EQ(screenFade->alphaAdd, 0.0f);
    EXPECT_EQ(screenFade->img->color.a, 0.0f);
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_FALSE(parent->active_self());
}

TEST(IntroSightingTest, EnabledItGivesTheGuardsTheirLastSightingOfHerWhetherOrNotTheIntroPlays) {
    // Stored level 1 plays the intro and 3 does not. A new world for each value keeps the first
    // pass from leaving a sighting behind for the second.
    for (int stored : {1, 3}) {
        LevelFlowWorld other;
        register_levels_types();
        other.prefs().set_int("levelNo", stored);
        engine::GameObject& controller = other.world().create_object("GameController");
        // The script is given no reference to this object, so it has to find the sighting
        // component by itself, and the controller is set up with its tag before the script is
        // enabled.
        controller.set_tag("GameController");
        auto& sighting = controller.add<DoneLastPlayerSighting>();
        engine::GameObject& point = other.world().create_object("Village Square");
        point.transform().set_position({4.0f, 0.0f, 9.0f});
        engine::GameObject& holder = other.world().create_object("L1");
        // Inactive while the component is added, so LastSightingTransform is filled in before the
        // script is enabled. Activating the holder then does the work at once: the position is
        // compared without running a frame.
        holder.set_active(false);
        holder.add<L1Script>().LastSightingTransform = &point.transform();
        holder.set_active(true);
        EXPECT_EQ(sighting.position, (engine::Vector3{4.0f, 0.0f, 9.0f})) << "stored level " << stored;
    }
}

TEST_F(IntroTest, LeavingTheLevelDuringTheIntroDoesNotHoldTheNextHeroineBack) {
    build(1);
    w.step();
    // isAnimationPlaying is a static of GameConstants and outlives the destroyed intro. Left true,
    // it would make the next level wait for an intro that no longer exists.
    w.world().destroy(intro->game_object());
    w.step();
    EXPECT_FALSE(GameConstants::isAnimationPlaying);
}

// --- the swing of level 6 ---------------------------------------------------------------------

class SwingTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_levels_types();
        // Stored before the rig is built, so that the level controller finds level 6 from its
        // start and hands over to the swing.
        w.prefs().set_int("levelNo", 6);
        rig = levelflow_test::build_level_rig(w);
        screenFade = &fade(w);
        figure = &w.world().create_object("LatkiZodi");
        // The figure, its camera and the instruction start hidden, so the first checks of the test
        // can tell that the swing switched them on.
        figure->set_active(false);
        tilted = &w.world().create_object("ActualZodi", &figure->transform());
        camera = &w.world().create_object("SwingCamera");
        camera->set_active(false);
        dialog = &w.world().create_object("Instruction");
        dialog->set_active(false);
        text = &w.world().create_object("InstructionText", &dialog->transform()).add<engine::Text>();
        start = &w.world().create_object("Level 6 start");
        start->transform().set_position({600.0f, 0.0f, 12.0f});
        engine::World::CreationBatch batch(w.world());
        engine::GameObject& holder = w.world().create_object("L6 Script", &rig.lm->game_object().transform());
        swing = &holder.add<L6Script>();
        // The script starts disabled and is handed to the controller as rig.lm->L6. Its LM field
        // is left unset on purpose of the checks: two frames later the test expects the script
        // enabled and LM pointing at the controller.
        swing->set_enabled(false);
        swing->PlayerPosition = &start->transform();
        swing->LatkiZodi = figure;
        swing->ActualZodi = tilted;
        swing->Camera = camera;
        swing->SFS = screenFade;
        swing->dialog = dialog;
        swing->dialogText = text;
        rig.lm->L6 = swing;
    }
    // Turns the child, not the figure itself, since the swing judges the angle of ActualZodi.
    // Angles are given in 0 to 360, so 281 is the same tilt as -79.
    void tilt(float z) { tilted->transform().set_local_euler_angles({0.0f, 0.0f, z}); }

    LevelFlowWorld w;
    LevelRig rig;
    L6Script* swing = nullptr;
    ScreenFadeScript* screenFade = nullptr;
    engine::GameObject* figure = nullptr;
    engine::GameObject* tilted = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* dialog = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* start = nullptr;
};

// The order traced here: past the angle the instruction closes, a frame later the fade starts, and
// about a second into it the heroine is placed while the swing's figure and camera go.
TEST_F(SwingTest, TiltedPastItsAngleSheIsFreedOnceAndThePlayableHeroineStandsAtTheStart) {
    w.step(2);
    EXPECT_TRUE(swing->enabled());
    EXPECT_EQ(swing->LM.get(), rig.lm);
    EXPECT_TRUE(figure->active_self());
    EXPECT_TRUE(camera->active_self());
    EXPECT_TRUE(dialog->active_self());
    EXPECT_EQ(text->text, "Move Joystick left and right to swing your player until she sets free.");
    EXPECT_FALSE(rig.heroine->active_self());
    EXPECT_FALSE(rig.fpsRig->active_self());

    // Exactly 280 must not free her, even over five frames, while 281 does it in a single frame,
    // so the limit itself still belongs to the swing.
    tilt(280.0f);
    w.step(5);
    EXPECT_FALSE(swing->flag);
    tilt(281.0f);
    w.step();
    EXPECT_FALSE(dialog->active_self());
    w.step();
    EXPECT_TRUE(screenFade->isEventTriggered);
    EXPECT_EQ(screenFade->defaultTime, 2.0f);
    EXPECT_EQ(screenFade->alphaAdd, 0.02f);
    // Drops back under the limit and passes it again while the fade is running. The log counts at
    // the end show that she is neither freed nor placed a second time.
    tilt(200.0f);
    w.step();
    tilt(300.0f);

    // One frame plus 0.9 seconds after the fade was seen, she is still hidden. At about 1.1
    // seconds she is there, so the change falls near the middle of the two-second fade, when the
    // screen is dark.
    w.step_seconds(0.9f);
    EXPECT_FALSE(rig.heroine->active_self());
    w.step_seconds(0.2f);
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_EQ(rig.heroine->transform().position(), start->transform().position());
    EXPECT_EQ(GameConstants::currentPlayer.get(), rig.heroine);
    for (engine::GameObject* shown : {rig.tpsUI, rig.tpsCamera, rig.joystick, rig.healthBar, rig.staminaBar})
        EXPECT_TRUE(shown->active_self()) << shown->name();
    EXPECT_FALSE(camera->active_self());
    EXPECT_FALSE(figure->active_self());
    EXPECT_EQ(w.log().count("Swing: free at"), 1);
    EXPECT_EQ(w.log().count("Swing: heroine placed"), 1);
}

// The expected pushes are the stick's value plus one for a held button: full right with the button
// gives 1 + 1 = 2, full left with it gives -1 + 1 = 0, and half right alone gives 0.5.
struct PushCase {
    const char* name;
    float stick;
    bool button;
    float pushes;  // force1 per frame
};

class SwingPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(SwingPush, TheStickAndTheButtonPushTheFigureFrameByFrame) {
    const PushCase& c = GetParam();
    LevelFlowWorld w;
    register_levels_types();
    engine::Input& input = engine::install_input(w.world());
    engine::GameObject& figure = w.world().create_object("Figure");
    figure.add<engine::SphereCollider>();
    auto& body = figure.add<engine::PhysicsBody>();
    body.mass = 2.0f;
    body.use_gravity = false;
    body.angular_drag = 0.0f;
    auto& push = w.world().create_object("Swing").add<TurnOffGravity>();
    push.target = &figure.transform();
    push.force1 = {10.0f, 0.0f, 0.0f};
    input.set_virtual_axis("Horizontal", c.stick);
    // Pressed once and not released, yet the push is measured in the fourth frame, so a press has
    // to last until the button is let go.
    if (c.button) push.swingButtonDown();
    constexpr float dt = 0.02f;  // one physics step a frame
    w.world().step_frames(3, dt);
    // Measuring the change over one frame makes whatever speed the first three frames built up
    // drop out. With mass 2 and force 10, two pushes over 0.02 seconds add 2 * 10 / 2 * 0.02 = 0.2
    // to the speed.
    const float before = body.velocity().x;
    w.world().step_frames(1, dt);
    EXPECT_NEAR(body.velocity().x - before, c.pushes * 10.0f / 2.0f * dt, 1e-4f);
    // Running the script also turns off collisions within layer 0, a setting of the whole physics
    // world and not of this figure alone.
    EXPECT_TRUE(w.world().system<engine::PhysicsWorld>()->get_ignore_layer_collision(0, 0));
}

// The name field becomes the end of the test's name, and GoogleTest wants letters and digits
// there, hence no spaces in the names.
INSTANTIATE_TEST_SUITE_P(Pushes, SwingPush,
                         ::testing::Values(PushCase{"ButtonAndFullRight", 1.0f, true, 2.0f},
                                           PushCase{"ButtonAndFullLeft", -1.0f, true, 0.0f},
                                           PushCase{"HalfRight", 0.5f, false, 0.5f},
                                           PushCase{"ButtonAlone", 0.0f, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the view switch and its button --------------------------------------------------------------

class ViewSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_levels_types();
        input = &engine::install_input(w.world());
        rig = levelflow_test::build_level_rig(w);
        crosshair = &w.world().create_object("Crosshair");
        crosshair->set_active(false);
        rig.fps->CrosshairObj = crosshair;
        // One frame runs before the heroine is placed, so her position and heading are set after
        // the rig's start-up and are what the switch finds.
        w.step();
        rig.heroine->transform().set_position({3.0f, 0.0f, 4.0f});
        rig.heroine->transform().set_euler_angles({0.0f, 45.0f, 0.0f});
        engine::World::CreationBatch batch(w.world());
        // The button hangs under the third-person interface, which the switch itself hides. The
        // way back is therefore called straight on a button that is inactive in the scene, and
        // must work all the same.
        button = &w.world().create_object("SwitchButton", &rig.tpsUI->transform()).add<SwitchController>();
        button->fps_Player = rig.fpsPlayer;
        button->tps_Player = rig.heroine;
        button->fps_Player_camera = rig.fpsCamera;
        button->tpsCamera = rig.tpsCamera;
        button->tps_UI = rig.tpsUI;
        button->fps_UI = rig.fpsUI;
    }

    LevelFlowWorld w;
    LevelRig rig;
    engine::Input* input = nullptr;
    SwitchController* button = nullptr;
    engine::GameObject* crosshair = nullptr;
};

TEST_F(ViewSwitchTest, ToFirstPersonAndBackCarryingHerPlaceHeadingAndHealth) {
    w.step();
    EXPECT_FALSE(rig.fpsRig->active_self());
    EXPECT_EQ(GameConstants::currentPlayer.get(), rig.heroine);

    GameConstants::PlayerHealth = 0.0f;  // unlike the controller's switch, health does not matter
    button->switchController();
    EXPECT_TRUE(GameConstants::isFps);
    EXPECT_EQ(GameConstants::currentPlayer.get(), rig.fpsPlayer);
    // The height is not carried over: it is set to 0.5 in both directions. Here 0 becomes 0.5, and
    // on the way back 2.0 becomes 0.5 as well, while x and z are kept.
    EXPECT_EQ(rig.fpsPlayer->transform().position(), (engine::Vector3{3.0f, 0.5f, 4.0f}));
    EXPECT_NEAR(rig.fpsPlayer->transform().local_euler_angles().y, 45.0f, 1e-3f);
    // The heading goes to the camera as well as to the body, otherwise the first view would look
    // another way than she was facing.
    EXPECT_NEAR(rig.fpsCamera->transform().local_euler_angles().y, 45.0f, 1e-3f);
    EXPECT_FALSE(rig.heroine->active_self());
    EXPECT_FALSE(rig.tpsUI->active_self());
    EXPECT_TRUE(rig.fpsUI->active_self());
    EXPECT_TRUE(rig.fpsRig->active_self());
    EXPECT_TRUE(rig.fps->crosshairEnabled);
    EXPECT_TRUE(crosshair->active_self());

    GameConstants::PlayerHealth = 40.0f;  // what the first-person fight left her
    rig.fpsPlayer->transform().set_position({10.0f, 2.0f, 0.0f});
    rig.fpsPlayer->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    button->switchController();
    EXPECT_FALSE(GameConstants::isFps);
    EXPECT_EQ(GameConstants::currentPlayer.get(), rig.heroine);
    EXPECT_EQ(rig.heroine->transform().position(), (engine::Vector3{10.0f, 0.5f, 0.0f}));
    EXPECT_NEAR(rig.heroine->transform().euler_angles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(rig.heroine->active_self());
    EXPECT_TRUE(rig.tpsUI->active_self());
    EXPECT_TRUE(rig.tpsCamera->active_self());
    EXPECT_FALSE(rig.fpsRig->active_self());
    EXPECT_FALSE(rig.fps->crosshairEnabled);
    EXPECT_FALSE(crosshair->active_self());
    // The third-person kit keeps a health value of its own, so the switch back has to copy the
    // shared 40 into it, or she would return with the health she had before the fight.
    EXPECT_EQ(rig.kit->current_health, 40.0f);
}

// The button is expected when she has the gun, is off the truck, the game is not over and no roll
// is under way. A hit reaction does not hide it.
struct ButtonCase {
    const char* name;
    bool gun;
    bool onTruck;
    bool gameOver;
    const char* action;  // "", "roll" or "hit"
    bool shown;
};

// GoogleTest finds this by argument type and prints the case's name in messages in place of the
// raw bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class SwitchButtonCases : public ViewSwitchTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SwitchButtonCases, TheButtonShowsOnlyWhileASwitchIsAllowed) {
    const ButtonCase& c = GetParam();
    // The script sits on the holder and the button is its child, so hiding the button leaves the
    // script running and able to show it again. The script gets no reference to the button.
    engine::GameObject& holder = w.world().create_object("SwitchHolder", &rig.tpsUI->transform());
    engine::GameObject& shownButton = w.world().create_object("Button", &holder.transform());
    auto& truck = w.world().create_object("Truck").add<TruckTrigger>();
    auto& hide = holder.add<HideSwitchButton>();
    hide.WB = rig.gun;
    hide.TT = &truck;
    hide.TPC = rig.kit;
    rig.gun->haveWeapon = c.gun;
    truck.stillOnTruck = c.onTruck;
    GameConstants::GameOver = c.gameOver;
    w.step(2);
    if (std::string(c.action) == "roll") {
        // Held for one frame and then released, so one roll starts. The ASSERT makes sure it is
        // still going when the button is checked, since a roll that failed to start would leave
        // the button shown.
        input->set_virtual_button("B", true);
        w.step();
        input->set_virtual_button("B", false);
        ASSERT_TRUE(rig.kit->action_in_progress());
    } else if (std::string(c.action) == "hit") {
        rig.kit->TakeDamage(engine::Damage(10, false, false, nullptr, engine::Damage::low));
        // Without this the case would pass even if the blow had no effect, because the button is
        // expected to be visible either way.
        ASSERT_TRUE(rig.kit->in_hit_reaction());
    }
    w.step();
    EXPECT_EQ(shownButton.active_self(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Moments, SwitchButtonCases,
                         ::testing::Values(ButtonCase{"BeforeTheGun", false, false, false, "", false},
                                           ButtonCase{"WithTheGun", true, false, false, "", true},
                                           ButtonCase{"RidingTheTruck", true, true, false, "", false},
                                           ButtonCase{"AfterAGameOver", true, false, true, "", false},
                                           ButtonCase{"InARoll", true, false, false, "roll", false},
                                           ButtonCase{"ReelingFromAHit", true, false, false, "hit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the crouch toggle ---------------------------------------------------------------------------

/// Counts the calls an action list makes.
class ActionRecorder : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    void Crouch() { calls.push_back("crouch"); }
    void GetUp() { calls.push_back("get up"); }
    static void reflect(engine::Registry<ActionRecorder>& r) {
        // The names given here are what an action list uses to find the methods, so they must
        // match the strings passed to CrouchEvent and GetUpEvent in the test.
        r.op("Crouch", &ActionRecorder::Crouch).op("GetUp", &ActionRecorder::GetUp);
    }
};

TEST(ToggleCrouchTest, EachPressRunsTheOtherListAndEnablingStandsHerUp) {
    LevelFlowWorld w;
    register_levels_types();
    // This type is local to the test and not covered by register_levels_types, so it is set up
    // here before the lists call its methods by name.
    engine::component_type<ActionRecorder>();
    engine::GameObject& heroine = w.world().create_object("Heroine");
    auto& recorder = heroine.add<ActionRecorder>();
    auto& toggle = w.world().create_object("CrouchButton").add<ToggleCrouch>();
    w.step();

    toggle.CrouchButton();  // no lists yet: nothing changes
    EXPECT_FALSE(toggle.crouchState);

    toggle.CrouchEvent.add(heroine, "ActionRecorder", "Crouch");
    toggle.GetUpEvent.add(heroine, "ActionRecorder", "GetUp");
    // An odd number of presses, so the toggle ends crouched. The first entry being "crouch" also
    // shows that the earlier press with empty lists did not flip the state.
    toggle.CrouchButton();
    toggle.CrouchButton();
    toggle.CrouchButton();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"crouch", "get up", "crouch"}));
    EXPECT_TRUE(toggle.crouchState);
    // Ends the crouch without a press: enabling must reset crouchState, so that the next press
    // crouches again instead of running the get-up list.
    toggle.set_enabled(false);
    toggle.set_enabled(true);
    EXPECT_FALSE(toggle.crouchState);
}

}  // namespace
