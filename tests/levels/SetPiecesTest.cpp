// The truck ride with its gate, and the falling stones, in the level controller's rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/LevelManager.h"
#include "gamestate/SoundManager.h"
#include "levels/LevelsTypes.h"
#include "levels/StoneTrigger.h"
#include "levels/TruckTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/waypoints/PathMover.h"
#include "platform/kits/waypoints/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

using levelflow_test::kFarAway;
using levelflow_test::LevelFlowWorld;
using levelflow_test::LevelRig;
using levelflow_test::trigger_box;
using levelflow_test::walk_to;
using levelflow_test::walker;

namespace {

// --- the truck ride ----------------------------------------------------------------------------

/// A truck on a straight road from z = 0 to z = 100 at 5 m/s, the ride's trigger above its bed,
/// and the gate's trigger at z = 40 with the gate above it. The heroine walks on her mover, as in
/// the game, so she stands on the bed and falls where there is nothing under her.
class TruckTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_levels_types();
        rig = levelflow_test::build_level_rig(w);
        w.world().destroy(*rig.heroine->get<engine::PhysicsBody>());
        w.world().destroy(*rig.heroine->get<engine::SphereCollider>());
        auto& feet = rig.heroine->add<engine::CharacterMover>();
        feet.radius = 0.3f;
        feet.height = 1.75f;
        feet.center = {0, 0.875f, 0};
        w.step();
        rig.heroine->transform().set_position(kFarAway);
        w.step(2);

        engine::World::CreationBatch batch(w.world());
        engine::GameObject& road = w.world().create_object("Road");
        auto& path = road.add<engine::WaypointPath>();
        path.points = {{0, 0, 0}, {0, 0, 100}};
        truck = &w.world().create_object("Truck");
        mover = &truck->add<engine::PathMover>();
        mover->path = &path;
        mover->speed = 5.0f;
        mover->loop_type = engine::PathLoop::once;
        mover->set_enabled(false);
        engine::GameObject& floor = w.world().create_object("Bed Floor", &truck->transform());
        floor.transform().set_local_position({0, 0.9f, 0});
        floor.add<engine::BoxCollider>().size = {2.4f, 0.2f, 4.4f};
        engine::GameObject& bed = w.world().create_object("Bed", &truck->transform());
        bed.transform().set_local_position({0, 2, 0});
        auto& bedBox = bed.add<engine::BoxCollider>();
        bedBox.is_trigger = true;
        bedBox.size = {2, 2, 4};
        ride = &bed.add<TruckTrigger>();
        ride->onTruck = true;
        ride->spline = mover;
        ride->LM = rig.lm;

        gate = &w.world().create_object("Gate");
        gate->transform().set_local_scale({4.0f, 0.9f, 0.5f});
        engine::GameObject& zone = w.world().create_object("GateZone");
        zone.transform().set_position({0, 1, 40});
        auto& zoneBox = zone.add<engine::BoxCollider>();
        zoneBox.is_trigger = true;
        zoneBox.size = {6, 3, 2};
        atGate = &zone.add<TruckTrigger>();
        atGate->spline = mover;
        atGate->LM = rig.lm;
        atGate->Gate = gate;
    }
    void board(engine::GameObject& body) { walk_to(w, body, {0, 1, 0}); }
    float truck_z() const { return truck->transform().position().z; }
    float gate_height() const { return gate->transform().local_scale().y; }
    bool hud_shown() const { return rig.hud[0]->active_self() && rig.joystick->active_self(); }
    /// A collider for the first-person player, who has none in the rig.
    void give_first_person_a_body() {
        auto& body = rig.fpsPlayer->add<engine::PhysicsBody>();
        body.is_kinematic = true;
        body.use_gravity = false;
        rig.fpsPlayer->add<engine::SphereCollider>().radius = 0.4f;
    }

    LevelFlowWorld w;
    LevelRig rig;
    engine::GameObject* truck = nullptr;
    engine::PathMover* mover = nullptr;
    TruckTrigger* ride = nullptr;
    TruckTrigger* atGate = nullptr;
    engine::GameObject* gate = nullptr;
};

