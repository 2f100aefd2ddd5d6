// The fire path: when a weapon may fire, automatic fire under frame-time spikes, bursts and what
// cancels them, the shotgun's rays, head shots, the slate and the dry-fire click.
#include <cmath>
#include <functional>
#include <optional>

#include "WeaponRig.h"
#include "gamestate/GameConstants.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/ShellEjection.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/prefs/PrefStore.h"

namespace firearms_test {
namespace {

// The members are built in declaration order, so w has to stand before rig and rig before gun: the
// rig is built from the world and the weapon comes out of the rig. Tests adjust the weapon, call
// rig.start() and rig.settle(), and then either call Fire() directly to try one shot at a fixed
// moment or work the trigger over frames to test how input turns into shots.
class WeaponFireTest : public ::testing::Test {
protected:
    WeaponFireTest() : rig(w), gun(rig.add_weapon("Rifle")) {}

    // Puts a box 6 wide, 6 high and 0.2 thick across the line of fire, centred at z = 5. The tag
    // decides how a hit is treated, the layer whether a masked ray can meet it. It is returned by
    // reference so that a test can move it or add components.
    engine::GameObject& Wall(const std::string& tag, int layer = 0) {
        engine::GameObject& wall = w.create("Wall");
        wall.transform().set_position({0, 1.65f, 5});
        wall.set_tag(tag);
        wall.set_layer(layer);
        wall.add<engine::BoxCollider>().size = {6, 6, 0.2f};
        return wall;
    }
    // Counts rounds spent, not rays or hits: a shot of eight pellets is still 1. The value passed
    // in must be read after the last direct change to bulletsLeft.
    int Shots(int before) const { return before - gun.bulletsLeft; }

