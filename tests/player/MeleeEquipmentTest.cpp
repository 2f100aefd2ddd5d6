// The heroine's melee equipment: equipping and dropping, the damage window, which touches of the
// blade deal damage, walls that bounce it, and the shield's guarded sector.
#include <cmath>
#include <string>
#include <vector>

#include "MeleeFixture.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace melee_test {
namespace {

// Builds the report of a touch by hand, so damage rules can be tested without placing bodies. Just
// the target and the volume are filled in; the rest of HitInfo keeps its defaults.
engine::HitInfo Hit(engine::Collider& target, engine::HitBoxType volume) {
    engine::HitInfo info;
    info.targetCollider = &target;
    info.hitBox = volume;
    return info;
}

// --- damage arithmetic ---------------------------------------------------------------------------

struct ShareCase {
    const char* name;
    // Damage of the whole weapon, before the volume's share is taken.
    int32_t base;
    engine::HitBoxType volume;
    int expected;  // -1: no damage at all
};

class DamageShareTest : public MeleeWorld, public ::testing::WithParamInterface<ShareCase> {};

// OnDamageHit is called without opening a window first, so these cases cover the share alone.
TEST_P(DamageShareTest, EachVolumeDealsItsShareOfTheBaseDamage) {
    const ShareCase& c = GetParam();
    equip(sword({3, 0, 3}, c.base));
    Target& t = enemy("Enemy", {5, 0, 5});
    // Set before the hit, because the damage carries the manager's current recoil level along.
    manager->SetRecoilLevel(engine::Damage::hard);
    manager->OnDamageHit(Hit(*t.game_object().get<engine::Collider>(), c.volume));
    // A refused hit leaves the list empty, so the case ends here; reading taken[0] below would be
    // out of bounds.
    if (c.expected < 0) {
        EXPECT_TRUE(t.taken.empty());
        return;
    }
    ASSERT_EQ(t.taken.size(), 1u);
    EXPECT_EQ(t.taken[0].value, c.expected);
    // The sender is the wielder's root transform, not the sword or the volume that touched.
    EXPECT_EQ(t.taken[0].sender.get(), &heroine->transform());
    EXPECT_EQ(t.taken[0].recoil_id, engine::Damage::hard);
}

// The centre deals 70 percent and the tip 30: 28 and 12 of 40, 7 and 3 of 10. The lambda turns
// each case's name into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Volumes, DamageShareTest,
                         ::testing::Values(ShareCase{"Base40Centre", 40, engine::HitBoxType::Center, 28},
                                           ShareCase{"Base40Tip", 40, engine::HitBoxType::Top, 12},
                                           ShareCase{"Base10Centre", 10, engine::HitBoxType::Center, 7},
                                           ShareCase{"Base10Tip", 10, engine::HitBoxType::Top, 3},
                                           ShareCase{"HiltDealsNothing", 40, engine::HitBoxType::Bottom, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hits are remembered per body and volume for as long as one window lasts. The repeated centre hit
// is dropped, while the tip still counts because it is a different volume.
TEST_F(MeleeWorld, ABodyTakesOneHitPerVolumeAndWindow) {
    equip(sword({3, 0, 3}));
    Target& t = enemy("Enemy", {5, 0, 5});
    auto& body = *t.game_object().get<engine::Collider>();
    manager->SetInAttack(true);
    manager->OnDamageHit(Hit(body, engine::HitBoxType::Center));
    manager->OnDamageHit(Hit(body, engine::HitBoxType::Center));
    manager->OnDamageHit(Hit(body, engine::HitBoxType::Top));
    ASSERT_EQ(t.taken.size(), 2u) << "the centre once, the tip once";
    EXPECT_EQ(t.taken[0].value, 28);
    EXPECT_EQ(t.taken[1].value, 12);
    // Closing and reopening forgets the earlier hits, so the same centre volume lands a third
    // entry.
    manager->SetInAttack(false);
    manager->SetInAttack(true);
    manager->OnDamageHit(Hit(body, engine::HitBoxType::Center));
    EXPECT_EQ(t.taken.size(), 3u) << "a new window hits again";
}

// --- the blade in the world ----------------------------------------------------------------------

TEST_F(MeleeWorld, TwoBodiesTouchedInOnePhysicsStepBothTakeTheirHit) {
    // The held sword takes the hand's pose at (0.4, 1.2, 0.3), which puts the blade volumes along
    // world z at the enemies' height.
    equip(sword({3, 0, 3}));
    // Both inside the centre volume of the held blade (it reaches 0.65..0.95 m in front of the hand).
    Target& a = enemy("Near", {0.4f, 1.2f, 0.7f}, {0.08f, 0.08f, 0.08f});
    // The cubes span z 0.66 to 0.74 and 0.86 to 0.94, so they are apart from each other and short
    // of the tip volume, which begins at z 1.0. Each can therefore take only the centre's 28.
    Target& b = enemy("Far", {0.4f, 1.2f, 0.9f}, {0.08f, 0.08f, 0.08f});
    tw.step(3, 0.02f);
    EXPECT_TRUE(a.taken.empty() && b.taken.empty()) << "no window, no damage";
    // Both bodies already rest in the blade when the window opens. Damage that waited for a new
    // contact to begin would never arrive.
    manager->SetInAttack(true);
    tw.step(1, 0.02f);
    ASSERT_EQ(a.taken.size(), 1u);
    ASSERT_EQ(b.taken.size(), 1u);
    EXPECT_EQ(a.taken[0].value, 28);
    tw.step(5, 0.02f);
    EXPECT_EQ(a.taken.size() + b.taken.size(), 2u) << "resting against the blade is still one hit";
}

// Turns the heroine's spine through half a circle while the swing plays, so the blade sweeps
// from her right to her left and crosses the space straight ahead in the middle of the swing.
class Sweep : public engine::Behaviour {
public:
    // Both references are filled in by the test before the first step; on_physics_step uses them
    // unchecked.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> spine;
    // Posing here moves the blade once per physics step, even when one frame holds many of them.
    // Posed once per frame, the blade would stand still through a long frame's steps and jump over
    // the post.
    void on_physics_step() override {
        const auto& s = animator->get_current_state_info(0);
        // Outside the swing the time counts as 0, which parks the blade at 90 degrees to her
        // right. During it the yaw runs from 90 down to -90 and passes 0, straight ahead, at half
        // time.
        const float t = s.is_name("Swing") ? s.normalized_time : 0.0f;
        spine->set_local_euler_angles({0, 90.0f - 180.0f * t, 0});
    }
    static void reflect(engine::Registry<Sweep>&) {}
};

// At 0.4 s the spine is turned about 18 degrees to the right and at 0.7 s about 36 to the left,
// while the post is met near 0. Testing only the poses at the ends of the frame would miss it.
TEST_F(MeleeWorld, ALongFrameInTheMiddleOfASwingStillTestsEveryStepOfTheWindow) {
    equip(sword({3, 0, 3}));
    // The animator then advances with the physics steps, so swing time, window and spine pose stay
    // together inside the long frame.
    animator->update_mode = engine::AnimatorUpdateMode::animate_physics;
    Sweep& sweep = heroine->add<Sweep>();
    sweep.animator = animator;
    sweep.spine = heroine->transform().find("Spine");
    // A thin post the blade's centre passes for a few hundredths of a second at mid-swing.
    Target& post = enemy("Post", {0.4f, 1.2f, 0.8f}, {0.1f, 2.0f, 0.1f});
    tw.step(2, 0.02f);
    animator->set_trigger("Attack");
    tw.step(20, 0.02f);  // 0.4 s into the swing: the window is open, the post still ahead of the blade
    ASSERT_TRUE(manager->inAttack);
    ASSERT_TRUE(post.taken.empty());
    // The swing reaches about 0.7 s, still short of the window's end at 0.75, so the window is
    // open for all fifteen steps.
    tw.step(1, 0.3f);  // a hitch: fifteen physics steps in one frame
    ASSERT_EQ(post.taken.size(), 1u);
    EXPECT_EQ(post.taken[0].value, 28);
    // The level comes from the recoilLevel field of the attack state's behaviour; this test never
    // sets it on the manager.
    EXPECT_EQ(post.taken[0].recoil_id, 1);
}

// No call to SetInAttack here: the behaviour on the Swing state has to open and close the window
// by itself.
TEST_F(MeleeWorld, TheAttackStateOpensTheWindowForItsMiddlePart) {
    CollectableMelee& s = sword({3, 0, 3});
    equip(s);
    auto* weapon = s.game_object().get<MeleeWeapon>();
    animator->set_trigger("Attack");
    std::vector<bool> open;
    // With the window at 0.25 to 0.75, the first open frame ends at 0.3 s and the last at 0.7 s,
    // which gives five open frames at indices 3 to 7. Frame 8 ends at 0.8 s, past the window.
    for (int i = 0; i < 10; ++i) {
        tw.step(1, 0.1f);
        open.push_back(manager->inAttack);
        EXPECT_EQ(weapon->active, manager->inAttack);
    }
    // The state is entered on the first frame, so frame i ends 0.1 i s into it.
    EXPECT_EQ(open, (std::vector<bool>{false, false, false, true, true, true, true, true, false, false}));
    // Read after the window has closed: the recoil level of the last attack stays on the manager.
    EXPECT_EQ(manager->currentRecoilLevel, 1);
}

// The wall fills z 0.4 to 0.5. Only the hilt volume, at 0.25 to 0.55, crosses it, so the volume
// that deals no damage still has to notice the wall.
TEST_F(MeleeWorld, ABladeThatMeetsAWallBouncesBack) {
    equip(sword({3, 0, 3}));
    // A Target on the heroine herself hears the recoil that a bounce sends back to the attacker.
    Target& self = heroine->add<Target>();
    engine::GameObject& wall = tw.create("Wall");
    wall.transform().set_position({0.4f, 1.2f, 0.45f});
    wall.add<engine::BoxCollider>().size = {1.0f, 1.0f, 0.1f};
    manager->SetInAttack(true);
    tw.step(1, 0.02f);
    // One entry, with level 0 because no recoil level was set. The bounce also closes the window,
    // so it cannot repeat on later steps.
    EXPECT_EQ(self.recoils, (std::vector<int32_t>{0}));
    EXPECT_FALSE(manager->inAttack);
}

// Two conditions share the final check: first the blade touches the wall with no window open, then
// with a window open but recoil switched off.
TEST_F(MeleeWorld, NoBounceWithoutRecoilOrOutsideTheWindow) {
    equip(sword({3, 0, 3}));
    Target& self = heroine->add<Target>();
    engine::GameObject& wall = tw.create("Wall");
    wall.transform().set_position({0.4f, 1.2f, 0.45f});
    wall.add<engine::BoxCollider>().size = {1.0f, 1.0f, 0.1f};
    tw.step(2, 0.02f);
    // Changed on the manager while the sword is already in hand, so the setting has to count for a
    // held weapon too.
    manager->hitProperts.useRecoil = false;
    manager->SetInAttack(true);
    tw.step(2, 0.02f);
    EXPECT_TRUE(self.recoils.empty());
}

// The sword is let go with its window still open, so dropping has to switch the weapon's own
// active flag off. The enemy is created only afterwards, which rules out a hit before the drop.
TEST_F(MeleeWorld, AWeaponDroppedMidSwingDealsNoMoreDamage) {
    CollectableMelee& s = sword({3, 0, 3});
    equip(s);
    manager->SetInAttack(true);
    manager->DropWeapon();
    EXPECT_FALSE(s.game_object().get<MeleeWeapon>()->active);
    // It falls onto an enemy lying in wait.
    Target& t = enemy("Below", {0.4f, 0.5f, 0.8f}, {1.0f, 1.0f, 1.0f});
    // The enemy's top is at y 1.0 and the sword starts at 1.2, so 0.6 s is ample for it to fall
    // onto the body.
    tw.step(30, 0.02f);
    EXPECT_TRUE(t.taken.empty());
    manager->SetInAttack(true);
    EXPECT_TRUE(manager->currentMeleeWeapon == nullptr);
}

// --- equipping and dropping ----------------------------------------------------------------------

TEST_F(MeleeWorld, EquippingHoldsTheItemOnItsHandlerAndLinksTheVolumes) {
    // Set before equipping, because equipping hands the manager's tags on to the weapon, as
    // checked further down.
    manager->hitProperts.hitDamageTags = {"Enemy", "Boss"};
    CollectableMelee& s = sword({3, 0, 3});
    tw.step();
    equip(s);
    EXPECT_EQ(s.transform().parent(), &swordHandler->transform());
    EXPECT_EQ(s.transform().position(), swordHandler->transform().position());
    // In the hand the item gives up its life in the world: no pick-up sphere, no solid collider,
    // and a kinematic body without gravity, so physics does not pull it off the handler.
    EXPECT_FALSE(s._sphere->enabled());
    EXPECT_FALSE(s._collider->enabled());
    EXPECT_TRUE(s._collider->is_trigger);
    EXPECT_TRUE(s._rigidbody->is_kinematic);
    EXPECT_FALSE(s._rigidbody->use_gravity);
    auto* weapon = s.game_object().get<MeleeWeapon>();
    EXPECT_EQ(manager->currentMeleeWeapon.get(), weapon);
    EXPECT_EQ(manager->carried_weapon(), weapon);
    ASSERT_TRUE(weapon->hitTop && weapon->hitCenter && weapon->hitBotton);
    EXPECT_EQ(weapon->hitBotton->type, engine::HitBoxType::Bottom);
    // Each volume has to know its weapon, since a touch is noticed by the volume but dealt with on
    // the weapon's behalf.
    EXPECT_EQ(weapon->hitTop->weapon(), weapon);
    EXPECT_EQ(weapon->hitProperties.hitDamageTags, (std::vector<std::string>{"Enemy", "Boss"}));
    // The flag marks an equip in progress and has to be cleared again, or the next item would be
    // refused.
    EXPECT_FALSE(manager->changeWeapon);
    EXPECT_TRUE(tw.log().contains("Heroine equips Sword"));
}

// The first sword must get back what equipping took away: no parent, pick-up sphere and solid
// collider on, and a body that moves by physics until it comes to rest.
TEST_F(MeleeWorld, ANewWeaponDropsTheOldOneBackIntoTheWorld) {
    CollectableMelee& first = sword({3, 0, 3}, 40, "Sword");
    CollectableMelee& second = sword({-3, 0, 3}, 20, "Club");
    tw.step();
    equip(first);
    equip(second);
    EXPECT_EQ(first.transform().parent(), nullptr);
    EXPECT_TRUE(first._sphere->enabled());
    EXPECT_TRUE(first._collider->enabled());
    EXPECT_FALSE(first._collider->is_trigger);
    EXPECT_FALSE(first._rigidbody->is_kinematic);
    EXPECT_TRUE(first.usingPhysics);
    EXPECT_EQ(manager->currentCollectableWeapon.get(), &second);
}

// The failed equip leaves changeWeapon set, and while it is set every further item is refused,
// shields included, even though their own handlers exist.
TEST_F(MeleeWorld, AnItemWithoutAHandlerStaysAndBlocksEveryLaterEquip) {
    CollectableMelee& axe = sword({3, 0, 3}, 40, "Axe");
    // Matches neither of the two handlers the fixture gave the manager.
    axe.handler = "handler@Axe";
    CollectableMelee& s = sword({-3, 0, 3});
    CollectableMelee& sh = shield({0, 0, 3});
    tw.step();
    equip(axe);
    EXPECT_EQ(tw.log().count("Missing Axe handler, please create and assign one at the MeleeWeaponManager"), 1);
    EXPECT_EQ(axe.transform().parent(), nullptr);
    EXPECT_TRUE(manager->changeWeapon);
    equip(s);
    equip(sh);
    EXPECT_FALSE(manager->currentMeleeWeapon);
    EXPECT_FALSE(manager->currentMeleeShield);
    EXPECT_EQ(s.transform().parent(), nullptr);
}

TEST_F(MeleeWorld, ADroppedItemMarkedSoIsDestroyed) {
    CollectableMelee& s = sword({3, 0, 3});
    s.destroyOnDrop = true;
    tw.step();
    equip(s);
    // Watches the object itself: this reference turns empty once the object is destroyed, whereas
    // s must not be touched after that.
    engine::Ref<engine::GameObject> item = &s.game_object();
    manager->DropWeapon();
    // Destruction takes effect with the frame, so the check has to wait for a step.
    tw.step();
    EXPECT_FALSE(item);
    EXPECT_FALSE(manager->currentMeleeWeapon);
}

// The floor's top is at y 0.1 and the blade is 0.1 thick, so it rests with its centre at 0.15.
// Once at rest its collider is switched off, and a body that was not kinematic would then sink
// through the floor.
TEST_F(MeleeWorld, ADroppedItemComesToRestWhereItFell) {
    engine::GameObject& floor = tw.create("Floor");
    floor.add<engine::BoxCollider>().size = {10, 0.2f, 10};
    CollectableMelee& s = sword({0, 2, 3});
    tw.step_seconds(6.0f, 0.02f);
    EXPECT_FALSE(s.usingPhysics);
    EXPECT_TRUE(s._rigidbody->is_kinematic);
    EXPECT_FALSE(s._collider->enabled());
    EXPECT_TRUE(s._sphere->enabled()) << "still there for the prompt";
    EXPECT_NEAR(s.transform().position().y, 0.15f, 0.05f);
}

// The crate has no animator and no bones, only the manager. The component takes itself off within
// two frames, while the crate stays.
TEST_F(MeleeWorld, AnEquipmentManagerOffAFigureRemovesItself) {
    engine::GameObject& crate = tw.create("Crate");
    crate.add<MeleeEquipmentManager>();
    tw.step(2);
    EXPECT_FALSE(crate.get<MeleeEquipmentManager>());
}

// Nothing is equipped, so the request to open a window is ignored and inAttack stays false.
TEST_F(MeleeWorld, WithoutAWeaponTheWindowChangesNothing) {
    manager->SetInAttack(true);
    EXPECT_FALSE(manager->inAttack);
}

// The number is the sword's base damage for a weapon and the shield's defence for a shield. The
// fixture sets neither the sword's message nor the shield's defence, so those parts come from the
// defaults.
TEST_F(MeleeWorld, TheKitsPromptNamesTheItemsValue) {
    CollectableMelee& s = sword({3, 0, 3}, 40);
    CollectableMelee& sh = shield({-3, 0, 3});
    tw.step();
    EXPECT_EQ(engine::melee_pickup_prompt(s), "Pick up Weapon (40 ATK)");
    EXPECT_EQ(engine::melee_pickup_prompt(sh), "Pick up Shield (100 DEF)");
}

// --- the shield ----------------------------------------------------------------------------------

struct GuardCase {
    const char* name;
    float facing;   // the carrier's heading, degrees clockwise seen from above
    float bearing;  // of the attacker from her heading
    // Widest bearing to either side that still counts as guarded, in degrees; 90 covers the whole
    // front half.
    float range;
    bool guarded;
};

// One attacker per case, placed by its bearing from the carrier.
class ShieldGuardTest : public MeleeWorld, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ShieldGuardTest, GuardsTheSectorInFrontOfTheCarrier) {
    const GuardCase& c = GetParam();
    CollectableMelee& sh = shield({3, 0, 3});
    tw.step();
    // She is turned before the shield goes on her arm, so cases with a heading of 30 tell her own
    // forward direction from the world's.
    heroine->transform().set_euler_angles({0, c.facing, 0});
    equip(sh);
    auto* guard = sh.game_object().get<MeleeShield>();
    ASSERT_EQ(manager->carried_shield(), guard);
    EXPECT_EQ(guard->root.get(), &heroine->transform());
    guard->defenseRange = c.range;
    engine::GameObject& attacker = tw.create("Attacker");
    // Heading and bearing add up to a world angle from +z, so x takes the sine and z the cosine.
    // Facing 30 with bearing 0 puts the attacker at about (1.5, 0, 2.6), 3 m straight ahead of
    // her.
    const float a = (c.facing + c.bearing) * 3.14159265f / 180.0f;
    attacker.transform().set_position({3 * std::sin(a), 0, 3 * std::cos(a)});
    EXPECT_EQ(guard->AttackInDefenseRange(attacker.transform()), c.guarded);
}

// The edge counts as guarded on both sides: 90 passes with a range of 90, while 95 fails. With a
// range of 45, a bearing of 60 is already outside.
INSTANTIATE_TEST_SUITE_P(Bearings, ShieldGuardTest,
                         ::testing::Values(GuardCase{"Ahead", 30, 0, 90, true},
                                           GuardCase{"ExactlyRight", 0, 90, 90, true},
                                           GuardCase{"ExactlyLeft", 0, -90, 90, true},
                                           GuardCase{"JustBehindTheSide", 30, 95, 90, false},
                                           GuardCase{"Behind", 30, 180, 90, false},
                                           GuardCase{"NarrowGuardMissesTheFlank", 30, 60, 45, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The attacker is 1 m straight ahead of the lying shield, so position alone would not rule it out.
// There is no carrier whose front could be guarded, and the answer has to be false.
TEST_F(MeleeWorld, AShieldNobodyCarriesGuardsNothing) {
    CollectableMelee& sh = shield({3, 0, 3});
    tw.step();
    engine::GameObject& attacker = tw.create("Attacker");
    attacker.transform().set_position({3, 0, 4});
    EXPECT_FALSE(sh.game_object().get<MeleeShield>()->AttackInDefenseRange(attacker.transform()));
}

}  // namespace
}  // namespace melee_test