TEST_F(TruckTest, SheRidesFrozenToTheGateGetsHerControlsBackAndTheTruckDrivesOnAfterItsPause) {
    board(*rig.heroine);
    EXPECT_EQ(rig.heroine->transform().parent(), &ride->transform());
    EXPECT_TRUE(ride->stillOnTruck);
    EXPECT_FALSE(ride->firstTime);
    EXPECT_TRUE(mover->enabled());
    EXPECT_FALSE(rig.kit->input_enabled);
    EXPECT_TRUE(rig.kit->lock_movement);
    EXPECT_TRUE(hud_shown());
    w.step_seconds(1.05f);
    EXPECT_FALSE(hud_shown());
    EXPECT_GT(rig.heroine->transform().position().z, 4.0f);  // riding along

    // The gate's volume starts 1 m before it: she touches it at about 38.6 m.
    w.step_seconds(7.0f);
    EXPECT_EQ(rig.heroine->transform().parent(), nullptr);
    EXPECT_TRUE(mover->is_paused());
    const float stopped_at = truck_z();
    EXPECT_NEAR(stopped_at, 38.6f, 0.2f);
    EXPECT_TRUE(rig.kit->input_enabled);
    EXPECT_FALSE(rig.kit->lock_movement);
    EXPECT_TRUE(hud_shown());
    EXPECT_TRUE(atGate->openGate);

    w.step_seconds(49.0f);
    EXPECT_EQ(truck_z(), stopped_at);
    w.step_seconds(1.5f);
    EXPECT_GT(truck_z(), stopped_at);
    // Gone from under her: she is off the truck.
    w.step_seconds(2.0f);
    EXPECT_FALSE(ride->stillOnTruck);
    for (const char* line :
         {"in Truck", "Truck departs", "in door", "Truck stops at the gate", "Truck drives on", "in Truck exit"})
        EXPECT_TRUE(w.log().contains(line)) << line;
}

TEST_F(TruckTest, TheGateOpensStaysOpenTwelveSecondsAndClosesToJustAboveItsHeight) {
    atGate->openGate = true;
    w.step_seconds(0.7f);
    EXPECT_GT(gate_height(), 0.2f);
    EXPECT_LT(gate_height(), 0.9f);
    w.step_seconds(0.2f);
    EXPECT_LE(gate_height(), 0.2f);
    EXPECT_EQ(gate->transform().local_scale().x, 4.0f);
    EXPECT_EQ(w.log().count("in false opengate"), 1);
    w.step_seconds(11.5f);
    EXPECT_LE(gate_height(), 0.2f);
    w.step_seconds(1.5f);
    EXPECT_GE(gate_height(), 0.9f);
    EXPECT_LT(gate_height(), 0.9f + 0.9f / 60.0f + 1e-5f);
    EXPECT_EQ(w.log().count("Gate closed"), 1);
    // Its timer runs once: opened again, the gate stays open.
    atGate->openGate = true;
    w.step_seconds(20.0f);
    EXPECT_LE(gate_height(), 0.2f);
}

TEST_F(TruckTest, BoardingInFirstPersonTheHeroineRidesNotTheFirstPersonPlayer) {
    give_first_person_a_body();
    w.step();
    rig.lm->switchController();
    ASSERT_TRUE(GameConstants::isFps);
    // Her eye stands 1.5 above the bed: she comes back standing on it.
    walk_to(w, *rig.fpsPlayer, {0, 2.5f, 0});
    EXPECT_FALSE(GameConstants::isFps);
    EXPECT_EQ(rig.heroine->transform().parent(), &ride->transform());
    EXPECT_EQ(rig.fpsPlayer->transform().parent(), &rig.fpsRig->transform());
    EXPECT_FALSE(rig.kit->input_enabled);
    // The first-person player's body leaving the bed at the switch does not get her off.
    w.step_seconds(1.0f);
    EXPECT_TRUE(ride->stillOnTruck);
    EXPECT_EQ(rig.heroine->transform().parent(), &ride->transform());
    EXPECT_EQ(w.log().count("in Truck exit"), 0);
}

TEST_F(TruckTest, TheGateEnteredInFirstPersonOpensButNeitherStopsTheTruckNorGivesControlsBack) {
    give_first_person_a_body();
    mover->set_enabled(true);
    rig.kit->input_enabled = false;
    w.step();
    rig.lm->switchController();
    walk_to(w, *rig.fpsPlayer, {0, 1, 40});
    EXPECT_TRUE(atGate->openGate);
    EXPECT_FALSE(mover->is_paused());
    EXPECT_FALSE(rig.kit->input_enabled);
    EXPECT_EQ(rig.fpsPlayer->transform().parent(), &rig.fpsRig->transform());
}

