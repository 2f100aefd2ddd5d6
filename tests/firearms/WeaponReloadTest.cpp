// Reloads: a magazine and its interruptions, the shell chain, the reload key's refusals,
// ammunition that never goes below zero, fire-mode toggles and the aim assist.
#include <functional>

#include "WeaponRig.h"

namespace firearms_test {
namespace {

// Drives one rifle through the real input path and reads the outcome from its counters. A test
// writes the weapon's fields first, then calls rig.start() to create everything and settle() to
// get past the first 2 s, when reloads are refused. After that it presses virtual buttons, steps
// frames of 1/50 s and compares bulletsLeft, ammo and rig.sights->reloading with what it expects.
// The parameterized suites below derive from this fixture, so the helpers and the rig are shared
// by tables and single tests alike.
class WeaponReloadTest : public ::testing::Test {
public:
    WeaponReloadTest() : rig(w), gun(rig.add_weapon("Rifle")) {}

    /// A shotgun of 8 loaded one shell every 0.5 s, `left` in it and 20 in reserve, its reload started.
    void ShellChain(int left) {
        // The fields must be in place before rig.start(). One shell per load against a magazine of
        // 8 is what makes this a chain. StartReload() steps a frame, so the first shell is already
        // in when this returns: left = 6 reads 7.
        gun.bulletsPerClip = 8;
        gun.bulletsToReload = 1;
        gun.bulletsLeft = left;
        gun.ammo = 20;
        gun.reloadTime = 0.5f;
        rig.start();
        rig.settle();
        StartReload();
    }
    void StartReload() {
        // The button is down for exactly one frame. The release is only seen on the caller's next
        // step.
        rig.press("Reload");
        rig.step();
        rig.release("Reload");
    }
    void Sprint(bool on) {
        // The axis and the button change together, so Sprint(false) leaves no forward input
        // behind.
        rig.input->set_virtual_axis("Vertical", on ? 1.0f : 0.0f);
        rig.input->set_virtual_button("Sprint", on);
    }

