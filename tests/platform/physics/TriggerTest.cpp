// Trigger volumes: enter, stay and exit on both sides, in scene order, and the exits of
// colliders that leave the simulation while inside.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using physics_test::PhysicsTest;
using physics_test::TriggerProbe;
using Lines = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
public:
    struct Scene {
        BoxCollider* zone;
        BoxCollider* crate;
    };
    // A static trigger volume at x and a kinematic crate waiting 5 m before it.
    Scene place(float x) {
        Scene s;
        s.zone = &trigger_box("zone", Vector3{x, 0, 0}, Vector3{2, 2, 2});
        probe(*s.zone, "zone");
        s.crate = &box("crate", Vector3{x - 5, 0, 0}, Vector3{0.5f, 0.5f, 0.5f});
        s.crate->game_object().add<PhysicsBody>().is_kinematic = true;
        probe(*s.crate, "crate");
        return s;
    }
    void SetUp() override {
        Scene s = place(0);
        zone = s.zone;
        crate = s.crate;
    }
    void move_crate(float x) { crate->transform().set_position(Vector3{x, 0, 0}); }
    BoxCollider* zone = nullptr;
    BoxCollider* crate = nullptr;
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenExitOnBothSides) {
    step();
    EXPECT_TRUE(take().empty());

    move_crate(0);
    step();
    EXPECT_EQ(take(), (Lines{"zone enter crate", "crate enter zone"}));
    step();
    EXPECT_EQ(take(), (Lines{"zone stay crate", "crate stay zone"}));
    w.step(1, 0.06f);  // three physics steps in one frame: three stays
    EXPECT_EQ(take(), (Lines{"zone stay crate", "crate stay zone", "zone stay crate", "crate stay zone",
                             "zone stay crate", "crate stay zone"}));
    w.step(1, 0.01f);  // no physics step this frame: no report
    EXPECT_TRUE(take().empty());

    move_crate(5);
    step();
    EXPECT_EQ(take(), (Lines{"zone exit crate", "crate exit zone"}));
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, APairCountsOnlyWhenOneSideMovesWithABody) {
    struct Case {
        const char* visitor;
        std::function<void(GameObject&)> make;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"static collider", [](GameObject&) {}, false},
        {"kinematic body", [](GameObject& o) { o.add<PhysicsBody>().is_kinematic = true; }, true},
        {"dynamic body", [](GameObject& o) { o.add<PhysicsBody>().use_gravity = false; }, true},
        {"trigger on a kinematic body",  // two triggers: found from both, reported once
         [](GameObject& o) {
             o.get<BoxCollider>()->is_trigger = true;
             o.add<PhysicsBody>().is_kinematic = true;
         },
         true},
    };
    for (const Case& c : cases) {
        BoxCollider& visitor = box(c.visitor, Vector3{0, 0, 3});
        c.make(visitor.game_object());
        step();
        take();
        visitor.transform().set_position(Vector3::zero());
        step();
        const Lines expected = c.reported ? Lines{std::string("zone enter ") + c.visitor} : Lines{};
        EXPECT_EQ(take(), expected) << c.visitor;
        w->destroy(visitor.game_object());
        step();
        take();
    }

    // A character mover counts as a body; its capsule is what enters.
    GameObject& hero = object_at("hero", Vector3{0, -1, 0});
    hero.add<CharacterMover>().height = 1.0f;
    step();
    EXPECT_EQ(take(), (Lines{"zone enter hero"}));
}

TEST_F(TriggerTest, ReportsRunInSceneOrderOfThePairs) {
    // Both volumes hold the crate; the pair with the earlier object reports first, and within a
    // pair the earlier object's side hears it first.
    TriggerProbe& later = probe(trigger_box("later zone", Vector3{0.5f, 0, 0}, Vector3{2, 2, 2}), "later");
    (void)later;
    move_crate(0.2f);
    step();
    EXPECT_EQ(take(), (Lines{"zone enter crate", "crate enter zone", "crate enter later zone", "later enter crate"}));
}

