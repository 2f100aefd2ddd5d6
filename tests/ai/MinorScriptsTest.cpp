// The small scripts around enemies: the floating health bar, the guard door, the attack-point
// demo and the head-shot marker.
#include <gtest/gtest.h>

#include <string>

#include "ai/AiTypes.h"
#include "ai/DoneDoorAnimation.h"
#include "ai/DoneHashIDs.h"
#include "ai/DonePlayerInventory.h"
#include "ai/HeadShoot_Script.h"
#include "ai/SpriteHealth.h"
#include "ai/TKDemo.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/ICharacter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

// A third-person character as the kit's health bars see it.
class Fighter : public engine::Behaviour, public engine::ICharacter {
public:
    // Tests write this directly, and the bar reads it through currentHealth(). Set against the
    // fixed starting health of 100, a value of 87.6 is 87.6 points on the slider.
    float health = 100.0f;
    float startingHealth() const override { return 100.0f; }
    float currentHealth() const override { return health; }
    void set_currentHealth(float h) override { health = h; }
    bool ragdolled() const override { return false; }
    void set_ragdolled(bool) override {}
    void EnableRagdoll() override {}
    void RagdollGettingUp() override {}
    void ResetRagdoll() override {}
    static void reflect(engine::Registry<Fighter>&) {}
};

// Builds a health bar under a character of the test's choosing. Tests change the character's
// health themselves and then report the hit to the bar, because Damage receives only an amount.
class SpriteHealthTest : public ::testing::Test {
protected:
    SpriteHealthTest() {
        register_ai_types();
        engine::component_type<Fighter>();
    }
    // Creates the bar as a child of the given character, or at the root for null. The batch stays
    // open until the return, so the children, the three references and smoothDamageDelay are set
    // before it closes. With sliders false, the references stay unset, which is the state the
    // self-removal test needs.
    SpriteHealth& bar(engine::GameObject* character, bool sliders = true) {
        engine::World::CreationBatch batch(tw.world());
        engine::GameObject& b = tw.create("HealthBar", character ? &character->transform() : nullptr);
        auto& health = b.add<SpriteHealth>();
        if (sliders) {
            health.healthSlider = tw.create("Health", &b.transform()).add<engine::Slider>();
            health.damageDelay = tw.create("Trail", &b.transform()).add<engine::Slider>();
            health.damageCounter = tw.create("Counter", &b.transform()).add<engine::Text>();
        }
        health.smoothDamageDelay = 2.0f;
        return health;
    }
    engine::testing::TestWorld tw;
};

// The shown number is the rounded sum, not a sum of rounded hits: 12.4 shows as 12, and 12.4 +
// 12.4 = 24.8 shows as 25, where adding 12 and 12 would give 24.
TEST_F(SpriteHealthTest, TheCounterSumsHitsAndClearsAfterTheTrailingBarHasCaughtUp) {
    engine::GameObject& brawler = tw.create("Brawler");
    auto& fighter = brawler.add<Fighter>();
    SpriteHealth& h = bar(&brawler);
    // The sliders take the character's health during this first frame. Reading max_value or value
    // before it would see the sliders' own defaults.
    tw.step();
    EXPECT_FLOAT_EQ(h.healthSlider->max_value, 100.0f);
    EXPECT_FLOAT_EQ(h.damageDelay->value, 100.0f);
    EXPECT_EQ(h.damageCounter->text, "");
    fighter.health = 87.6f;
    h.Damage(12.4f);
    EXPECT_EQ(h.damageCounter->text, "12");
    fighter.health = 75.2f;
    // The second hit goes by message name instead of a direct call, so renaming Damage would break
    // this path too.
    h.game_object().send_message("Damage", 12.4f);
    EXPECT_EQ(h.damageCounter->text, "25");
    // The trailing bar drops 2 a frame: 24.8 takes 13 frames; then 1.5 s more.
    int frames = 0;
    // The cap keeps a bar that never catches up from hanging the run; the frame count below would
    // then fail with 100.
    while (h.inDelay && frames < 100) {
        tw.step();
        ++frames;
    }
    // From 100, twelve frames leave the trail at 76, still above the health of 75.2. The
    // thirteenth brings it to 74 and ends the delay.
    EXPECT_EQ(frames, 13);
    EXPECT_LE(h.damageDelay->value, h.healthSlider->value);
    // The two steps straddle the 1.5 s wait: after 1.4 s the number must still stand, and after
    // 1.6 s it must be gone.
    tw.step_seconds(1.4f);
    EXPECT_EQ(h.damageCounter->text, "25");
    tw.step_seconds(0.2f);
    EXPECT_EQ(h.damageCounter->text, "");
    // The running sum has to be cleared along with the text, or the next hit would be added to the
    // old 24.8.
    EXPECT_FLOAT_EQ(h.damage, 0.0f);
}

