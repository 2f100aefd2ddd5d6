// The heroine's hand-to-hand fighting: combos, striking volumes in step with the attack states,
// enemy blows, death and revive.
#include <vector>

#include "BrawlFixture.h"
#include "melee/PlayerScriptBrawl.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/third_person/MeleeCombat.h"

namespace brawl_test {
namespace {

// Checks the heroine's side of a fight: how presses build a combo, when her fists can strike, what
// blows cost her, and how death, revival and a raised shield change that. Some tests call her
// methods or send her messages directly, while others move an enemy's fist into her body and let
// physics report the contact. The timing tests call OnStateEnter and OnStateExit with a state made
// here, which carries just a name and a length, so they need no real animation. Counts of plain
// steps are sixtieths of a second; timing and contact tests give their own step length.
engine::AnimatorStateInfo State(const char* full_name, float length) {
    engine::AnimatorStateInfo s;
    s.full_name = full_name;
    s.length = length;
    return s;
}

// One animator parameter carries all her numbers: attacks such as 1001, reactions such as 900 and
// deaths such as 803. Whatever is written last wins.
int AtkId(BrawlPlayerScripts& f) { return f.anim->get_int("ATK_ID"); }

TEST_F(BrawlWorld, PressesInsideTheWindowCountTheComboUpAndALatePressStartsAgain) {
    BrawlPlayerScripts& f = heroine();
    // With no attack states and a controller that knows only Idle, no state can hold the combo
    // open, so the test sees the press window alone.
    f.attackStates.clear();
    f.anim->controller = Controller(R"({"parameters": [{"name": "ATK_ID", "type": "int"},
        {"name": "Attacking", "type": "bool"}, {"name": "Reacting", "type": "trigger"},
        {"name": "Dead", "type": "bool"}], "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})");
    tw.step(30);  // half a second: the idle combo timer has long expired
    f.AttackPressEvent();
    EXPECT_EQ(AtkId(f), 1001);
    EXPECT_TRUE(f.anim->get_bool("Attacking"));
    EXPECT_FALSE(f.canReact);
    tw.step(20);  // a third of a second
    f.AttackPressEvent();
    EXPECT_EQ(AtkId(f), 1002);
    // Half a second is past the 0.4 s window, so the combo closes by itself and she can react to
    // blows again.
    tw.step(30);  // half a second without a press: the combo closes
    EXPECT_FALSE(f.anim->get_bool("Attacking"));
    EXPECT_TRUE(f.canReact);
    f.AttackPressEvent();
    EXPECT_EQ(AtkId(f), 1001);
    // The line is written when a combo starts, not at each press: three presses, but two combos.
    EXPECT_EQ(tw.log().count("in set Attacking"), 2);
}

TEST_F(BrawlWorld, AnAttackStateKeepsTheComboOpenForItsLength) {
    BrawlPlayerScripts& f = heroine();
    tw.step(30);
    f.AttackPressEvent();
    tw.step(3);
    ASSERT_TRUE(f.anim->get_current_state_info(0).is_name("Attacks.Jab"));
    // Together with the three steps before, the next press comes half a second after the first. By
    // the press window alone it would start again at 1001; the running jab makes it 1002.
    tw.step(27);  // 0.45 s into the jab, more than 0.4 s after the press
    f.AttackPressEvent();
    EXPECT_EQ(AtkId(f), 1002);
    tw.step(12);
    EXPECT_TRUE(f.anim->get_current_state_info(0).is_name("Attacks.Cross")) << "the combo carried on";
}

// The delay is a sixth of the state's length, with the length capped at 0.75 s: 1.2 s counts as
// 0.75 and gives 0.125, while 0.3 s gives 0.05.
struct DelayCase {
    const char* name;
    float length;
    float on_after;  // seconds after the state entry
};

class SwitchDelayTest : public BrawlWorld, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(SwitchDelayTest, TheStrikingVolumesComeOnAfterASixthOfTheStateUpToThreeQuartersOfASecond) {
    const DelayCase& c = GetParam();
    BrawlPlayerScripts& f = heroine();
    tw.step();
    f.OnStateEnter(State("Base Layer.Attacks.Jab", c.length));
    const float dt = 0.005f;
    // Stops 0.01 s short of the moment: for 0.125 that is 0.115 / 0.005 = 23 steps. The added half
    // rounds to the nearest step, since the cast alone would drop one if the division came out
    // just under 23.
    tw.step(static_cast<int>((c.on_after - 0.01f) / dt + 0.5f), dt);
    EXPECT_FALSE(leftFist->enabled());
    // Four more steps lead to 0.01 s past the moment, so the switch-on is pinned to a span of 0.02
    // s.
    tw.step(static_cast<int>(0.02f / dt + 0.5f), dt);
    EXPECT_TRUE(leftFist->enabled());
    EXPECT_FALSE(rightFist->enabled()) << "only the jab's fist";
    // Leaving the state must switch the fist off, or it would go on striking after the jab.
    f.OnStateExit(State("Base Layer.Attacks.Jab", c.length));
    EXPECT_FALSE(leftFist->enabled());
}

INSTANTIATE_TEST_SUITE_P(Lengths, SwitchDelayTest,
                         ::testing::Values(DelayCase{"LongState", 1.2f, 0.125f}, DelayCase{"ShortState", 0.3f, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrawlWorld, TheCustomTimerUsesEachStatesDivider) {
    BrawlPlayerScripts& f = heroine();
    f.useCustomTimer = true;
    f.attackStates[0].delayDivider = 3.0f;  // 0.6 / 3 = 0.2 s
    tw.step();
    f.OnStateEnter(State("Base Layer.Attacks.Jab", 0.6f));
    // After 0.18 s the fist is still off, though the usual sixth of 0.6 s would have switched it
    // on at 0.1. Three more steps reach 0.24, past the 0.2 that the divider gives.
    tw.step(9, 0.02f);
    EXPECT_FALSE(leftFist->enabled());
    tw.step(3, 0.02f);
    EXPECT_TRUE(leftFist->enabled());
}

TEST_F(BrawlWorld, AStateWithoutAnEntrySwitchesNothing) {
    BrawlPlayerScripts& f = heroine();
    tw.step();
    f.OnStateEnter(State("Base Layer.Attacks.Uppercut", 0.6f));
    // A full second is far beyond the longest usual delay of 0.125 s, so a late switch-on would be
    // seen.
    tw.step(60);
    EXPECT_FALSE(leftFist->enabled());
    EXPECT_FALSE(rightFist->enabled());
}

// --- taking blows --------------------------------------------------------------------------------

TEST_F(BrawlWorld, ABlowEqualToTheHealthLeftKillsWithTheLastListedDeathOfItsOrigin) {
    BrawlPlayerScripts& f = heroine();
    f.health = 10;
    // RighteHand is listed twice, with 801 and 803; the later entry must win.
    f.deadStates = {DeadStates{"RighteHand", 801}, DeadStates{"LeftHand", 802}, DeadStates{"RighteHand", 803}};
    tw.step(30);
    // 10 - 10 leaves 0, which already counts as dead, so the death number takes the place of
    // reaction 900 in ATK_ID.
    f.SetReaction(900, "RighteHand", 10);
    EXPECT_TRUE(f.isDead);
    EXPECT_EQ(f.health, 0);
    EXPECT_EQ(AtkId(f), 803);
    tw.step(2);
    EXPECT_TRUE(f.anim->get_bool("Dead"));
    f.AttackPressEvent();
    EXPECT_EQ(AtkId(f), 803) << "the dead do not attack";
}

TEST_F(BrawlWorld, BlowsDuringHerComboAreDropped) {
    BrawlPlayerScripts& f = heroine();
    tw.step(30);
    f.AttackPressEvent();
    // Mid-combo the blow must change neither her health nor ATK_ID; writing 901 there would break
    // the attack number the combo is running on.
    f.SetReaction(901, "LeftHand", 10);
    EXPECT_EQ(f.health, 100);
    EXPECT_EQ(AtkId(f), 1001);
}

TEST_F(BrawlWorld, AnEnemyFistHitsOnceEvenWhenItTouchesTwoHurtVolumesInOneStep) {
    BrawlPlayerScripts& f = heroine();
    // A second hurt volume right beside the chest: the fist enters both in the same physics step.
    volume(f.game_object(), "Belly", {0, 1.0f, 0}, "Player", {0.4f, 0.3f, 0.3f}).game_object().add<PlayerBodyPart>();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 3});
    e.enemyAttackDamage = 15;
    tw.step(30);
    engine::Collider& fist = *e.bodyParts[3];
    fist.set_enabled(true);
    fist.transform().set_position({0, 1.15f, 0});  // between the chest and the belly
    tw.step(1, 0.02f);
    // One hit of 15 leaves 85; 70 would mean that both hurt volumes had counted the same fist.
    EXPECT_EQ(f.health, 85);
    EXPECT_EQ(AtkId(f), 900);
    EXPECT_FALSE(fist.enabled()) << "one swing hits once";
    EXPECT_TRUE(tw.log().contains("Brawler strikes Heroine with RighteHand"));
}

TEST_F(BrawlWorld, LimbsThatAreNoEnemysAndUnknownNamesDoNothing) {
    BrawlPlayerScripts& f = heroine();
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 3});
    engine::GameObject& stray = tw.create("Stray");
    stray.add<engine::PhysicsBody>().is_kinematic = true;
    // The name is that of a real enemy limb, but the object belongs to no enemy. The elbow belongs
    // to one, but its name is not a known limb.
    engine::BoxCollider& rock = volume(stray, "RighteHand", {0, 5, 0});
    engine::BoxCollider& elbow = volume(e.game_object(), "Elbow", {0, 5, 3});
    tw.step(30);
    rock.transform().set_position({0, 1.3f, 0});
    elbow.transform().set_position({0, 1.3f, 0});
    tw.step(2, 0.02f);
    EXPECT_EQ(f.health, 100);
    // A blow that counts switches its volume off, so volumes that are still on show that both were
    // ignored altogether.
    EXPECT_TRUE(rock.enabled());
    EXPECT_TRUE(elbow.enabled());
}

