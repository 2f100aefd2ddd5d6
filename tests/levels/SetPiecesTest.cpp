// The truck ride with its gate, and the falling stones, in the level controller's rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/DoneEnemyAI.h"
#include "ai/DoneLastPlayerSighting.h"
#include "gamestate/GameConstants.h"
#include "gamestate/LevelFlowWorld.h"
#include "gamestate/LevelManager.h"
#include "gamestate/SoundManager.h"
#include "levels/ArrestTrigger.h"
#include "levels/DestroySlate.h"
#include "levels/LevelsTypes.h"
#include "levels/SetPieceRig.h"
#include "levels/StoneTrigger.h"
#include "levels/TruckTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/waypoints/PathMover.h"
#include "platform/kits/waypoints/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"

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
    // Builds the ride in two stages: first the level rig with the heroine moved out of the way,
    // then the truck and the gate zone, so that nobody stands in a trigger when it comes to life.
    // The truck starts at z = 0, where the heroine would otherwise be in reach of the bed.
    void SetUp() override {
        register_levels_types();
        rig = levelflow_test::build_level_rig(w);
        // The rig's body and sphere have to go before the mover is added, or she would have two
        // sets of colliders entering the triggers.
        w.world().destroy(*rig.heroine->get<engine::PhysicsBody>());
        w.world().destroy(*rig.heroine->get<engine::SphereCollider>());
        auto& feet = rig.heroine->add<engine::CharacterMover>();
        feet.radius = 0.3f;
        feet.height = 1.75f;
        // Half of the 1.75 height, which puts the bottom of the mover at her origin, so a position
        // with y = 1 means feet at y = 1.
        feet.center = {0, 0.875f, 0};
        w.step();
        rig.heroine->transform().set_position(kFarAway);
        w.step(2);

        // The batch holds back the creation moments until SetUp returns, so the triggers and the
        // mover first run with the fields assigned below already in place.
        engine::World::CreationBatch batch(w.world());
        engine::GameObject& road = w.world().create_object("Road");
        auto& path = road.add<engine::WaypointPath>();
        path.points = {{0, 0, 0}, {0, 0, 100}};
        truck = &w.world().create_object("Truck");
        mover = &truck->add<engine::PathMover>();
        mover->path = &path;
        mover->speed = 5.0f;
        mover->loop_type = engine::PathLoop::once;
        // Keeps the truck parked at z = 0. Boarding is what enables the mover, and the boarding
        // test checks exactly that.
        mover->set_enabled(false);
        engine::GameObject& floor = w.world().create_object("Bed Floor", &truck->transform());
        // A slab 0.2 thick centred at 0.9 has its top at y = 1.0, the height board() sends her to.
        // As a child of the truck it moves along with it.
        floor.transform().set_local_position({0, 0.9f, 0});
        floor.add<engine::BoxCollider>().size = {2.4f, 0.2f, 4.4f};
        engine::GameObject& bed = w.world().create_object("Bed", &truck->transform());
        // The trigger is 2 high and centred at y = 2, so it spans y = 1 to 3, directly on top of
        // the floor slab, and 2 m to either side of the truck's centre along the road.
        bed.transform().set_local_position({0, 2, 0});
        auto& bedBox = bed.add<engine::BoxCollider>();
        bedBox.is_trigger = true;
        bedBox.size = {2, 2, 4};
        ride = &bed.add<TruckTrigger>();
        // Both triggers are the same component. This flag marks the one on the bed, while the one
        // at the gate leaves it alone and gets a Gate instead.
        ride->onTruck = true;
        ride->spline = mover;
        ride->LM = rig.lm;

        gate = &w.world().create_object("Gate");
        // The gate opens and closes by its y scale, so 0.9 here is the closed height that the gate
        // test measures against.
        gate->transform().set_local_scale({4.0f, 0.9f, 0.5f});
        engine::GameObject& zone = w.world().create_object("GateZone");
        // With a depth of 2 the zone covers z = 39 to 41, and its height of 3 around y = 1 reaches
        // well above the bed, so she meets it while standing on the truck.
        zone.transform().set_position({0, 1, 40});
        auto& zoneBox = zone.add<engine::BoxCollider>();
        zoneBox.is_trigger = true;
        zoneBox.size = {6, 3, 2};
        atGate = &zone.add<TruckTrigger>();
        atGate->spline = mover;
        atGate->LM = rig.lm;
        atGate->Gate = gate;
    }
    // Aims at the top of the bed floor at z = 0, so it puts a body on the truck only while the
    // truck is still parked there.
    void board(engine::GameObject& body) { walk_to(w, body, {0, 1, 0}); }
    float truck_z() const { return truck->transform().position().z; }
    float gate_height() const { return gate->transform().local_scale().y; }
    bool hud_shown() const { return rig.hud[0]->active_self() && rig.joystick->active_self(); }
    /// A collider for the first-person player, who has none in the rig.
    void give_first_person_a_body() {
        // A kinematic body without gravity stays where the test puts it and still takes part in
        // trigger contacts.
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
    // She is hung under the bed's trigger object, itself a child of the truck, and so is carried
    // by its motion while her own controls are locked.
    EXPECT_EQ(rig.heroine->transform().parent(), &ride->transform());
    EXPECT_TRUE(ride->stillOnTruck);
    EXPECT_FALSE(ride->firstTime);
    EXPECT_TRUE(mover->enabled());
    EXPECT_FALSE(rig.kit->input_enabled);
    EXPECT_TRUE(rig.kit->lock_movement);
    // The HUD outlasts the boarding itself: it is still up here and gone 1.05 seconds later.
    EXPECT_TRUE(hud_shown());
    w.step_seconds(1.05f);
    EXPECT_FALSE(hud_shown());
    EXPECT_GT(rig.heroine->transform().position().z, 4.0f);  // riding along

    // The gate's volume starts 1 m before it: she touches it at about 38.6 m.
    w.step_seconds(7.0f);
    // About 8.05 seconds have passed since boarding. At 5 m/s the 38.6 m take some 7.7 seconds, so
    // the truck has been standing for roughly a third of a second.
    EXPECT_EQ(rig.heroine->transform().parent(), nullptr);
    EXPECT_TRUE(mover->is_paused());
    const float stopped_at = truck_z();
    // The zone begins at z = 39 and her mover has a radius of 0.3, which gives 38.7. The tolerance
    // leaves room for the step in which the contact is noticed.
    EXPECT_NEAR(stopped_at, 38.6f, 0.2f);
    EXPECT_TRUE(rig.kit->input_enabled);
    EXPECT_FALSE(rig.kit->lock_movement);
    EXPECT_TRUE(hud_shown());
    EXPECT_TRUE(atGate->openGate);

    // Brings the stop to a little over 49 seconds, with the truck still held. The next 1.5 seconds
    // take it to almost 51, so the two checks enclose a pause of about 50.
    w.step_seconds(49.0f);
    // Exact equality is intended: a paused mover must not creep by even a fraction.
    EXPECT_EQ(truck_z(), stopped_at);
    w.step_seconds(1.5f);
    EXPECT_GT(truck_z(), stopped_at);
    // Gone from under her: she is off the truck.
    w.step_seconds(2.0f);
    // She was unparented at the gate, so the truck leaves without her. The bed's trigger reaches 2
    // m behind its centre and at 5 m/s clears her in about half a second, well inside the two
    // seconds given.
    EXPECT_FALSE(ride->stillOnTruck);
    // Checks that these lines were logged, not the order in which they came.
    for (const char* line :
         {"in Truck", "Truck departs", "in door", "Truck stops at the gate", "Truck drives on", "in Truck exit"})
        EXPECT_TRUE(w.log().contains(line)) << line;
}

