// The controller kit's melee side on the heroine: buttons, the pick-up, the guard and the move set.
#include <string>
#include <vector>

#include "MeleeFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/third_person/MeleeCombat.h"

namespace melee_test {
namespace {

// Hears what the kit asks of the game's fighter.
class FighterEar : public engine::Behaviour {
public:
    // Counts each press passed on, so a test can tell one blow from several.
    int presses = 0;
    void AttackPressEvent() { ++presses; }
    // The kit's request is matched by this registered name, so the string has to stay exactly what
    // the kit sends.
    static void reflect(engine::Registry<FighterEar>& r) { r.op("AttackPressEvent", &FighterEar::AttackPressEvent); }
};

// Replaces the fixture's swing controller for these tests. It declares the parameters they read
// back, MoveSet_ID and Blocking, and its single looping state has no transitions, so no animation
// state change interferes.
constexpr const char* kMoveSets = R"({
  "parameters": [{"name": "MoveSet_ID", "type": "int"}, {"name": "Blocking", "type": "bool"},
                 {"name": "Recoil", "type": "trigger"}, {"name": "HitLevel", "type": "int"}],
  "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "loop": true}]}]})";

class MeleeCombatTest : public MeleeWorld {
protected:
    // Runs after the MeleeWorld constructor, so the heroine, animator and manager already exist.
    // Input is installed before the combat component is added, and the closing step lets the new
    // components start before a test body runs.
    MeleeCombatTest() {
        input = &engine::install_input(tw.world());
        std::string error;
        animator->controller = engine::parse_animator_controller(kMoveSets, "move sets", &error);
        // The base fixture leaves her without a collider of her own.
        heroine->add<engine::BoxCollider>().size = {0.5f, 1.8f, 0.5f};
        combat = &heroine->add<MeleeCombat>();
        ear = &heroine->add<FighterEar>();
        tw.step();
    }
    // Holds the button for one 0.02 s frame and releases it for the next. The release frame makes
    // a second tap a new press rather than a continued hold, and each tap moves the world on by
    // 0.04 s.
    void tap(const char* button) {
        input->set_virtual_button(button, true);
        tw.step(1, 0.02f);
        input->set_virtual_button(button, false);
        tw.step(1, 0.02f);
    }
    using MeleeCombat = engine::MeleeCombat;