TEST_F(BrawlWorld, ReviveInTheMiddleOfAComboStartsHerAfresh) {
    BrawlPlayerScripts& f = heroine();
    tw.step(30);
    f.AttackPressEvent();
    tw.step(3);  // the jab is entered; its fist comes on in 0.1 s
    // The second press takes the count to its second number, so the 1001 at the end proves that
    // the revival began the count anew.
    f.AttackPressEvent();
    f.health = 0;
    f.isDead = true;  // struck down by a weapon the kit took
    f.game_object().send_message("OnRevive");
    // Half a second is well past the 0.1 s at which the jab's fist was due, so a switch-on left
    // over from the old combo would show.
    tw.step(30);
    EXPECT_FALSE(leftFist->enabled()) << "the switch-on of the old combo never comes";
    EXPECT_EQ(f.health, 100);
    EXPECT_FALSE(f.isDead);
    EXPECT_FALSE(f.anim->get_bool("Dead"));
    f.AttackPressEvent();
    EXPECT_EQ(AtkId(f), 1001);
}

TEST_F(BrawlWorld, AWeaponBlowTheKitTookCostsFightHealthToo) {
    BrawlPlayerScripts& f = heroine();
    tw.step(30);
    f.AttackPressEvent();  // in the middle of a combo: the kit's blows still count
    // Unlike SetReaction, this way in is not closed by her combo: 100 - 60 leaves 40, and the next
    // 40 bring her to 0 and kill her.
    f.game_object().send_message("OnUnblockedHit", int32_t{60});
    EXPECT_EQ(f.health, 40);
    f.game_object().send_message("OnUnblockedHit", int32_t{40});
    EXPECT_TRUE(f.isDead);
    tw.step();
    EXPECT_TRUE(f.anim->get_bool("Dead"));
}