// The bar's whole object goes when its character is dead or offers no ICharacter. The lookup is by
// object name, so removing only the component would not pass.
TEST_F(SpriteHealthTest, TheBarGoesWithItsCharacter) {
    struct Case {
        const char* what;
        bool character;
        float health;
        bool stays;
    };
    for (const Case c : {Case{"alive", true, 50, true}, Case{"dead", true, 0, false},
                         Case{"no character interface", false, 50, false}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& holder = tw.create("Holder");
        // Without a Fighter the holder has nothing that implements ICharacter, so the health given
        // in that row is not used.
        if (c.character) holder.add<Fighter>().health = c.health;
        bar(&holder);
        tw.step(2);
        EXPECT_EQ(tw.world().find("HealthBar") != nullptr, c.stays);
        EXPECT_EQ(tw.log().contains("The character must have a ICharacter Interface"), !c.character);
        // The holder and its bar must be gone, and the log empty, before the next row. A leftover
        // HealthBar would be found by name, and an old message would be taken for a new one.
        tw.world().destroy(holder);
        tw.step();
        tw.log().clear();
    }
}

// Here only the SpriteHealth component goes: the HealthBar object is still found afterwards, and
// the complaint is logged once although two hits arrive.
TEST_F(SpriteHealthTest, ABarWithoutItsSlidersRemovesItselfAtTheFirstHit) {
    engine::GameObject& brawler = tw.create("Brawler");
    brawler.add<Fighter>();
    SpriteHealth& h = bar(&brawler, false);
    tw.step();
    h.Damage(10.0f);
    h.Damage(10.0f);  // still this frame: nothing more happens
    tw.step();
    EXPECT_EQ(tw.world().find("HealthBar")->get<SpriteHealth>(), nullptr);
    EXPECT_EQ(tw.log().count("health bar HealthBar: SpriteHealth needs its healthSlider and damageCounter"), 1);
}

// --- the guard door -----------------------------------------------------------------------------

class DoorTest : public ::testing::Test {
protected:
    // The physics, audio and animation modules are installed before an object that uses them is
    // created. The tagged controller with its DoneHashIDs also exists before the first door.
    DoorTest() {
        register_ai_types();
        engine::install_physics(tw.world());
        engine::install_audio(tw.world());
        engine::install_animation(tw.world());
        engine::GameObject& gc = tw.create("GameController");
        gc.set_tag("GameController");
        gc.add<DoneHashIDs>();
    }
    // Creates a fresh heroine and a door at the origin. Its trigger is 4 m deep, from z -2 to 2,
    // so she starts well outside at z -10. Each call replaces the player and inventory pointers.
    DoneDoorAnimation& door(bool key_door, bool has_key) {
        player = &tw.create("Heroine");
        player->set_tag("Player");
        player->transform().set_position({0, 0, -10});
        inventory = &player->add<DonePlayerInventory>();
        inventory->hasKey = has_key;
        // A kinematic body stays where move() puts it, with no gravity or contact pushing it
        // between steps.
        player->add<engine::PhysicsBody>().is_kinematic = true;
        player->add<engine::CapsuleCollider>();
        engine::World::CreationBatch batch(tw.world());
        engine::GameObject& d = tw.create("Door");
        auto& vol = d.add<engine::BoxCollider>();
        vol.size = {4, 3, 4};
        vol.is_trigger = true;
        auto& anim = d.add<engine::Animator>();
        std::string error;
        // Two states follow the Open flag in both directions with a blend of 0.5 s, which leaves
        // time to observe the swish while the door is still moving.
        anim.set_controller(engine::parse_animator_controller(
            R"({"parameters": [{"name": "Open", "type": "bool"}],
                "layers": [{"name": "Base Layer", "states": [
                  {"name": "Shut", "transitions": [{"to": "Opened", "duration": 0.5, "conditions": [{"parameter": "Open", "mode": "if"}]}]},
                  {"name": "Opened", "transitions": [{"to": "Shut", "duration": 0.5, "conditions": [{"parameter": "Open", "mode": "ifNot"}]}]}]}]})",
            "door", &error));
        d.add<engine::AudioSource>().play_on_awake = false;
        auto& dd = d.add<DoneDoorAnimation>();
        dd.requireKey = key_door;
        // Each clip is its own object, so comparing pointers tells which sound the source holds.
        // The length of 0.5 s decides how long the source counts as playing.
        for (auto* clip : {&dd.accessDeniedClip, &dd.doorSwishClip}) {
            *clip = std::make_shared<engine::AudioClip>();
            (*clip)->length = 0.5f;
        }
        return dd;
    }
    engine::GameObject& guard(const char* name, const Vector3& at) {
        engine::GameObject& g = tw.create(name);
        g.set_tag("Enemy");
        g.transform().set_position(at);
        g.add<engine::PhysicsBody>().is_kinematic = true;
        g.add<engine::CapsuleCollider>();
        auto& sight = g.add<engine::SphereCollider>();  // a guard's reach: never counts
        // Inside the doorway both the capsule and this sphere overlap the volume. Two guards must
        // still give a count of 2, not 4.
        sight.radius = 8.0f;
        sight.is_trigger = true;
        return g;
    }
    // Sets the position at once, then runs three frames so that the trigger events and the door's
    // reaction to them are over before the caller checks.
    void move(engine::GameObject& o, const Vector3& to) {
        o.transform().set_position(to);
        tw.step(3);
    }
    // Reads the animator's parameter, not its current state, so the answer changes before the 0.5
    // s blend has finished.
    bool open(DoneDoorAnimation& d) { return d.anim->get_bool("Open"); }

    engine::testing::TestWorld tw;
    // Both point into the world and are valid only until the heroine is destroyed; the next door()
    // call sets them again.
    engine::GameObject* player = nullptr;
    DonePlayerInventory* inventory = nullptr;
};