TEST_F(TriggerTest, ALeaveIsReportedForEveryWayOfLeavingTheSimulation) {
    using Leave = std::function<void(TriggerTest&, Scene&)>;
    struct Case {
        const char* what;
        Leave leave;
        Lines at_once;        // reported by the time the leaving call returns
        Lines in_that_frame;  // the next frame (its physics step runs before its end-of-frame destruction)
        Lines next_step;      // the frame after
    };
    const std::vector<Case> cases = {
        {"crate's collider disabled",
         [](TriggerTest&, Scene& s) { s.crate->set_enabled(false); },
         {},
         {"zone exit crate", "crate exit zone"},
         {}},
        {"crate deactivated",
         [](TriggerTest&, Scene& s) { s.crate->game_object().set_active(false); },
         {},
         {"zone exit crate"},
         {}},
        {"zone deactivated",
         [](TriggerTest&, Scene& s) { s.zone->game_object().set_active(false); },
         {},
         {"crate exit zone"},
         {}},
        // A destroyed collider's exit comes at once, during the end-of-frame destruction, while
        // it still exists; the behaviours destroyed with it hear nothing.
        {"crate destroyed",
         [](TriggerTest& t, Scene& s) { t.w->destroy(s.crate->game_object()); },
         {},
         {"zone stay crate", "crate stay zone", "zone exit crate"},
         {}},
        {"crate's collider destroyed",
         [](TriggerTest& t, Scene& s) { t.w->destroy(*s.crate); },
         {},
         {"zone stay crate", "crate stay zone", "zone exit crate", "crate exit zone"},
         {}},
        {"crate disabled and destroyed before the next physics step",
         [](TriggerTest& t, Scene& s) {
             s.crate->set_enabled(false);
             t.w->destroy(s.crate->game_object());
             t.w.step(1, 0.001f);  // too short for a physics step
         },
         {"zone exit crate"},
         {},
         {}},
    };
    float x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s = place(x += 50);
        s.crate->transform().set_position(Vector3{x, 0, 0});
        step();
        ASSERT_EQ(take(), (Lines{"zone enter crate", "crate enter zone"}));

        c.leave(*this, s);
        EXPECT_EQ(take(), c.at_once);
        step();
        EXPECT_EQ(take(), c.in_that_frame);
        step();
        EXPECT_EQ(take(), c.next_step);
    }
}

// The gun pick-up's pattern: the trigger switches itself off from its own enter report.
class SwitchOffOnEnter : public Behaviour {
public:
    void on_trigger_enter(Collider&) override { game_object().set_active(false); }
};

TEST_F(TriggerTest, ATriggerThatSwitchesItselfOffFromItsReportLetsTheVisitorLeave) {
    zone->game_object().add<SwitchOffOnEnter>();
    move_crate(0);
    step();
    EXPECT_EQ(take(), (Lines{"zone enter crate", "crate enter zone"}));
    EXPECT_FALSE(zone->game_object().active_self());
    step();
    EXPECT_EQ(take(), (Lines{"crate exit zone"}));
    zone->game_object().set_active(true);
    step();
    EXPECT_EQ(take(), (Lines{"zone enter crate", "crate enter zone"}));
}

TEST_F(TriggerTest, ReenablingInsideGivesAFreshEnterAfterTheExit) {
    move_crate(0);
    step();
    take();
    crate->set_enabled(false);
    crate->set_enabled(true);
    step();
    EXPECT_EQ(take(), (Lines{"zone exit crate", "crate exit zone", "zone enter crate", "crate enter zone"}));
}

TEST_F(TriggerTest, SwitchedOffLayersDoNotReport) {
    zone->game_object().set_layer(8);
    crate->game_object().set_layer(9);
    physics.ignore_layer_collision(8, 9);
    move_crate(0);
    step();
    EXPECT_TRUE(take().empty());
    physics.ignore_layer_collision(9, 8, false);
    step();
    EXPECT_EQ(take(), (Lines{"zone enter crate", "crate enter zone"}));
}