TEST_F(BrawlWorld, PlayerScriptBrawlMarksBareHandsAndTheLostFight) {
    BrawlPlayerScripts& f = heroine();
    auto& marker = f.game_object().add<PlayerScriptBrawl>();
    tw.step();
    EXPECT_TRUE(f.anim->get_bool("Punch"));
    EXPECT_TRUE(marker.playGameOver);
    // Only the flag is set, without a blow; the marker has to notice it in its own update and
    // lower playGameOver.
    f.isDead = true;
    tw.step();
    EXPECT_FALSE(marker.playGameOver);
}

}  // namespace
}  // namespace brawl_test

namespace brawl_test {
namespace {

// A shield that guards every bearing, carried by a stand-in for the equipment manager.
class StandInShield : public engine::Behaviour, public engine::IMeleeCarrier, public engine::IMeleeShield {
public:
    // The share of a blow's damage that the raised shield takes, in percent.
    float rate = 100.0f;
    const engine::IMeleeWeapon* carried_weapon() const override { return nullptr; }
    // The component is carrier and shield in one, so it hands out itself.
    const engine::IMeleeShield* carried_shield() const override { return this; }
    bool AttackInDefenseRange(const engine::Transform&) const override { return true; }
    int32_t shield_recoil_id() const override { return 0; }
    float shield_defense_rate() const override { return rate; }
    bool shield_breaks_attack() const override { return false; }
    int32_t shield_move_set() const override { return 1; }
    float shield_stamina_recovery_delay() const override { return 1.0f; }
    static void reflect(engine::Registry<StandInShield>&) {}
};

// One row: whether the guard button is held, the shield's rate, and the health left from 100 after
// a blow of 20.
struct GuardCase {
    const char* name;
    bool guardUp;
    float rate;
    int healthAfter;
};

class GuardTest : public BrawlWorld, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardTest, HerRaisedShieldTakesAnEnemysBlow) {
    const GuardCase& c = GetParam();
    engine::Input& input = engine::install_input(tw.world());
    BrawlPlayerScripts& f = heroine([&](engine::GameObject& h) {
        h.add<StandInShield>().rate = c.rate;
        h.add<engine::MeleeCombat>();
    });
    BrawlEnemyScripts& e = enemy("Brawler", {0, 0, 3});
    e.enemyAttackDamage = 20;
    // Held from before the first step, so that the half second of steps has her guard up when the
    // fist arrives.
    input.set_virtual_button("LB", c.guardUp);
    tw.step(30);
    engine::Collider& fist = *e.bodyParts[3];
    fist.set_enabled(true);
    fist.transform().set_position({0, 1.3f, 0});
    tw.step(1, 0.02f);
    EXPECT_EQ(f.health, c.healthAfter);
    // The swing is spent even when the shield takes it all; a fist left on could strike again.
    EXPECT_FALSE(fist.enabled());
}

// With the guard down the rate does not matter and the full 20 gets through, leaving 80. A raised
// shield at 50 takes 10 of the 20 and leaves 90, and at 100 it lets nothing through.
INSTANTIATE_TEST_SUITE_P(Guards, GuardTest,
                         ::testing::Values(GuardCase{"GuardDown", false, 100, 80},
                                           GuardCase{"FullBlock", true, 100, 100},
                                           GuardCase{"HalfBlock", true, 50, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brawl_test