TEST_F(TruckTest, TheGateOpensStaysOpenTwelveSecondsAndClosesToJustAboveItsHeight) {
    // Setting the flag by hand runs the gate without a truck or a visitor, so the timings below
    // count from this point.
    atGate->openGate = true;
    w.step_seconds(0.7f);
    // The two height checks at 0.7 and 0.9 seconds enclose the moment when the gate has shrunk to
    // 0.2, which counts as open.
    EXPECT_GT(gate_height(), 0.2f);
    EXPECT_LT(gate_height(), 0.9f);
    w.step_seconds(0.2f);
    EXPECT_LE(gate_height(), 0.2f);
    // The movement is confined to y; the width must come through untouched.
    EXPECT_EQ(gate->transform().local_scale().x, 4.0f);
    EXPECT_EQ(w.log().count("in false opengate"), 1);
    // Now 12.4 seconds after the flag. The gate was open by 0.9 seconds at the latest and no
    // earlier than 0.7, so its twelve seconds end between 12.7 and 12.9.
    w.step_seconds(11.5f);
    EXPECT_LE(gate_height(), 0.2f);
    w.step_seconds(1.5f);
    EXPECT_GE(gate_height(), 0.9f);
    // The height may pass 0.9 by at most one step of growth: 0.9 / 60 = 0.015, so it has to stop
    // below 0.915, plus a small allowance for float rounding.
    EXPECT_LT(gate_height(), 0.9f + 0.9f / 60.0f + 1e-5f);
    EXPECT_EQ(w.log().count("Gate closed"), 1);
    // Its timer runs once: opened again, the gate stays open.
    atGate->openGate = true;
    // The first opening and closing together took less than 14 seconds, so a second closing would
    // have shown up within these 20.
    w.step_seconds(20.0f);
    EXPECT_LE(gate_height(), 0.2f);
}