    TestWorld w;
    WeaponRig rig;
    WeaponBehavior& gun;
};

// --- when a shot is allowed ---------------------------------------------------------------------

struct PermissionCase {
    const char* label;
    // Runs on a settled weapon, right before the shot, and breaks (or barely meets) one condition.
    std::function<void(WeaponRig&, WeaponBehavior&)> setup;
    bool fires;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Without it a failure would show the raw bytes of the struct instead of the label.
void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.label; }

class FirePermissionTest : public WeaponFireTest, public ::testing::WithParamInterface<PermissionCase> {};

// The setup comes after settle() so that no frame runs between it and the shot: flags set by hand
// are still in place, and a time set to r.now() is exactly the time at which Fire() is called. The
// magazine is read after the setup because some cases change it; with two shells loaded and the
// step over, it goes from 2 to 1.
TEST_P(FirePermissionTest, FireShootsOnlyWhenEveryConditionHolds) {
    rig.start();
    rig.settle();
    GetParam().setup(rig, gun);
    const int before = gun.bulletsLeft;
    gun.Fire();
    EXPECT_EQ(Shots(before), GetParam().fires ? 1 : 0);
}

// Far enough back that a reload step counted from here has long ended, which leaves the number of
// loaded shells as the deciding condition.
const float kLongAgo = -100.0f;

INSTANTIATE_TEST_SUITE_P(
    Cases, FirePermissionTest,
    ::testing::Values(
        PermissionCase{"ready", [](WeaponRig&, WeaponBehavior&) {}, true},
        PermissionCase{"empty magazine", [](WeaponRig&, WeaponBehavior& g) { g.bulletsLeft = 0; }, false},
        PermissionCase{"semi-automatic press already used",
                       [](WeaponRig&, WeaponBehavior& g) { g.semiAuto = g.semiState = true; }, false},
        PermissionCase{"closing step of a shell reload", [](WeaponRig&, WeaponBehavior& g) { g.lastReload = true; },
                       false},
        PermissionCase{"fire rate not elapsed",
                       [](WeaponRig& r, WeaponBehavior& g) { g.shootStartTime = r.now() - 0.05f; }, false},
        PermissionCase{"magazine reload in progress", [](WeaponRig& r, WeaponBehavior&) { r.sights->reloading = true; },
                       false},
        PermissionCase{"shell reload with one shell loaded",
                       [](WeaponRig& r, WeaponBehavior& g) {
                           // Loading 1 round per step into a magazine of 8 makes this a
                           // shell-by-shell reload. The step time is already over, so the refusal
                           // comes from having a single shell loaded.
                           g.bulletsPerClip = 8, g.bulletsToReload = 1, g.bulletsLeft = 1;
                           g.reloadEndTime = kLongAgo;
                           r.sights->reloading = true;
                       },
                       false},
        PermissionCase{"shell reload with two loaded, step not over",
                       [](WeaponRig& r, WeaponBehavior& g) {
                           g.bulletsPerClip = 8, g.bulletsToReload = 1, g.bulletsLeft = 2;
                           // Two shells would be enough, but the step ends at this very moment, so
                           // no time has passed since. The next case differs in this value alone
                           // and does fire.
                           g.reloadEndTime = r.now();
                           r.sights->reloading = true;
                       },
                       false},
        PermissionCase{"shell reload with two loaded, step over",
                       [](WeaponRig& r, WeaponBehavior& g) {
                           g.bulletsPerClip = 8, g.bulletsToReload = 1, g.bulletsLeft = 2;
                           g.reloadEndTime = kLongAgo;
                           r.sights->reloading = true;
                       },
                       true},
        PermissionCase{"lowered", [](WeaponRig&, WeaponBehavior& g) { g.canShoot = false; }, false},
        PermissionCase{"switching", [](WeaponRig& r, WeaponBehavior&) { r.weapons->switching = true; }, false},
        PermissionCase{"just raised", [](WeaponRig& r, WeaponBehavior& g) { g.recoveryTime = r.now(); }, false},
        PermissionCase{"pistol pose raised 0.3 s ago",
                       [](WeaponRig& r, WeaponBehavior& g) {
                           g.PistolSprintAnim = true;
                           // The pistol pose recovers quickly: 0.3 s after being raised it may
                           // fire again, whereas the case above has had no time at all.
                           g.recoveryTime = r.now() - 0.3f;
                       },
                       true},
        PermissionCase{"being drawn",
                       [](WeaponRig& r, WeaponBehavior& g) {
                           g.readyTime = 0.6f;
                           // None of the 0.6 s of drawing has passed when the shot is tried.
                           g.startTime = r.now();
                       },
                       false},
        PermissionCase{"under water without underwater fire",
                       [](WeaponRig& r, WeaponBehavior& g) {
                           r.walker->holdingBreath = true;
                           g.fireableUnderwater = false;
                       },
                       false}));

// Follows the magazine through 2, 3 and 2 again: the reload adds a shell at once, the held trigger
// waits for the 0.5 s step to end, and the shot then takes the place of the next shell. A chain
// that went on would raise bulletsLeft during the last second.
TEST_F(WeaponFireTest, AShotDuringAShellReloadEndsTheChain) {
    gun.bulletsPerClip = 8;
    gun.bulletsToReload = 1;
    gun.bulletsLeft = 2;
    gun.reloadTime = 0.5f;
    rig.start();
    rig.settle();
    rig.press("Reload");
    rig.step();
    rig.release("Reload");
    ASSERT_TRUE(rig.sights->reloading);
    ASSERT_EQ(gun.bulletsLeft, 3) << "the first shell goes in at once";
    // Read after the first shell has gone in, so the final comparison shows whether a later shell
    // was taken from the reserve.
    const int ammo = gun.ammo;
    rig.trigger(true);
    rig.seconds(0.3f);
    EXPECT_EQ(gun.bulletsLeft, 3) << "no shot before the shell step is over";
    // Stops at the frame in which the shot ends the reload. The limit of 50 frames makes a reload
    // that never ends fail the checks below instead of hanging the test. The trigger is let go
    // right after, because holding it longer could spend a second round.
    for (int frame = 0; frame < 50 && rig.sights->reloading; ++frame) rig.step();
    rig.trigger(false);
    EXPECT_EQ(gun.bulletsLeft, 2) << "the shot came before the next shell";
    rig.seconds(1.0f);
    EXPECT_EQ(gun.bulletsLeft, 2) << "no more shells after the shot";
    EXPECT_EQ(gun.ammo, ammo);
}

// --- automatic fire and frame-time spikes ----------------------------------------------------------

TEST_F(WeaponFireTest, FrameTimeSpikesNeverFireMoreThanTheFireRateAllows) {
    gun.fireRate = 0.097f;
    // One round of the frame times below lasts about 0.772 s, so 40 rounds take about 30.9 s. At
    // 0.097 s per shot that is at most 319 shots, and the magazine cannot run dry and hide excess
    // fire.
    gun.bulletsPerClip = gun.bulletsLeft = 1000;
    rig.start();
    rig.settle();
    rig.trigger(true);
    const float start = rig.now();
    // Steady frames with spikes of every size up to the engine's limit of 1/3 s.
    const float frames[] = {1 / 60.0f, 1 / 60.0f, 0.333f, 1 / 60.0f, 0.05f, 1 / 144.0f, 0.2f, 1 / 30.0f, 0.099f};
    for (int round = 0; round < 40; ++round)
        for (float dt : frames) w.step(1, dt);
    const float elapsed = rig.now() - start;
    const int shots = 1000 - gun.bulletsLeft;
    EXPECT_GT(shots, 0);
    // The extra 1 is the shot at the start of the first interval: 30.9 / 0.097 is about 318.5,
    // which gives 318 whole intervals and so up to 319 shots. The bound is on the total, so time
    // gained in a long frame must not turn into additional shots.
    EXPECT_LE(shots, static_cast<int>(std::floor(elapsed / gun.fireRate)) + 1);
}

TEST_F(WeaponFireTest, ASemiAutomaticWeaponFiresOncePerPress) {
    gun.semiAuto = true;
    rig.start();
    rig.settle();
    rig.trigger(true);
    rig.seconds(1.0f);
    EXPECT_EQ(gun.bulletsLeft, 29);
    rig.trigger(false);
    // The weapon has to see a frame with the trigger up. Releasing and pressing again within one
    // frame would not show it a new press.
    rig.step();
    rig.trigger(true);
    rig.step();
    EXPECT_EQ(gun.bulletsLeft, 28);
}

// --- bursts ---------------------------------------------------------------------------------------

TEST_F(WeaponFireTest, ABurstFiresItsShotsAndRearmsOnlyAfterARelease) {
    gun.burstFire = true;
    gun.burstShots = 3;
    gun.fireRate = 0.01f;  // below a frame: one shot per frame
    rig.start();
    rig.settle();
    rig.trigger(true);
    rig.step(3);
    EXPECT_EQ(gun.bulletsLeft, 27) << "three attempts on consecutive frames";
    rig.step(20);
    EXPECT_EQ(gun.bulletsLeft, 27) << "held: no new burst";
    rig.trigger(false);
    rig.step();
    rig.trigger(true);
    // Five frames are more than the three shots need, so 24 also shows that the second burst ends
    // by itself.
    rig.step(5);
    EXPECT_EQ(gun.bulletsLeft, 24);
}

struct BurstCancelCase {
    const char* label;
    std::function<void(WeaponRig&, WeaponBehavior&)> interrupt;
};
void PrintTo(const BurstCancelCase& c, std::ostream* os) { *os << c.label; }

// Each case interrupts a burst after its first shot of three, at a fire rate that would otherwise
// allow another shot in the very next frame.
class BurstCancelTest : public WeaponFireTest, public ::testing::WithParamInterface<BurstCancelCase> {};

TEST_P(BurstCancelTest, TheBurstStopsAndItsCountStartsOver) {
    gun.burstFire = true;
    gun.burstShots = 3;
    gun.fireRate = 0.01f;
    rig.start();
    rig.settle();
    rig.trigger(true);
    rig.step();
    // Makes sure a burst is really under way; otherwise the zero expected below would prove
    // nothing.
    ASSERT_EQ(gun.burstShotsFired, 1);
    GetParam().interrupt(rig, gun);
    rig.step();
    EXPECT_FALSE(gun.burstState);
    EXPECT_EQ(gun.burstShotsFired, 0);
    EXPECT_EQ(gun.bulletsLeft, 29) << "no shot while it is cancelled";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BurstCancelTest,
    ::testing::Values(BurstCancelCase{"reload", [](WeaponRig& r, WeaponBehavior&) { r.sights->reloading = true; }},
                      BurstCancelCase{"switch", [](WeaponRig& r, WeaponBehavior&) { r.weapons->switching = true; }},
                      BurstCancelCase{"drawn again",
                                      [](WeaponRig& r, WeaponBehavior& g) {
                                          // Restarts the drawing time, as in the permission case
                                          // above: the weapon is not ready for another 0.6 s.
                                          g.readyTime = 0.6f;
                                          g.startTime = r.now();
                                      }},
                      BurstCancelCase{"lowered to sprint", [](WeaponRig& r, WeaponBehavior&) {
                                          // This case also lets go of Fire1; the other three
                                          // interrupt without touching the input.
                                          r.release("Fire1");
                                          r.walker->hideWeapon = true;
                                          r.walker->lowerGunForClimb = true;
                                      }}));

// --- rays and hits --------------------------------------------------------------------------------

TEST_F(WeaponFireTest, AShotgunShotSpendsOneShellAndPaysEveryPelletThatHitsAHead) {
    Wall("Head");
    gun.projectileCount = 8;
    gun.shotSpread = 0.02f;
    gun.muzzleFlash = &w.create("Muzzle", &gun.transform()).transform();
    rig.start();
    rig.settle();
    gun.Fire();
    EXPECT_EQ(gun.bulletsLeft, 29);
    EXPECT_EQ(gun.hitCount, 8);
    EXPECT_EQ(rig.effects->tracersDrawn(), 8);
    EXPECT_EQ(w.prefs().get_int("TotalEarning"), 80);
    EXPECT_TRUE(GameConstants::HeadShoot);
}

/// Stands in for the stealth guard above a head collider.
class Guard : public engine::Behaviour {
public:
    int32_t taken = 0;
    void TakeDamage(int32_t damage) { taken += damage; }
    // The weapon cannot know a type that is local to this test, so the damage has to arrive
    // through the operation registered under this name. Renaming it would cut the guard off from
    // hits.
    static void reflect(engine::Registry<Guard>& r) { r.op("TakeDamage", &Guard::TakeDamage); }
};

TEST_F(WeaponFireTest, AHeadShotReachesTheGuardAboveAndTheBannerHides) {
    engine::GameObject& guard = w.create("Guard");
    Guard& brain = guard.add<Guard>();
    engine::GameObject& wall = Wall("Head");
    // The collider that is hit has no Guard itself; the damage has to travel up to its parent.
    wall.transform().set_parent(&guard.transform());
    engine::GameObject& banner = w.create("Head Shot Banner");
    banner.set_active(false);
    gun.HeadShoot_Image = &banner;
    gun.damage = 25;
    rig.start();
    rig.settle();
    gun.Fire();
    EXPECT_EQ(brain.taken, 25);
    EXPECT_TRUE(banner.active_self());
    EXPECT_EQ(w.log().count("Hit gameobject: Untagged   Wall"), 1);
    // Together the two waits place the hiding of the banner between 1.4 and 1.6 s after the shot.
    rig.seconds(1.4f);
    EXPECT_TRUE(banner.active_self());
    rig.seconds(0.2f);
    EXPECT_FALSE(banner.active_self());
}

// The hit count lives in the weapon and carries over from shot to shot, while the signal is a
// global flag. Clearing the flag before each shot shows which one raised it: shots 3 and 6, so two
// signals.
TEST_F(WeaponFireTest, EveryThirdSlateHitSignalsTheSlate) {
    Wall("Slate");
    gun.semiAuto = true;
    rig.start();
    rig.settle();
    int signals = 0;
    for (int shot = 1; shot <= 6; ++shot) {
        GameConstants::DestroySlate = false;
        // No frame runs between these shots, so the used press and the fire-rate wait are undone
        // by hand. Otherwise every shot after the first would be refused.
        gun.semiState = false;
        gun.shootStartTime = -10.0f;
        gun.Fire();
        if (GameConstants::DestroySlate) ++signals;
        EXPECT_EQ(GameConstants::DestroySlate, shot % 3 == 0) << "shot " << shot;
    }
    EXPECT_EQ(signals, 2);
}

// After a view switch the heroine's camera may still be on and tagged as the main one, and found
// first: the shot still leaves the eye of the rig the gun is carried in.
TEST_F(WeaponFireTest, TheGunAimsFromTheCameraItIsCarriedUnderWhileTheHeroinesIsStillOn) {
    engine::GameObject& heroineCamera = w.create("Heroine Camera");
    heroineCamera.set_tag(engine::Camera::main_camera_tag);
    heroineCamera.add<engine::Camera>();
    heroineCamera.transform().set_position({3, 2.5f, -3});
    // Confirms the trap is set: a weapon that simply asked for the main camera would get the
    // heroine's and shoot from x = 3, past the target.
    ASSERT_EQ(engine::Camera::main(w.world()), heroineCamera.get<engine::Camera>());
    rig.start();
    rig.settle();
    engine::GameObject& target = w.create("Target");
    // Placed from the rig camera's pose after settling, straight ahead of it. The box is only 0.5
    // wide, so a ray starting from the other camera's position along its own view would miss.
    target.transform().set_position(rig.camera->transform().position() + rig.camera->transform().forward() * 6.0f);
    target.add<engine::BoxCollider>().size = {0.5f, 0.5f, 0.2f};
    rig.step();
    gun.Fire();
    ASSERT_EQ(gun.hitCount, 1);
    EXPECT_EQ(gun.shotHits[0].get(), &target);
}

// Both receivers sit on the same object and each is served once by a single ray: the guard's total
// goes from 0 to 30 and the hit points from 100 to 70. Neither the range of 50 nor the empty mask
// may stop the ray.
TEST_F(WeaponFireTest, EnemiesGetTakeDamageAndCharactersTheirReceiverWhateverTheirReach) {
    engine::GameObject& wall = Wall("Enemy", 13);
    wall.transform().set_position({0, 1.65f, 150});  // beyond range: gun rays are unlimited
    Guard& enemy = wall.add<Guard>();
    engine::CharacterDamage& receiver = wall.add<engine::CharacterDamage>();
    gun.damage = 30;
    gun.range = 50.0f;
    gun.bulletMask = 0;  // melee casts only
    rig.start();
    rig.settle();
    gun.Fire();
    EXPECT_EQ(enemy.taken, 30);
    EXPECT_FLOAT_EQ(receiver.hitPoints, 70.0f);
    EXPECT_EQ(w.log().count("in weapon behaviour"), 1);
}

// A shot into water goes on below its surface, but only as far as the weapon's range and only
// onto the layers of its bullet mask less layer 18.
struct WaterCase {
    const char* label;
    float targetZ;
    int targetLayer;
    bool reached;
};
void PrintTo(const WaterCase& c, std::ostream* os) { *os << c.label; }

class WaterShotTest : public WeaponFireTest, public ::testing::WithParamInterface<WaterCase> {};

// The water surface at z = 5 counts as a hit itself, so hitCount is 1 when the ray ends there and
// 2 when it also reaches the target behind. The water must come first in shotHits.
TEST_P(WaterShotTest, TheRayGoesOnBelowTheSurfaceWithinRange) {
    engine::GameObject& water = Wall("Water", 4);
    engine::GameObject& fish = Wall("Enemy", GetParam().targetLayer);
    fish.transform().set_position({0, 1.65f, GetParam().targetZ});
    Guard& enemy = fish.add<Guard>();
    gun.damage = 30;
    gun.range = 20.0f;
    // Every layer is let in, so in the layer 18 case it is the weapon's own exclusion that stops
    // the ray and not the mask.
    gun.bulletMask = ~0;
    rig.start();
    rig.settle();
    gun.Fire();
    EXPECT_EQ(gun.hitCount, GetParam().reached ? 2 : 1);
    EXPECT_EQ(gun.shotHits[0].get(), &water);
    EXPECT_EQ(enemy.taken, GetParam().reached ? 30 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterShotTest,
                         ::testing::Values(WaterCase{"below the surface", 15.0f, 0, true},
                                           WaterCase{"past the range below the surface", 40.0f, 0, false},
                                           WaterCase{"on the layer water rays leave out", 15.0f, 18, false}));

// --- ejected shells ---------------------------------------------------------------------------------

class ShellTest : public WeaponFireTest {
protected:
    ShellTest() {
        body = &w.create("Shell Body");
        body->add<engine::PhysicsBody>();
        body->add<engine::BoxCollider>().size = {0.01f, 0.01f, 0.03f};
        // Both templates stay inactive, so they are neither simulated nor counted; what Shells()
        // finds are copies made by a shot.
        body->set_active(false);
        mesh = &w.create("Shell Mesh");
        mesh->set_active(false);
        gun.shellTemplateRB = body;
        gun.shellTemplateMesh = mesh;
        gun.shellEjectPosition = &w.create("Ejection Port", &gun.transform()).transform();
        gun.shellDuration = 1;
    }
    /// Shells in the world: the physical ones with their component, and the visible ones.
    std::pair<size_t, size_t> Shells() {
        // Visible shells are told apart by name and active state, so a copy must keep its
        // template's name to be counted. The physical ones are found by ShellEjection, which the
        // body template does not carry.
        size_t meshes = 0;
        for (engine::GameObject* o : w.world().objects())
            if (o->name() == "Shell Mesh" && o->active_self()) ++meshes;
        return {w.world().find_objects_of_type<engine::ShellEjection>().size(), meshes};
    }
    engine::GameObject* body = nullptr;
    engine::GameObject* mesh = nullptr;
};

// With a life of 1 s and shots at 0 and 0.5 s, the check at about 1.1 s finds only the second
// shell, then 0.6 s old, and the one at about 1.7 s finds none.
TEST_F(ShellTest, EachShotEjectsAShellThatIsGoneAfterItsTime) {
    rig.start();
    rig.settle();
    gun.Fire();
    rig.step();
    EXPECT_EQ(Shells(), (std::pair<size_t, size_t>{1, 1}));
    rig.seconds(0.5f);
    gun.Fire();
    rig.step();
    EXPECT_EQ(Shells(), (std::pair<size_t, size_t>{2, 2}));
    rig.seconds(0.6f);
    EXPECT_EQ(Shells(), (std::pair<size_t, size_t>{1, 1})) << "the first, after its second";
    rig.seconds(0.6f);
    EXPECT_EQ(Shells(), (std::pair<size_t, size_t>{0, 0}));
}

TEST_F(ShellTest, AShellStillToComeIsDroppedWhenSheRuns) {
    gun.shellEjectDelay = 0.3f;
    rig.start();
    rig.settle();
    gun.Fire();
    rig.input->set_virtual_axis("Vertical", 1.0f);
    rig.press("Sprint");
    // The run begins well before the 0.3 s delay is over, while the shell is still due.
    rig.seconds(0.1f);
    ASSERT_TRUE(rig.walker->canRun);
    rig.release("Sprint");
    rig.input->set_virtual_axis("Vertical", 0.0f);
    // Now about 0.6 s after the shot. A shell ejected at 0.3 s would live until 1.3 s and still be
    // seen here, so finding none means it was never ejected.
    rig.seconds(0.5f);
    EXPECT_EQ(Shells(), (std::pair<size_t, size_t>{0, 0}));
}

TEST_F(WeaponFireTest, AnEmptyWeaponClicksOncePerPress) {
    gun.bulletsLeft = 0;
    gun.ammo = 0;
    engine::AudioSource* other = rig.holder->get_all<engine::AudioSource>()[1];
    auto click = std::make_shared<engine::AudioClip>();
    // Short enough to have ended after the ten further frames, so a source still playing then
    // would mean a second click.
    click->length = 0.05f;
    gun.noammoSnd = click;
    rig.start();
    rig.settle();
    rig.trigger(true);
    rig.step();
    EXPECT_TRUE(other->is_playing());
    EXPECT_FALSE(gun.cantFireState);
    rig.step(10);
    EXPECT_FALSE(other->is_playing()) << "no second click while held";
    rig.trigger(false);
    rig.step();
    EXPECT_TRUE(gun.cantFireState) << "the release arms the next click";
}

}  // namespace
}  // namespace firearms_test

namespace firearms_test {
namespace {

TEST(WeaponGunNumber, TheStoredChoiceBecomesThePlayersGunNumber) {
    for (const std::optional<int32_t> stored : {std::optional<int32_t>{}, std::optional<int32_t>{3}}) {
        TestWorld w;
        WeaponRig rig(w);
        rig.add_weapon("Pistol");
        if (stored) w.prefs().set_int("Selected_GUN", *stored);
        // Neither expected result is 42, so both runs prove that the number is written at start: 0
        // when nothing is stored, 3 when 3 is.
        rig.fps->Gun_Number = 42;
        rig.start();
        EXPECT_EQ(rig.fps->Gun_Number, stored.value_or(0));
    }
}

}  // namespace
}  // namespace firearms_test

namespace firearms_test {
namespace {

// A first-person melee weapon: the swing spends nothing and hits only after its delay.
TEST(MeleeWeaponTest, ASwingHitsAfterItsDelayAndSpendsNothing) {
    TestWorld w;
    WeaponRig rig(w);
    WeaponBehavior& knife = rig.add_weapon("Knife");
    knife.meleeSwingDelay = 0.2f;
    knife.range = 2.0f;
    knife.damage = 40;
    knife.bulletMask = engine::LayerMask::default_raycast_layers;
    // One round loaded and none in reserve: a swing that used ammunition would show at once as an
    // empty magazine.
    knife.bulletsPerClip = 1;
    knife.ammo = 0;
    knife.fireRate = 0.5f;
    engine::GameObject& dummy = w.create("Dummy");
    dummy.transform().set_position({0, 1.65f, 1.2f});
    dummy.set_layer(13);
    dummy.add<engine::BoxCollider>();
    engine::CharacterDamage& receiver = dummy.add<engine::CharacterDamage>();
    rig.start();
    rig.settle();
    knife.Fire();
    EXPECT_FLOAT_EQ(receiver.hitPoints, 100.0f) << "not before the swing's delay";
    // Fire() only begins the swing. The blow lands 0.2 s later, within this wait, and takes 40
    // from 100. The dummy at 1.2 is inside the reach of 2.
    rig.seconds(0.25f);
    EXPECT_FLOAT_EQ(receiver.hitPoints, 60.0f);
    EXPECT_EQ(knife.bulletsLeft, 1);
    EXPECT_TRUE(knife.swingSide) << "the next swing is the right one";
}

struct FlashCase {
    const char* label;
    int32_t projectiles;
    bool semi;
    // The fade rate after start and after one change of fire mode. For a single pellet the two
    // swap between 3.5 and 6.5; for several they stay at 2, since the pellet count outweighs the
    // mode.
    float reduction, afterToggle;
};
void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.label; }

class FlashFadeTest : public ::testing::TestWithParam<FlashCase> {};

// The flash fades faster for automatic fire, and at 2 per second for any weapon of several pellets.
TEST_P(FlashFadeTest, TheFlashFadeFollowsTheFireMode) {
    const FlashCase& c = GetParam();
    TestWorld w;
    WeaponRig rig(w);
    WeaponBehavior& gun = rig.add_weapon("Gun");
    gun.projectileCount = c.projectiles;
    gun.semiAuto = c.semi;
    // Lets the FireMode press below change the mode.
    gun.fireModeSelectable = true;
    rig.start();
    EXPECT_FLOAT_EQ(gun.muzzleFlashReduction, c.reduction);
    rig.settle();
    rig.press("FireMode");
    rig.step(2);
    rig.release("FireMode");
    EXPECT_FLOAT_EQ(gun.muzzleFlashReduction, c.afterToggle);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlashFadeTest,
                         ::testing::Values(FlashCase{"one pellet, semi-automatic", 1, true, 3.5f, 6.5f},
                                           FlashCase{"one pellet, automatic", 1, false, 6.5f, 3.5f},
                                           FlashCase{"two pellets, semi-automatic", 2, true, 2.0f, 2.0f},
                                           FlashCase{"eight pellets, automatic", 8, false, 2.0f, 2.0f}));

}  // namespace
}  // namespace firearms_test