TEST_F(DoorTest, ThePlayerOpensItWithTheKeyOrWhenNoneIsNeeded) {
    struct Case {
        const char* what;
        bool key_door;
        bool has_key;
        bool opens;
    };
    for (const Case c : {Case{"no key needed", false, false, true}, Case{"key door, key in hand", true, true, true},
                         Case{"key door, no key", true, false, false}}) {
        SCOPED_TRACE(c.what);
        DoneDoorAnimation& d = door(c.key_door, c.has_key);
        tw.step();
        // The second visit shows that leaving restores the door fully: a count that drifted on the
        // first pass would show up here.
        for (int visit = 0; visit < 2; ++visit) {
            move(*player, {0, 0, 0});
            EXPECT_EQ(open(d), c.opens);
            move(*player, {0, 0, -10});
            EXPECT_FALSE(open(d));
            EXPECT_EQ(d.count, 0);
        }
        EXPECT_EQ(tw.log().count("door Door: access denied"), c.opens ? 0 : 2);  // at every entry
        auto* source = d.game_object().get<engine::AudioSource>();
        // The source keeps the last clip it was given, so a refusal leaves the denied clip there
        // and an admitted visit does not.
        EXPECT_EQ(source->clip == d.accessDeniedClip, !c.opens);
        tw.world().destroy(d.game_object());
        tw.world().destroy(*player);
        tw.step();
        tw.log().clear();
    }
}