TEST_F(TruckTest, BoardingInFirstPersonTheHeroineRidesNotTheFirstPersonPlayer) {
    // The body is added and stepped before the switch, so that it is already known to the physics
    // when the player walks into the bed.
    give_first_person_a_body();
    w.step();
    rig.lm->switchController();
    ASSERT_TRUE(GameConstants::isFps);
    // Her eye stands 1.5 above the bed: she comes back standing on it.
    walk_to(w, *rig.fpsPlayer, {0, 2.5f, 0});
    // Boarding itself switches back to third person; the test makes no second call to
    // switchController.
    EXPECT_FALSE(GameConstants::isFps);
    EXPECT_EQ(rig.heroine->transform().parent(), &ride->transform());
    // Being the body that touched the trigger must not get the first-person player parented to the
    // truck: it stays under its own rig.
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
    // Nobody boards in this test, so the truck is started by hand; otherwise there would be no
    // motion for the gate to leave undisturbed.
    mover->set_enabled(true);
    // Controls are taken away beforehand so that a gate wrongly giving them back would be visible
    // in the last checks.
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
    // A second object with the heroine's tag, standing for a character made of more than one
    // collider.
    engine::GameObject& second = walker(w, "Heroine's other body", "Player");
    board(*rig.heroine);
    // The truck has been moving since she boarded, so the target is her present position and not
    // the fixed spot used by board().
    walk_to(w, second, rig.heroine->transform().position());
    EXPECT_EQ(w.log().count("in Truck"), 1);
    walk_to(w, second, kFarAway);
    // One of two bodies has left while hers is still on the bed, so the ride must neither release
    // her nor log an exit.
    EXPECT_TRUE(ride->stillOnTruck);
    EXPECT_FALSE(rig.kit->input_enabled);
    EXPECT_EQ(w.log().count("in Truck exit"), 0);
}

TEST_F(TruckTest, DyingOnTheTruckAndComingBackSheRidesOnToTheGate) {
    board(*rig.heroine);
    w.step_seconds(2.0f);
    // Emptying the health directly lets the kit and the level manager carry out the death
    // themselves in the following steps.
    rig.kit->current_health = 0.0f;
    w.step_seconds(2.0f);
    // Fatal on purpose: bringing her back proves nothing unless the game was really over.
    ASSERT_TRUE(GameConstants::GameOver);
    rig.lm->bringOutOfDeath();
    w.step_seconds(1.0f);
    // Death and revival must leave the ride's state as it was: parent, flag and locked controls.
    EXPECT_EQ(rig.heroine->transform().parent(), &ride->transform());
    EXPECT_TRUE(ride->stillOnTruck);
    EXPECT_FALSE(rig.kit->input_enabled);
    w.step_seconds(5.0f);
    // Ten seconds have been stepped since boarding, against the 7.7 or so the truck needs to the
    // gate. That leaves slack for time lost to the death.
    EXPECT_TRUE(mover->is_paused());
    EXPECT_TRUE(rig.kit->input_enabled);
    EXPECT_EQ(rig.heroine->transform().parent(), nullptr);
}

