// The small scripts that tie animation to the fighting: state entries and exits as messages, the
// agent following the root motion, clip speeds and the hit-event hub.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "melee/AdjustSpeedWithAnimation.h"
#include "melee/EventManager.h"
#include "melee/MeleeTypes.h"
#include "melee/SetTimeOutFromAnimation.h"
#include "melee/SlowAnimation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/nav/NavMeshAgent.h"
#include "support/TestWorld.h"

namespace {

// An attack state of 0.5 s that carries the behaviour, left for idle at its end.
constexpr const char* kFighter = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "loop": true,
     "transitions": [{"to": "Attacks.Punch", "duration": 0, "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
    {"name": "Attacks.Punch", "length": 0.5, "behaviours": [{"type": "SetTimeOutFromAnimation"}],
     "transitions": [{"to": "Idle", "duration": 0, "exitTime": 1}]}]}]})";

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. On a
// parse failure the reason is printed and the null result is passed on.
std::shared_ptr<engine::AnimatorController> controller(const char* json) {
    std::string error;
    auto c = engine::parse_animator_controller(json, "test controller", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Hears the messages a fighter hears.
class StateListener : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    void OnStateEnter(const engine::AnimatorStateInfo& s) {
        // Three characters of the length are enough to compare: 0.5 is written as 0.500000 and cut
        // to 0.5.
        heard.push_back("enter " + s.full_name + " " + std::to_string(s.length).substr(0, 3));
    }
    void OnStateExit(const engine::AnimatorStateInfo& s) { heard.push_back("exit " + s.full_name); }
    // Messages are sent by name, so the two handlers have to be registered under those names to be
    // found on the object.
    static void reflect(engine::Registry<StateListener>& r) {
        r.op("OnStateEnter", &StateListener::OnStateEnter).op("OnStateExit", &StateListener::OnStateExit);
    }
};

class TimingTest : public ::testing::Test {
protected:
    // The types come first because the controllers name the behaviour SetTimeOutFromAnimation as
    // text, which needs a registered type behind it.
    TimingTest() {
        register_melee_types();
        engine::install_animation(tw.world());
    }
    engine::Animator& fighter(const char* name = "Fighter") {
        engine::Animator& a = tw.create(name).add<engine::Animator>();
        a.controller = controller(kFighter);
        return a;
    }

    engine::testing::TestWorld tw;
};

TEST_F(TimingTest, StateEntryAndExitReachTheFighterAsMessages) {
    engine::Animator& a = fighter();
    StateListener& l = a.game_object().add<StateListener>();
    // One step lets the animator settle in Idle before the trigger is set.
    tw.step(1, 0.125f);
    a.set_trigger("Attack");
    // Six steps of 0.125 make 0.75 seconds, enough to enter the punch, play its 0.5 and return to
    // Idle.
    tw.step(6, 0.125f);
    // An exact comparison: Idle carries no behaviour, so its own entries and exits must add
    // nothing to the list.
    EXPECT_EQ(l.heard,
              (std::vector<std::string>{"enter Base Layer.Attacks.Punch 0.5", "exit Base Layer.Attacks.Punch"}));
}

TEST_F(TimingTest, AStateOnAFigureWithoutAFighterIsReportedForBothMessages) {
    engine::Animator& a = fighter("Scarecrow");
    tw.step(1, 0.125f);
    a.set_trigger("Attack");
    tw.step(6, 0.125f);
    // With no listener on the object the messages do not vanish silently: each one leaves a single
    // log line naming the object.
    EXPECT_EQ(tw.log().count("message \"OnStateEnter\" has no receiver on object \"Scarecrow\""), 1);
    EXPECT_EQ(tw.log().count("message \"OnStateExit\" has no receiver on object \"Scarecrow\""), 1);
}

TEST_F(TimingTest, EnterStateSendsTheEntryAfterItsDelay) {
    engine::Animator& a = fighter();
    StateListener& l = a.game_object().add<StateListener>();
    // Filled in by hand with a state the controller does not have, so what the listener hears can
    // only come from the info passed in.
    engine::AnimatorStateInfo info;
    info.full_name = "Base Layer.Attacks.Kick";
    info.length = 1.2f;
    a.start_routine("EnterState", SetTimeOutFromAnimation::EnterState(a, info, 0, 0.5f));
    // Three steps reach 0.375 seconds, before the delay of 0.5; two more reach 0.625, after it.
    tw.step(3, 0.125f);
    EXPECT_TRUE(l.heard.empty());
    tw.step(2, 0.125f);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"enter Base Layer.Attacks.Kick 1.2"}));
}

TEST_F(TimingTest, TheAgentTakesTheSpeedOfTheRootMotion) {
    constexpr const char* kWalker = R"({"parameters": [{"name": "Speed", "type": "float"}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Locomotion", "loop": true,
        "rootMotion": {"velocity": [0, 0, 3.5], "velocityParameter": "Speed"}}]}]})";
    engine::GameObject& enemy = tw.create("Enemy");
    engine::Animator& a = enemy.add<engine::Animator>();
    a.controller = controller(kWalker);
    engine::NavMeshAgent& agent = enemy.add<engine::NavMeshAgent>();
    AdjustSpeedWithAnimation& adjust = enemy.add<AdjustSpeedWithAnimation>();
    a.set_float("Speed", 0.5f);
    tw.step(2, 0.125f);
    adjust.SetAnimatorSpeed();
    // The root motion's 3.5 along z is scaled by the Speed parameter: 3.5 × 0.5 = 1.75.
    EXPECT_FLOAT_EQ(agent.speed, 1.75f);
}

TEST_F(TimingTest, SlowAnimationSetsTheSpeedOfTheClipsPresentAtTheStartOnce) {
    engine::GameObject& o = tw.create("Fan");
    engine::ClipPlayer& player = o.add<engine::ClipPlayer>();
    engine::AnimationClip spin;
    spin.name = "Spin";
    player.add_clip(spin);
    engine::AnimationClip wobble;
    wobble.name = "Wobble";
    player.add_clip(wobble);
    o.add<SlowAnimation>().speed = 0.5f;
    // The first step runs the script's start, when Spin and Wobble are present. The clip added
    // afterwards keeps its speed of 1 through three further steps, so the speeds are not applied
    // again.
    tw.step();
    engine::AnimationClip late;
    late.name = "Late";
    player.add_clip(late);
    tw.step(3);
    EXPECT_EQ(player["Spin"].speed, 0.5f);
    EXPECT_EQ(player["Wobble"].speed, 0.5f);
    EXPECT_EQ(player["Late"].speed, 1.0f);
}

TEST_F(TimingTest, DisablingAndEnablingTheHubLeavesOneHandler) {
    EventManager& hub = tw.create_with<EventManager>("Events");
    hub.set_enabled(false);
    hub.set_enabled(true);
    // Enabling a hub that is already enabled must not subscribe a second time; the single log line
    // below would otherwise be doubled.
    hub.set_enabled(true);
    hub.OnHit.call();
    EXPECT_EQ(tw.log().count("On Hit Called 4rm Event Manager"), 1);
    hub.set_enabled(false);
    hub.OnHit.call();
    // The count is still one, so disabling took the handler off and the second call reached
    // nobody.
    EXPECT_EQ(tw.log().count("On Hit Called 4rm Event Manager"), 1);
}

}  // namespace