TEST_F(TruckTest, HerSecondBodyBoardsNothingAndOnlyTheLastOneOffReleasesHer) {
    engine::GameObject& second = walker(w, "Heroine's other body", "Player");
    board(*rig.heroine);
    walk_to(w, second, rig.heroine->transform().position());
    EXPECT_EQ(w.log().count("in Truck"), 1);
    walk_to(w, second, kFarAway);
    EXPECT_TRUE(ride->stillOnTruck);
    EXPECT_FALSE(rig.kit->input_enabled);
    EXPECT_EQ(w.log().count("in Truck exit"), 0);
}

TEST_F(TruckTest, DyingOnTheTruckAndComingBackSheRidesOnToTheGate) {
    board(*rig.heroine);
    w.step_seconds(2.0f);
    rig.kit->current_health = 0.0f;
    w.step_seconds(2.0f);
    ASSERT_TRUE(GameConstants::GameOver);
    rig.lm->bringOutOfDeath();
    w.step_seconds(1.0f);
    EXPECT_EQ(rig.heroine->transform().parent(), &ride->transform());
    EXPECT_TRUE(ride->stillOnTruck);
    EXPECT_FALSE(rig.kit->input_enabled);
    w.step_seconds(5.0f);
    EXPECT_TRUE(mover->is_paused());
    EXPECT_TRUE(rig.kit->input_enabled);
    EXPECT_EQ(rig.heroine->transform().parent(), nullptr);
}

// --- the falling stones ------------------------------------------------------------------------

class StoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_levels_types();
        rig = levelflow_test::build_level_rig(w);
        engine::GameObject& loop = w.world().create_object("LoopMiscSource", &rig.sm->game_object().transform());
        auto& source = loop.add<engine::AudioSource>();
        source.play_on_awake = false;
        rig.sm->LoopMiscSource = &source;
        rig.sm->StoneClip = std::make_shared<engine::AudioClip>();
        rig.sm->StoneClip->name = "Stones";
        rig.sm->StoneClip->length = 3.0f;
        stone = &w.world().create_object("Stone");
        stone->set_active(false);
        auto& zone = trigger_box(w, "StoneZone", kZone).add<StoneTrigger>();
        zone.Stone = stone;
        zone.SM = rig.sm;
        heroine = &walker(w, "Walker", "Player");
        w.step();
    }
    void enter_and_leave() {
        walk_to(w, *heroine, kZone);
        walk_to(w, *heroine, kFarAway);
    }
    int64_t sounds_started() { return w.world().system<engine::AudioSystem>()->null_backend()->started_count(); }

    const engine::Vector3 kZone{0, 0, 30};
    LevelFlowWorld w;
    LevelRig rig;
    engine::GameObject* stone = nullptr;
    engine::GameObject* heroine = nullptr;
};

TEST_F(StoneTest, TwoEntriesInTheFirstSecondStartTheSoundTwiceAndLetTheStonesGoOnce) {
    const int64_t before = sounds_started();
    enter_and_leave();
    enter_and_leave();
    EXPECT_EQ(sounds_started() - before, 2);
    EXPECT_TRUE(rig.sm->LoopMiscSource->loop);
    EXPECT_FALSE(stone->active_self());
    w.step_seconds(1.0f);
    EXPECT_TRUE(stone->active_self());
    EXPECT_EQ(w.log().count("activated"), 1);
    EXPECT_TRUE(rig.sm->LoopMiscSource->is_playing());
    w.step_seconds(10.0f);
    EXPECT_FALSE(rig.sm->LoopMiscSource->is_playing());
}

TEST_F(StoneTest, WithTheStonesAlreadyOutTheZoneDoesNothing) {
    enter_and_leave();
    w.step_seconds(12.0f);
    const int64_t before = sounds_started();
    enter_and_leave();
    w.step_seconds(2.0f);
    EXPECT_EQ(sounds_started(), before);
    EXPECT_EQ(w.log().count("in trigger"), 2);
    EXPECT_EQ(w.log().count("activated"), 1);
}

}  // namespace