// --- the falling stones ------------------------------------------------------------------------

class StoneTest : public ::testing::Test {
protected:
    // Gives the sound manager the looping source and the clip that the zone uses, hides the stone,
    // and places a walker of its own in the world besides the rig's heroine.
    void SetUp() override {
        register_levels_types();
        rig = levelflow_test::build_level_rig(w);
        engine::GameObject& loop = w.world().create_object("LoopMiscSource", &rig.sm->game_object().transform());
        auto& source = loop.add<engine::AudioSource>();
        // Without this the source could start by itself and add to the number of sounds the tests
        // count.
        source.play_on_awake = false;
        rig.sm->LoopMiscSource = &source;
        rig.sm->StoneClip = std::make_shared<engine::AudioClip>();
        rig.sm->StoneClip->name = "Stones";
        // The three seconds matter together with looping: the sound does not end with the clip, so
        // its stopping later has to come from the script.
        rig.sm->StoneClip->length = 3.0f;
        stone = &w.world().create_object("Stone");
        stone->set_active(false);
        auto& zone = trigger_box(w, "StoneZone", kZone).add<StoneTrigger>();
        zone.Stone = stone;
        zone.SM = rig.sm;
        heroine = &walker(w, "Walker", "Player");
        w.step();
    }
    // Ends outside the zone, so that calling it again makes a fresh entry.
    void enter_and_leave() {
        walk_to(w, *heroine, kZone);
        walk_to(w, *heroine, kFarAway);
    }
    // A running total since the world was made, which is why the tests take a reading first and
    // look at the difference.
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
    // The sound starts at once on each entry, while the stones wait for a second. Both entries
    // fall inside that second, as the stone is still inactive below.
    EXPECT_EQ(sounds_started() - before, 2);
    EXPECT_TRUE(rig.sm->LoopMiscSource->loop);
    EXPECT_FALSE(stone->active_self());
    w.step_seconds(1.0f);
    EXPECT_TRUE(stone->active_self());
    // Two entries each had a second running, yet the stones are let go a single time.
    EXPECT_EQ(w.log().count("activated"), 1);
    EXPECT_TRUE(rig.sm->LoopMiscSource->is_playing());
    w.step_seconds(10.0f);
    // Eleven seconds after the entries the looping sound has been stopped.
    EXPECT_FALSE(rig.sm->LoopMiscSource->is_playing());
}

TEST_F(StoneTest, WithTheStonesAlreadyOutTheZoneDoesNothing) {
    enter_and_leave();
    // Long enough for the stones to be out and the sound to have ended, so a new start could not
    // hide behind the old one.
    w.step_seconds(12.0f);
    const int64_t before = sounds_started();
    enter_and_leave();
    w.step_seconds(2.0f);
    EXPECT_EQ(sounds_started(), before);
    // The second entry did reach the trigger, which shows that the unchanged sound count comes
    // from the script's own decision.
    EXPECT_EQ(w.log().count("in trigger"), 2);
    EXPECT_EQ(w.log().count("activated"), 1);
}

// --- the arrest ---------------------------------------------------------------------------------