namespace firearms_test {
namespace {

// Spread growth over a string of shots: the earlier shots of the string set it, and the spread's
// own draws are the world's next two values (so the test draws them from a copy first).
TEST(SpreadGrowthTest, ShotsOneToFiveUseOnePointTwoAndLaterShotsGrow) {
    TestWorld w;
    WeaponRig rig(w);
    WeaponBehavior& gun = rig.add_weapon("Rifle");
    gun.useRecoilIncrease = true;
    gun.shotsBeforeRecoil = 4;
    gun.aimDirRecoilIncrease = 2.0f;
    gun.shotSpread = 0.1f;
    rig.start();
    // The first number counts shots already fired, so 4 stands for the fifth shot, the last at
    // 1.2. The sixth grows to about 1.52 and the eighth to about 2.30.
    const std::pair<int, float> cases[] = {{0, 1.2f}, {4, 1.2f}, {5, std::pow(2.0f, 0.6f)}, {7, std::pow(4.0f, 0.6f)}};
    for (const auto& [earlier, growth] : cases) {
        gun.bulletsJustFired = earlier;
        // A copy, so looking ahead does not advance the world's generator, and SprayDirection()
        // then draws the same two values.
        engine::Random next = w->random();
        const float r1 = next.value(), r2 = next.value();
        const engine::Vector3 local = gun.transform().inverse_transform_direction(gun.SprayDirection());
        // The first draw sets x and the second y, each mapped from 0..1 to plus or minus the
        // spread: with growth 1.2 and a draw of 0.25, x is 1.2 * 0.1 * 0.5 = 0.06. Swapping the
        // draws or adding one before them would break the match. That z stays 1 shows the
        // direction is not normalised.
        EXPECT_NEAR(local.x, growth * 0.1f * (1.0f - 2.0f * r1), 1e-5f) << earlier << " earlier shots";
        EXPECT_NEAR(local.y, growth * 0.1f * (1.0f - 2.0f * r2), 1e-5f) << earlier << " earlier shots";
        EXPECT_NEAR(local.z, 1.0f, 1e-5f);
    }
}

TEST(SpreadGrowthTest, APauseStartsANewString) {
    TestWorld w;
    WeaponRig rig(w);
    WeaponBehavior& gun = rig.add_weapon("Rifle");
    gun.fireRate = 0.05f;
    rig.start();
    rig.settle();
    rig.trigger(true);
    rig.seconds(0.3f);
    rig.trigger(false);
    // Taken from the magazine instead of a fixed number, so the test does not depend on how many
    // shots fit into 0.3 s of frames.
    const int fired = 30 - gun.bulletsLeft;
    EXPECT_EQ(gun.bulletsJustFired, fired);
    rig.seconds(0.3f);
    EXPECT_EQ(gun.bulletsJustFired, fired) << "0.3 s is still the same string";
    // Brings the pause to about 0.4 s after the release, which is long enough to end the string
    // and reset its count.
    rig.seconds(0.1f);
    EXPECT_EQ(gun.bulletsJustFired, 0);
}

}  // namespace
}  // namespace firearms_test