TEST_F(TriggerTest, TheBodysObjectHearsForItsChildColliders) {
    // A body whose collider sits on a child: the child has no behaviour, the body's object hears.
    GameObject& guard = object_at("guard", Vector3{0, 0, 6});
    guard.add<PhysicsBody>().is_kinematic = true;
    probe(guard.transform(), "guard");
    box("arm", Vector3{0, 0, 6}, Vector3{0.3f, 0.3f, 0.3f}, &guard.transform());
    guard.transform().set_position(Vector3{0, 0, 0.5f});
    step();
    EXPECT_EQ(take(), (Lines{"zone enter arm", "guard enter zone"}));
}

TEST_F(TriggerTest, ABodyNeverTriggersItself) {
    // A hurt volume on a body, overlapping the body's own solid collider.
    GameObject& fighter = object_at("fighter", Vector3{0, 0, 10});
    fighter.add<PhysicsBody>().is_kinematic = true;
    fighter.add<BoxCollider>();
    BoxCollider& hurt = box("hurt volume", Vector3{0, 0, 10}, Vector3::one(), &fighter.transform());
    hurt.is_trigger = true;
    probe(hurt, "hurt");
    probe(fighter.transform(), "fighter");
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, ATriggerCarriedByABodyFollowsIt) {
    // A striking volume on a fist: it moves with the fighter and meets a static target.
    GameObject& fighter = object_at("fighter", Vector3{10, 0, 0});
    fighter.add<PhysicsBody>().is_kinematic = true;
    BoxCollider& fist = box("fist", Vector3{10, 0, 1}, Vector3{0.2f, 0.2f, 0.2f}, &fighter.transform());
    fist.is_trigger = true;
    probe(fist, "fist");
    box("target", Vector3{20, 0, 1});
    step();
    EXPECT_TRUE(take().empty());
    fighter.transform().set_position(Vector3{20, 0, 0});
    step();
    EXPECT_EQ(take(), (Lines{"fist enter target"}));
}

TEST_F(TriggerTest, ABodyAsleepInsideStaysInside) {
    // A coin that fell into a volume and came to rest there: asleep, but still inside.
    box("ground", Vector3{30, -0.5f, 0}, Vector3{10, 1, 10});
    trigger_box("pit", Vector3{30, 0.5f, 0}, Vector3{4, 2, 4});
    probe(*w->find("pit")->get<BoxCollider>(), "pit");
    PhysicsBody& coin = box("coin", Vector3{30, 0.5f, 0}, Vector3{0.3f, 0.1f, 0.3f}).game_object().add<PhysicsBody>();
    step();
    EXPECT_EQ(take(), (Lines{"pit enter coin"}));
    int steps = 0;
    while (!coin.is_sleeping() && steps++ < 500) step();
    ASSERT_TRUE(coin.is_sleeping());
    take();
    step(3);
    EXPECT_EQ(take(), (Lines{"pit stay coin", "pit stay coin", "pit stay coin"}));
}

TEST_F(TriggerTest, AMoverThatHasWalkedIsNotInAVolumeTenCentimetresAway) {
    // A rider who walked up behind a truck's volume and stands 10 cm short of it. Bullet's
    // contact test reports shapes near each other as far as their broadphase boxes let them
    // through, so a mover's box must not grow round it as it walks.
    BoxCollider& volume = trigger_box("volume", Vector3{0, 1, 20}, Vector3{2, 2, 3});
    probe(volume, "volume");
    CharacterMover& rider = object_at("rider", Vector3{0, 0.1f, 20 - 1.5f - 0.3f - 0.5f}).add<CharacterMover>();
    rider.radius = 0.3f;
    rider.center = Vector3{0, 1, 0};
    step();
    rider.move(Vector3{0, 0, 0.4f});
    step(3);
    EXPECT_TRUE(take().empty());
    rider.move(Vector3{0, 0, 0.2f});
    step();
    EXPECT_EQ(take(), (Lines{"volume enter rider"}));
}

TEST_F(TriggerTest, AStaticTriggerMovedByTheGameFollowsItsTransform) {
    zone->transform().set_position(Vector3{-5, 0, 0});
    step();
    EXPECT_EQ(take(), (Lines{"zone enter crate", "crate enter zone"}));
}

}  // namespace
}  // namespace engine