/// The arrest zone at z = 30 with two guards who stop shooting, the arresting guards, the blocking
/// collider, the cameras and buttons it hides, the fade and the saving image; the guards' last sighting
/// on the game controller.
class ArrestTest : public ::testing::Test {
protected:
    // Takes the place of SetUp because each test needs its own stored level, and that must be in
    // the preferences before the rig is built. A value of zero or less leaves the key unset.
    void build(int storedLevel) {
        register_levels_types();
        if (storedLevel > 0) w.prefs().set_int("levelNo", storedLevel);
        rig = levelflow_test::build_level_rig(w);
        // Three enemies correspond to the keys enemy0 to enemy2 that the first arrest test fills
        // and reads back.
        rig.constants->MaxEnemies = 3;
        screenFade = &levels_test::fade(w);
        engine::GameObject& controller = w.world().create_object("GameController");
        controller.set_tag("GameController");
        sighting = &controller.add<DoneLastPlayerSighting>();
        std::string error;
        auto guardController =
            engine::load_animator_controller(std::string(GS_ASSETS_DIR) + "/animators/guard.json", &error);
        ASSERT_TRUE(guardController) << error;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& guard = w.world().create_object("Guard " + std::to_string(i));
            guard.add<engine::Animator>().controller = guardController;
            guards.push_back(&guard);
        }
        arresting = &w.world().create_object("Arresting Guards");
        arresting->set_active(false);
        wall = &w.world().create_object("Blocking Wall");
        wall->set_active(false);
        arrestCamera = &w.world().create_object("Arrest Camera");
        place = &w.world().create_object("Arrest Camera Place");
        // A place away from the origin, where the arrest camera starts, so that the later
        // comparison shows the camera was really moved.
        place->transform().set_local_position({2.0f, 6.0f, 24.0f});
        place->transform().set_local_euler_angles({35.0f, 10.0f, 0.0f});
        switchButton = &w.world().create_object("SwitchButton");
        pauseButton = &w.world().create_object("PauseButton");
        saving = &w.world().create_object("Saving");
        saving->set_active(false);
        point = &w.world().create_object("Arrest Point");
        // One metre beyond the zone's centre, so a sighting taken from this point can be told from
        // the heroine's own position.
        point->transform().set_position({0.0f, 0.0f, 31.0f});
        w.step();
        heroine = rig.heroine;
        // Moved away and stepped before the zone exists, so that enter() is her first contact with
        // it.
        heroine->transform().set_position(kFarAway);
        w.step(2);

        engine::World::CreationBatch batch(w.world());
        zone = &trigger_box(w, "Arrest Zone", kZone).add<ArrestTrigger>();
        zone->ArrestingEnemies = arresting;
        for (auto* g : guards) zone->Enemies.emplace_back(*g);
        zone->lastPlayerSighting = &point->transform();
        zone->SFS = screenFade;
        zone->Collider = wall;
        zone->TPS_Camera = rig.tpsCamera;
        zone->ArrestingCamera = arrestCamera;
        zone->ArrestingPosition = place;
        zone->switchButton = switchButton;
        zone->pauseButton = pauseButton;
        zone->savingImg = saving;
        zone->LM = rig.lm;
    }
    void enter() { walk_to(w, *heroine, kZone); }

    const engine::Vector3 kZone{0.0f, 0.0f, 30.0f};
    LevelFlowWorld w;
    LevelRig rig;
    ScreenFadeScript* screenFade = nullptr;
    DoneLastPlayerSighting* sighting = nullptr;
    std::vector<engine::GameObject*> guards;
    engine::GameObject *arresting = nullptr, *wall = nullptr, *arrestCamera = nullptr, *place = nullptr;
    engine::GameObject *switchButton = nullptr, *pauseButton = nullptr, *saving = nullptr, *point = nullptr;
    engine::GameObject* heroine = nullptr;
    ArrestTrigger* zone = nullptr;
};