    // Declaration order matters: the rig keeps a reference to the world, and gun refers to a
    // component that the rig creates in it.
    TestWorld w;
    WeaponRig rig;
    WeaponBehavior& gun;
};

// --- a magazine ---------------------------------------------------------------------------------

struct MagazineCase {
    const char* label;
    int reserve;
    /// Seconds into the reload when something interrupts it (negative: nothing does).
    float interruptAfter;
    // Gets the fixture so that it can reach the rig. It is called only when interruptAfter is not
    // negative, which is why the uninterrupted cases can pass nullptr.
    std::function<void(WeaponReloadTest&)> interrupt;
    // Expected bulletsLeft and ammo once everything has run out.
    int magazine, left;
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const MagazineCase& c, std::ostream* os) { *os << c.label; }

class MagazineReloadTest : public WeaponReloadTest, public ::testing::WithParamInterface<MagazineCase> {};

TEST_P(MagazineReloadTest, TheMagazineFillsFromTheReserveOrStaysAsItWas) {
    const MagazineCase& c = GetParam();
    // 5 of 30 leaves room for 25: a reserve of 100 ends at 75, while a reserve of 3 gives 5 + 3 =
    // 8 and ends at 0.
    gun.bulletsLeft = 5;
    gun.ammo = c.reserve;
    rig.start();
    rig.settle();
    StartReload();
    ASSERT_TRUE(rig.sights->reloading);
    if (c.interruptAfter >= 0.0f) {
        rig.seconds(c.interruptAfter);
        c.interrupt(*this);
        // A few frames for the interruption to be noticed. The reload must be over by then,
        // whether it was completed or dropped.
        rig.step(3);
        EXPECT_FALSE(rig.sights->reloading);
    }
    // Lets an undisturbed reload finish. After an interruption it also shows that no bullets
    // arrive late.
    rig.seconds(2.0f);
    EXPECT_EQ(gun.bulletsLeft, c.magazine);
    EXPECT_EQ(gun.ammo, c.left);
}

// The two sprint cases differ only in their moment: at 1.0 s the full load is granted (30 and 75),
// at 0.5 s nothing moves (5 and 100).
INSTANTIATE_TEST_SUITE_P(Cases, MagazineReloadTest,
                         ::testing::Values(MagazineCase{"full reload", 100, -1.0f, nullptr, 30, 75},
                                           MagazineCase{"short reserve", 3, -1.0f, nullptr, 8, 0},
                                           MagazineCase{"sprint past half way finishes at once", 100, 1.0f,
                                                        [](WeaponReloadTest& t) { t.Sprint(true); }, 30, 75},
                                           MagazineCase{"sprint before half way keeps the bullets", 100, 0.5f,
                                                        [](WeaponReloadTest& t) { t.Sprint(true); }, 5, 100},
                                           MagazineCase{"hidden weapon past half way finishes at once", 100, 1.0f,
                                                        [](WeaponReloadTest& t) { t.rig.walker->hideWeapon = true; },
                                                        30, 75}));

TEST_F(WeaponReloadTest, AnEmptyMagazineReloadsByItselfAndAnEmptyReserveNever) {
    // One shot empties the magazine, and the reserve of 10 is smaller than the 30 that would fit,
    // so a single reload uses it up.
    gun.bulletsLeft = 1;
    gun.ammo = 10;
    gun.reloadTime = 0.5f;
    gun.semiAuto = true;
    rig.start();
    rig.settle();
    rig.trigger(true);
    rig.step();
    rig.trigger(false);
    ASSERT_EQ(gun.bulletsLeft, 0);
    // No reload key is pressed here; 0.8 s covers the 0.5 s reload that the empty magazine starts.
    rig.seconds(0.8f);
    EXPECT_EQ(gun.bulletsLeft, 10);
    EXPECT_EQ(gun.ammo, 0);
    // Semi-automatic fire needs a new pull for each round. Holding for 0.12 s outlasts the fire
    // rate of 0.1 s, and the extra step lets the release register, so ten pulls spend the ten
    // rounds.
    for (int i = 0; i < 10; ++i) {
        rig.trigger(true);
        rig.seconds(0.12f);
        rig.trigger(false);
        rig.step();
    }
    EXPECT_EQ(gun.bulletsLeft, 0);
    rig.seconds(2.0f);
    EXPECT_FALSE(rig.sights->reloading);
    EXPECT_EQ(gun.bulletsLeft, 0);
    EXPECT_EQ(gun.ammo, 0);
}

TEST_F(WeaponReloadTest, ReloadsAreRefusedAtTheStartOfALevelAndWithAFullMagazine) {
    gun.bulletsLeft = 5;
    rig.start();
    // Only about two frames into the level. With 5 of 30 loaded and 90 in reserve, the clock is
    // the only ground for refusal.
    StartReload();
    EXPECT_FALSE(rig.sights->reloading) << "the first 2 s of a level";
    rig.settle();
    // Filled after settle(), so that the full magazine is now the only ground left.
    gun.bulletsLeft = 30;
    StartReload();
    EXPECT_FALSE(rig.sights->reloading) << "nothing to load";
}

// --- shell by shell ---------------------------------------------------------------------------------

TEST_F(WeaponReloadTest, ShellsGoInOneByOneUntilTheMagazineIsFull) {
    ShellChain(6);
    EXPECT_EQ(gun.bulletsLeft, 7) << "the first shell at once";
    // Just over one reloadTime of 0.5 s, enough for the second shell: 6 + 1 + 1 = 8.
    rig.seconds(0.55f);
    EXPECT_EQ(gun.bulletsLeft, 8);
    EXPECT_FALSE(rig.sights->reloading) << "the last shell starts the closing step";
    EXPECT_TRUE(gun.lastReload || gun.reloadLastStartTime > 0.0f);
    rig.seconds(1.0f);
    EXPECT_EQ(gun.bulletsLeft, 8);
    // Two shells came out of the 20 in reserve, and the count of the chain is back at zero.
    EXPECT_EQ(gun.ammo, 18);
    EXPECT_EQ(gun.bulletsReloaded, 0);
}

TEST_F(WeaponReloadTest, HoldingTheTriggerAfterTwoShellsInterruptsTheChain) {
    ShellChain(2);
    // 2 in the magazine, 3 at once and 4 after 0.5 s, so two shells are counted when the trigger
    // goes down.
    rig.seconds(0.55f);
    ASSERT_EQ(gun.bulletsLeft, 4);
    ASSERT_EQ(gun.bulletsReloaded, 2);
    // Held while lowered (sprinting) so that the interruption, not a shot, is what happens.
    rig.walker->hideWeapon = false;
    rig.trigger(true);
    gun.canShoot = false;
    rig.step();
    EXPECT_FALSE(rig.sights->reloading);
    EXPECT_EQ(gun.bulletsReloaded, 0);
    rig.trigger(false);
    rig.seconds(1.5f);
    // An upper bound only: 1.5 s would be time for three more shells, and none may arrive.
    EXPECT_LE(gun.bulletsLeft, 4) << "no shell after the interruption";
}

// --- ammunition never below zero ------------------------------------------------------------------

TEST_F(WeaponReloadTest, AmmunitionNeverGoesBelowZero) {
    gun.bulletsPerClip = 6;
    gun.bulletsToReload = 6;
    gun.bulletsLeft = -4;  // bad scene data is clamped before the first frame
    gun.ammo = -7;
    gun.reloadTime = 0.2f;
    rig.start();
    EXPECT_EQ(gun.bulletsLeft, 0);
    EXPECT_EQ(gun.ammo, 0);
    // Starts from an empty magazine. Nine rounds do not fit a clip of 6, so the reserve needs at
    // least two loads to reach 0.
    gun.ammo = 9;
    rig.settle();
    // Fire, reload, sprint and switch modes in a fixed pattern for a while.
    for (int i = 0; i < 300; ++i) {
        // The periods 7, 23 and 41 share no factor, so the inputs keep meeting in new
        // combinations: the trigger is down 4 frames of 7, reload is pressed every 23rd frame and
        // the sprint lasts 5 frames of 41.
        rig.trigger(i % 7 < 4);
        if (i % 23 == 0) rig.press("Reload");
        Sprint(i % 41 > 35);
        rig.step();
        rig.release("Reload");
        ASSERT_GE(gun.bulletsLeft, 0) << "frame " << i;
        ASSERT_GE(gun.ammo, 0) << "frame " << i;
        ASSERT_LE(gun.bulletsLeft, gun.bulletsPerClip);
    }
    EXPECT_EQ(gun.ammo, 0) << "every round was fired";
}

// --- fire modes ---------------------------------------------------------------------------------

struct ToggleCase {
    const char* label;
    bool semi, burst, burstAndAuto;
    // Expected semiAuto and burstFire after one press. Automatic is the state with both flags
    // false.
    bool toSemi, toBurst;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.label; }

class FireModeTest : public WeaponReloadTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(FireModeTest, EachPressMovesToTheNextMode) {
    const ToggleCase& c = GetParam();
    gun.fireModeSelectable = true;
    gun.semiAuto = c.semi;
    gun.burstFire = c.burst;
    gun.burstAndAuto = c.burstAndAuto;
    rig.start();
    rig.settle();
    rig.press("FireMode");
    rig.step(3);  // held: one toggle
    rig.release("FireMode");
    rig.step();
    EXPECT_EQ(gun.semiAuto, c.toSemi);
    EXPECT_EQ(gun.burstFire, c.toBurst);
}

// burstAndAuto decides where burst leads: to automatic when set, back to semi when not. In the
// latter case burstFire stays true beside semiAuto, which is the state that "semi to its burst"
// starts from.
INSTANTIATE_TEST_SUITE_P(Cases, FireModeTest,
                         ::testing::Values(ToggleCase{"semi to burst", true, false, true, false, true},
                                           ToggleCase{"semi to automatic", true, false, false, false, false},
                                           ToggleCase{"semi to its burst", true, true, false, false, true},
                                           ToggleCase{"burst to automatic", false, true, true, false, false},
                                           ToggleCase{"burst to semi", false, true, false, true, true},
                                           ToggleCase{"automatic to semi", false, false, true, true, false}));

// --- the aim assist --------------------------------------------------------------------------------

TEST_F(WeaponReloadTest, TheAimAssistFiresAtEnemiesAndGivesTheFireModeBack) {
    engine::GameObject& enemy = w.create("Enemy");
    enemy.set_tag("Enemy");
    enemy.transform().set_position({0, 1.65f, 6});
    enemy.add<engine::BoxCollider>();
    rig.fps->autoFireTags = {"Enemy", "Head"};
    rig.fps->autoFireDelay = 0.1f;
    gun.semiAuto = true;
    // Shorter than the aim-assist delay of 0.1 s, so the delay sets the pace: about 10 shots in 1
    // s, with 8 to 11 accepted.
    gun.fireRate = 0.05f;
    rig.start();
    rig.fps->autoFireTags.clear();  // until the first reloads' closing time of the level is over
    rig.settle();
    rig.fps->autoFireTags = {"Enemy", "Head"};
    rig.seconds(1.0f);
    EXPECT_FALSE(gun.semiAuto) << "automatic while the crosshair rests on the enemy";
    EXPECT_GE(30 - gun.bulletsLeft, 8);
    EXPECT_LE(30 - gun.bulletsLeft, 11) << "one shot per aim-assist delay";
    // With the target gone the assist must hand back the semi-automatic setting it had switched
    // off. The trigger is never pressed in this test.
    enemy.set_active(false);
    rig.step(2);
    EXPECT_TRUE(gun.semiAuto);
}

}  // namespace
}  // namespace firearms_test