    engine::Input* input = nullptr;
    engine::MeleeCombat* combat = nullptr;
    FighterEar* ear = nullptr;
};

// Flank stands about 1.24 m away and Behind only 1 m, so picking the nearest enemy alone would
// turn her the wrong way. The press count also shows that one tap asks for exactly one blow.
TEST_F(MeleeCombatTest, TheAttackButtonTurnsHerToTheEnemyBesideHerAndStartsABlow) {
    enemy("Flank", {1.2f, 0, 0.3f});  // ahead and to her right
    enemy("Behind", {0, 0, -1.0f});   // nearer, but behind her
    tw.step(1, 0.02f);
    tap("RB");
    EXPECT_EQ(ear->presses, 1);
    const engine::Vector3 f = heroine->transform().forward();
    // Heading measured from +z towards +x, in radians: atan2(1.2, 0.3) is about 76 degrees to her
    // right. It is read straight after the tap, so the turn has to be complete within those two
    // frames.
    EXPECT_NEAR(std::atan2(f.x, f.z), std::atan2(1.2f, 0.3f), 1e-3f);
}

// Front and Back carry nothing but a transform, so blocks() has to decide from their positions
// alone.
TEST_F(MeleeCombatTest, SheBlocksOnlyWithAShieldAndHerGuardUpAndOnlyWhatIsInFront) {
    engine::GameObject& front = tw.create("Front");
    front.transform().set_position({0, 0, 2});
    engine::GameObject& back = tw.create("Back");
    back.transform().set_position({0, 0, -2});
    // LB stays held while the shield is equipped, so the guard has to come up without a fresh
    // press.
    input->set_virtual_button("LB", true);
    tw.step(2, 0.02f);
    EXPECT_FALSE(combat->isBlocking) << "no shield, no guard";
    equip(shield({3, 0, 3}));
    tw.step(1, 0.02f);
    EXPECT_TRUE(combat->isBlocking);
    EXPECT_TRUE(animator->get_bool("Blocking"));
    EXPECT_TRUE(combat->blocks(front.transform()));
    EXPECT_FALSE(combat->blocks(back.transform()));
    EXPECT_FALSE(combat->blocks(front.transform(), true)) << "a blow that ignores defence";
    input->set_virtual_button("LB", false);
    tw.step(1, 0.02f);
    // The shield is still on her arm and Front has not moved; letting go of the button is enough
    // to end the guard.
    EXPECT_FALSE(combat->blocks(front.transform()));
    EXPECT_EQ(animator->get_int("MoveSet_ID"), 0);
}

// take_on_guard is called directly with no button held, which leaves just the arithmetic and the
// recoil under test. A rate of 75 stops 15 of 20, so 5 gets through, and breakAttack sends the
// shield's Recoil_ID to the attacker.
TEST_F(MeleeCombatTest, ABlowOnHerGuardLetsThroughWhatTheShieldDoesNotStopAndMayThrowTheAttackerBack) {
    CollectableMelee& sh = shield({3, 0, 3});
    auto* guard = sh.game_object().get<MeleeShield>();
    guard->defenseRate = 75;
    guard->breakAttack = true;
    guard->Recoil_ID = 1;
    equip(sh);
    Target& attacker = enemy("Attacker", {0, 0, 2});
    EXPECT_EQ(combat->take_on_guard(attacker.transform(), 20), 5);
    EXPECT_EQ(attacker.recoils, (std::vector<int32_t>{1}));
    EXPECT_TRUE(tw.log().contains("Heroine blocks Attacker: 5 of 20 damage gets through"));
}

// The sword lies 0.5 m ahead, inside its 1 m trigger sphere. Once picked up it must stop being the
// nearby item, or the next press would offer what she already holds. LT then drops it.
TEST_F(MeleeCombatTest, ByAnItemThePromptShowsAndInteractPicksItUp) {
    CollectableMelee& s = sword({0, 0, 0.5f}, 40);
    tw.step(2, 0.02f);
    ASSERT_EQ(combat->nearby_item(), &s);
    EXPECT_TRUE(tw.log().contains("Heroine by an item: Pick up Weapon (40 ATK)"));
    tap("A");
    EXPECT_EQ(manager->currentCollectableWeapon.get(), &s);
    EXPECT_EQ(combat->nearby_item(), nullptr);
    EXPECT_EQ(animator->get_int("MoveSet_ID"), s.game_object().get<MeleeWeapon>()->MoveSet_ID);
    tap("LT");
    EXPECT_FALSE(manager->currentMeleeWeapon);
}

// The shield is about 0.42 m away and the sword about 0.71 m, both within reach. After the first
// pick-up the other item has to take over as nearby without her moving.
TEST_F(MeleeCombatTest, StandingByTwoItemsEachPressPicksOneUp) {
    CollectableMelee& s = sword({0.5f, 0, 0.5f});
    CollectableMelee& sh = shield({-0.3f, 0, 0.3f});
    tw.step(2, 0.02f);
    ASSERT_EQ(combat->nearby_item(), &sh) << "the nearer one";
    tap("A");
    EXPECT_EQ(manager->currentCollectableShield.get(), &sh);
    EXPECT_EQ(combat->nearby_item(), &s);
    tap("A");
    EXPECT_EQ(manager->currentCollectableWeapon.get(), &s);
}

TEST_F(MeleeCombatTest, WalkingAwayFromAnItemForgetsIt) {
    CollectableMelee& s = sword({0, 0, 0.5f});
    tw.step(2, 0.02f);
    ASSERT_EQ(combat->nearby_item(), &s);
    // Eight metres is well outside the 1 m sphere, so the later press must find nothing to pick
    // up.
    heroine->transform().set_position({8, 0, 0});
    tw.step(2, 0.02f);
    EXPECT_EQ(combat->nearby_item(), nullptr);
    tap("A");
    EXPECT_FALSE(manager->currentMeleeWeapon);
}

// Different IDs, 2 for the sword and 5 for the shield, show which item decided. The sword stays
// equipped when the shield arrives, so the change from 2 to 5 is a matter of precedence and not of
// a missing weapon.
TEST_F(MeleeCombatTest, TheMoveSetFollowsTheShieldBeforeTheWeapon) {
    CollectableMelee& s = sword({3, 0, 3});
    s.game_object().get<MeleeWeapon>()->MoveSet_ID = 2;
    CollectableMelee& sh = shield({-3, 0, 3});
    sh.game_object().get<MeleeShield>()->MoveSet_ID = 5;
    equip(s);
    tw.step(1, 0.02f);
    EXPECT_EQ(animator->get_int("MoveSet_ID"), 2);
    equip(sh);
    tw.step(1, 0.02f);
    EXPECT_EQ(animator->get_int("MoveSet_ID"), 5);
}

}  // namespace
}  // namespace melee_test