TEST_F(ArrestTest, SurroundedSheLosesHerControlsAndTenSecondsLaterTheLevelEndsAtLevelSix) {
    build(5);
    w.prefs().set_int("Gun", 1);
    for (int i = 0; i < 3; ++i) w.prefs().set_int("enemy" + std::to_string(i), i);  // alive, killed, saved
    enter();
    EXPECT_TRUE(arresting->active_self());
    // The flag goes to the guards' animators, which is why they carry the real guard controller
    // that declares it.
    for (auto* g : guards) EXPECT_TRUE(g->get<engine::Animator>()->get_bool("DontShoot")) << g->name();
    for (engine::GameObject* hidden : {rig.hud[0], rig.hud[1], rig.joystick, rig.tpsCamera, switchButton, pauseButton})
        EXPECT_FALSE(hidden->active_self()) << hidden->name();
    EXPECT_EQ(sighting->position, point->transform().position());
    EXPECT_TRUE(wall->active_self());
    EXPECT_FALSE(rig.kit->input_enabled);
    EXPECT_TRUE(rig.kit->lock_movement);

    // Together with the next 0.2 seconds this encloses the ten-second mark: 9.9 is too early, 10.1
    // is past it. Nothing may be stored before then.
    w.step_seconds(9.9f);
    EXPECT_FALSE(screenFade->isEventTriggered);
    EXPECT_EQ(w.prefs().get_int("levelNo"), 5);
    w.step_seconds(0.2f);
    EXPECT_TRUE(screenFade->isEventTriggered);
    EXPECT_FLOAT_EQ(screenFade->alphaAdd, 1.0f / 75.0f);
    EXPECT_EQ(w.prefs().get_int("levelNo"), 6);
    EXPECT_EQ(w.prefs().get_int("Gun"), 0);
    // Alive stays 0 and saved stays 2, while the killed enemy goes from 1 to 2.
    const int expected[] = {0, 2, 2};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.prefs().get_int("enemy" + std::to_string(i)), expected[i]) << i;
    EXPECT_TRUE(saving->active_self());

    w.step_seconds(1.0f);
    // The saving image is up for about a second: shown at 10.1 seconds, gone at 11.1.
    EXPECT_FALSE(saving->active_self());
    EXPECT_EQ(arrestCamera->transform().local_position(), place->transform().local_position());
    w.step_seconds(1.6f);
    EXPECT_TRUE(rig.gameOverPanel->active_self());
    EXPECT_TRUE(rig.completeText->active_self());
    EXPECT_EQ(w.log().count("Arrest complete"), 1);
}

TEST_F(ArrestTest, WithLevelSixAlreadyStoredTheArrestStoresNothingButStillCompletesTheLevel) {
    build(6);
    w.prefs().set_int("Gun", 1);
    w.prefs().set_int("enemy1", 1);
    heroine->set_active(true);  // at level 6 the rope swing brings her in
    enter();
    w.step_seconds(11.2f);
    // The values set above survive, so the store step was skipped as a whole and not just for the
    // level number.
    EXPECT_EQ(w.prefs().get_int("Gun"), 1);
    EXPECT_EQ(w.prefs().get_int("enemy1"), 1);
    EXPECT_FALSE(saving->active_self());
    EXPECT_EQ(w.log().count("Arrest: level 6 stored"), 0);
    w.step_seconds(1.6f);
    EXPECT_TRUE(rig.completeText->active_self());
}

TEST_F(ArrestTest, APauseInTheMiddleOfTheTenSecondsHoldsThem) {
    build(5);
    enter();
    w.step_seconds(4.0f);
    rig.lm->Pause();
    w.step_seconds(1.1f);  // the pause dialog opens a game second after the button
    // The rest of the test depends on game time standing still, so it stops here if the pause has
    // not taken hold.
    ASSERT_EQ(w.world().time().time_scale(), 0.0f);
    w.step_seconds(30.0f);
    EXPECT_FALSE(screenFade->isEventTriggered);
    rig.lm->onPauseResume();
    // Game time is about 4 + 1 + 4.8 = 9.8 seconds, the 30 paused ones not counting. Another 0.3
    // goes past ten.
    w.step_seconds(4.8f);
    EXPECT_FALSE(screenFade->isEventTriggered);
    w.step_seconds(0.3f);
    EXPECT_TRUE(screenFade->isEventTriggered);
    EXPECT_EQ(w.prefs().get_int("levelNo"), 6);
}