// The heroine has no key, so the count of 2 comes from the guards alone. Her exit must not
// subtract an entry that was never counted, or the door would shut with a guard still inside.
TEST_F(DoorTest, GuardsOpenAKeyDoorAndItStaysOpenUntilBothHaveLeft) {
    DoneDoorAnimation& d = door(true, false);
    engine::GameObject& a = guard("Guard A", {10, 0, 0});
    engine::GameObject& b = guard("Guard B", {-10, 0, 0});
    tw.step();
    move(a, {0.5f, 0, 0});
    move(b, {-0.5f, 0, 0});
    EXPECT_EQ(d.count, 2);
    EXPECT_TRUE(open(d));
    // A refused heroine walks in and out again: she changes nothing.
    move(*player, {0, 0, 1});
    move(*player, {0, 0, -10});
    EXPECT_EQ(d.count, 2);
    tw.step_seconds(0.6f);  // the refusal sound ends
    move(a, {10, 0, 0});
    EXPECT_TRUE(open(d));
    move(b, {-10, 0, 0});
    EXPECT_FALSE(open(d));
    EXPECT_EQ(d.count, 0);
    // The last move took only three frames, so this step still falls within the 0.5 s blend back
    // to Shut.
    tw.step();  // the door slides shut: the swish plays
    auto* source = d.game_object().get<engine::AudioSource>();
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->clip, d.doorSwishClip);
}

// --- TKDemo and the head-shot marker ------------------------------------------------------------

TEST(TKDemoTest, OneSecondAfterStartThePlayerStandsOnTheChosenAttackPoint) {
    engine::testing::TestWorld tw;
    register_ai_types();
    engine::GameObject& player = tw.create("Player");
    player.transform().set_position({0, 0.8f, 0});
    engine::GameObject& target = tw.create("Target");
    target.transform().set_position({10, 0, 4});
    target.transform().set_euler_angles({0, 90, 0});
    engine::GameObject& points = tw.create("AttackPoints");
    // The original set stands far away on purpose. A player placed by it instead of by the copy on
    // the target would end up near 50, 50.
    points.transform().set_position({50, 0, 50});
    tw.create("Front", &points.transform()).transform().set_local_position({0, 0, 1});
    engine::GameObject& back = tw.create("Back", &points.transform());
    back.transform().set_local_position({0, 0, -1.5f});
    back.transform().set_local_euler_angles({0, 180, 0});
    auto& demo = tw.create("Demo").add<TKDemo>();
    demo.player = player.transform();
    demo.target = target.transform();
    demo.playerAttackPointsObject = points.transform();
    // The index counts from zero in child order: Front is 0 and Back is 1.
    demo.AT_POS = 1;
    tw.step();
    ASSERT_TRUE(demo.newPlayerAttackPointsObject);
    EXPECT_EQ(demo.newPlayerAttackPointsObject->parent(), &target.transform());
    // After one frame the copy already hangs under the target, but the player must not have moved
    // yet.
    EXPECT_EQ(player.transform().position(), (Vector3{0, 0.8f, 0}));
    tw.step_seconds(1.05f);
    // Behind the target (its back is -X once it faces +X), at her own height, turned as the point is.
    EXPECT_NEAR(player.transform().position().x, 8.5f, 1e-4f);
    EXPECT_NEAR(player.transform().position().y, 0.8f, 1e-4f);
    EXPECT_NEAR(player.transform().position().z, 4.0f, 1e-4f);
    EXPECT_NEAR(player.transform().euler_angles().y, 270.0f, 1e-3f);
    EXPECT_TRUE(tw.log().contains("Point = Back"));
}

// instanceHead is static and outlives a world. The inner braces end the first world before the
// second begins, so the last check shows that no stale instance is carried over.
TEST(HeadShootScriptTest, TheFirstInstanceIsKeptUntilTheNextWorld) {
    {
        engine::testing::TestWorld tw;
        register_ai_types();
        auto& first = tw.create("Banner").add<HeadShoot_Script>();
        tw.create("Second").add<HeadShoot_Script>();
        tw.step();
        EXPECT_EQ(HeadShoot_Script::instanceHead.get(), &first);
    }
    engine::testing::TestWorld next;
    EXPECT_FALSE(HeadShoot_Script::instanceHead);
}

}  // namespace