TEST_F(ArrestTest, EnteringTwiceWithinTheTenSecondsArrestsHerOnce) {
    build(5);
    enter();
    walk_to(w, *heroine, kFarAway);
    w.step_seconds(3.0f);
    enter();
    // Fifteen seconds after the first entry and twelve after the second, so a countdown begun by
    // the second entry would have ended by now and logged another fade.
    w.step_seconds(12.0f);
    EXPECT_EQ(w.log().count("Arrest: fade"), 1);
    EXPECT_EQ(w.log().count("Arrest complete"), 1);
    // The immediate part of the arrest answers both entries; what is limited to one run is the
    // countdown with its fade and completion.
    EXPECT_EQ(w.log().count("Arrest: surrounded"), 2);
}

// --- the golden slate ----------------------------------------------------------------------------

/// The boss and two guards (one already dead), three fragments, the two cameras and the hint's box.
class SlateTest : public ::testing::Test {
protected:
    // Stores level 6 before building the rig, then creates the slate with its cast in one batch so
    // that the slate script starts with its references filled in.
    void SetUp() override {
        register_levels_types();
        w.prefs().set_int("levelNo", 6);
        rig = levelflow_test::build_level_rig(w);
        w.step();
        engine::World::CreationBatch batch(w.world());
        boss = &w.world().create_object("Boss");
        bossAI = &boss->add<DoneEnemyAI>();
        dummy = &w.world().create_object("Boss Double");
        for (int i = 0; i < 2; ++i)
            guards.push_back(&w.world().create_object("Guard " + std::to_string(i)).add<DoneEnemyAI>());
        guards[1]->isdead = 2;  // fell before the break, by a neck snap
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& shard = w.world().create_object("Shard " + std::to_string(i));
            // Shards 0.3 wide at a spacing of 0.3 stand edge to edge. They are kinematic, so they
            // hang in place until the break releases them.
            shard.transform().set_position({static_cast<float>(i) * 0.3f, 2.0f, 10.0f});
            shard.add<engine::BoxCollider>().size = {0.3f, 0.4f, 0.05f};
            auto& body = shard.add<engine::PhysicsBody>();
            body.is_kinematic = true;
            shards.push_back(&body);
        }
        breakCamera = &w.world().create_object("Slate Camera");
        bossCamera = &w.world().create_object("Boss Camera");
        glow = &w.world().create_object("Glow");
        panel = &w.world().create_object("Hint");
        panel->set_active(false);
        hint = &w.world().create_object("Hint Text", &panel->transform()).add<engine::Text>();
        // A child of the game-over panel. The tests read active_self, the button's own flag, so
        // the result does not depend on whether the panel is open.
        continueButton = &w.world().create_object("ContinueButton", &rig.gameOverPanel->transform());
        slate = &w.world().create_object("Slate").add<DestroySlate>();
        slate->Camera = breakCamera;
        slate->EnemyCamera = bossCamera;
        slate->LM = rig.lm;
        slate->ApniZodi = rig.heroine;
        slate->Particles = glow;
        for (auto* s : shards) slate->SlateParticles.emplace_back(*s);
        for (auto* g : guards) slate->EnemiesToBeKilled.emplace_back(*g);
        slate->DummyEnemy = dummy;
        slate->ActualEnemy = boss;
        slate->DialogPanel = panel;
        slate->ContinueButton = continueButton;
        slate->dialogText = hint;
    }
    float time_scale() { return w.world().time().time_scale(); }

    LevelFlowWorld w;
    LevelRig rig;
    DestroySlate* slate = nullptr;
    engine::GameObject *boss = nullptr, *dummy = nullptr, *breakCamera = nullptr, *bossCamera = nullptr;
    engine::GameObject *glow = nullptr, *panel = nullptr, *continueButton = nullptr;
    DoneEnemyAI* bossAI = nullptr;
    std::vector<DoneEnemyAI*> guards;
    std::vector<engine::PhysicsBody*> shards;
    engine::Text* hint = nullptr;
};

TEST_F(SlateTest, TheSlateBreaksOnceInSlowMotionThenTheBossStopsAndTheStoryEndsWithoutAContinue) {
    w.step();
    // Both cameras were created active; the slate script switches them off when it starts.
    EXPECT_FALSE(breakCamera->active_self());
    EXPECT_FALSE(bossCamera->active_self());
    // Starting in first person makes the break responsible for returning to third person.
    rig.lm->switchController();
    ASSERT_TRUE(GameConstants::isFps);

    GameConstants::DestroySlate = true;
    w.step();
    // The static flag is a one-shot signal that the script clears when it takes it up.
    EXPECT_FALSE(GameConstants::DestroySlate);
    EXPECT_FALSE(GameConstants::isFps);
    EXPECT_FLOAT_EQ(time_scale(), 0.3f);
    EXPECT_TRUE(breakCamera->active_self());
    EXPECT_FALSE(rig.heroine->active_self());
    EXPECT_FALSE(glow->active_self());
    for (auto* s : shards) EXPECT_FALSE(s->is_kinematic);
    // A later signal stays set and is ignored.
    GameConstants::DestroySlate = true;
    w.step();
    EXPECT_TRUE(GameConstants::DestroySlate);

    // Three game seconds: ten real ones at 0.3.
    w.step_seconds(9.8f);
    // 9.8 real seconds at 0.3 are 2.94 game seconds, just short of three; 0.4 more makes 3.06.
    EXPECT_EQ(bossAI->isdead, 0);
    w.step_seconds(0.4f);
    EXPECT_EQ(bossAI->isdead, 1);
    EXPECT_EQ(guards[0]->isdead, 1);
    // A guard already dead keeps the value for how he died and is not overwritten with 1.
    EXPECT_EQ(guards[1]->isdead, 2);
    EXPECT_FALSE(breakCamera->active_self());
    EXPECT_TRUE(bossCamera->active_self());
    EXPECT_FLOAT_EQ(time_scale(), 0.3f);

    w.step_seconds(10.0f);
    // The view of the boss lasts another three game seconds, again ten real ones, after which
    // normal speed returns.
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(continueButton->active_self());
    w.step_seconds(1.6f);
    EXPECT_TRUE(rig.gameOverPanel->active_self());
    EXPECT_TRUE(rig.completeText->active_self());
    // Opening the panel must not bring the button back, as no level follows this one.
    EXPECT_FALSE(continueButton->active_self());
    EXPECT_EQ(w.prefs().get_int("levelNo"), 6);
    EXPECT_EQ(w.prefs().get_int("EnemyCount"), 0);
    EXPECT_EQ(w.log().count("Slate broken"), 1);
}

TEST_F(SlateTest, AHitOnTheBossShowsTheHintOnceAtATime) {
    w.step();
    GameConstants::hittingNinja = true;
    w.step();
    EXPECT_FALSE(GameConstants::hittingNinja);
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(hint->text, "Bullets are not effecting him, I should Destroy his source of power, The Golden Slate");
    w.step_seconds(1.5f);
    GameConstants::hittingNinja = true;  // the hint showing: neither restarted nor replaced
    w.step();
    // The signal is consumed even while the hint is up, so it cannot bring the hint back once that
    // has closed.
    EXPECT_FALSE(GameConstants::hittingNinja);
    w.step_seconds(0.6f);
    // A little over 2.1 seconds since the first hit. Had the second hit restarted the time, the
    // panel would still be showing.
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(w.log().count("Slate hint shown"), 1);
}

TEST_F(SlateTest, WhileACutScenePlaysTheBossDoubleStandsInForHim) {
    w.step();
    EXPECT_TRUE(boss->active_self());
    EXPECT_FALSE(dummy->active_self());
    // The swap follows the flag in both directions, one step after each change.
    GameConstants::isAnimationPlaying = true;
    w.step();
    EXPECT_FALSE(boss->active_self());
    EXPECT_TRUE(dummy->active_self());
    GameConstants::isAnimationPlaying = false;
    w.step();
    EXPECT_TRUE(boss->active_self());
    EXPECT_FALSE(dummy->active_self());
}

}  // namespace
