// Damage receivers and damageable props: hit points, the hook a soldier extends, death with its
// body let go and removed, explosions that reach around them once each.
#include <gtest/gtest.h>

#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/DamageableProps.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

/// A soldier's receiver: sees every hit with its hit points already lowered.
class Soldier : public CharacterDamage {
public:
    // Hit points as they stood at each call, which records both the order of the hits and that the
    // damage was subtracted before the hook ran.
    std::vector<float> seen;
    bool turnedOnAttacker = false;
    void OnHit(const DamageHit& hit) override {
        seen.push_back(hitPoints);
        // With 60 hit points the limit is 39, so the first hit, leaving 40, does not provoke the
        // soldier and the second, leaving 20, does.
        if (hitPoints < 0.65f * initialHitPoints && hit.isPlayer) turnedOnAttacker = true;
    }
};

TEST(DamageReceiverTest, HitsLowerTheHitPointsAndTheLastOneKillsOnce) {
    TestWorld w;
    install_physics(w.world());
    GameObject& npc = w.create("Soldier");
    npc.set_active(false);  // as scene data fills fields before creation
    PhysicsBody& body = npc.add<PhysicsBody>();
    // While alive the body is held by the game and not by physics. Death must clear this flag, or
    // the corpse would stay standing.
    body.is_kinematic = true;
    body.use_gravity = false;
    npc.add<BoxCollider>();
    Soldier& soldier = npc.add<Soldier>();
    soldier.hitPoints = 60.0f;
    soldier.removeBodyDelay = 1.0f;
    npc.set_active(true);
    // The starting hit points are taken from the field as set above, so the value must be 60 and
    // not the class default.
    w.step();
    ASSERT_FLOAT_EQ(soldier.initialHitPoints, 60.0f);

    soldier.ApplyDamage(20.0f, Vector3::forward(), Vector3::zero(), nullptr, true);
    EXPECT_FALSE(soldier.turnedOnAttacker);
    soldier.ApplyDamage(20.0f, Vector3::forward(), Vector3::zero(), nullptr, true);
    EXPECT_TRUE(soldier.turnedOnAttacker);
    soldier.ApplyDamage(20.0f, Vector3::forward(), Vector3::zero(), nullptr, true);
    soldier.ApplyDamage(20.0f, Vector3::forward(), Vector3::zero(), nullptr, true);  // already dead: ignored
    EXPECT_EQ(soldier.seen, (std::vector<float>{40.0f, 20.0f, 0.0f}));
    EXPECT_TRUE(soldier.dead);
    EXPECT_EQ(soldier.hitsTaken, 3);
    EXPECT_FALSE(body.is_kinematic) << "the body falls";
    EXPECT_EQ(w.log().count("\"Soldier\" is down after 3 hits"), 1);
    // A Ref turns empty when its object is destroyed, so it can be tested after removal. The plain
    // references to the soldier and its body must not be touched after the step below.
    Ref<GameObject> held(&npc);
    w.step_seconds(1.1f);
    EXPECT_FALSE(held) << "removed after removeBodyDelay";
}

TEST(DamageReceiverTest, AnExplosionReachesEveryoneAroundItOnceAndSetsOffItsNeighbours) {
    TestWorld w;
    install_physics(w.world());
    // The explicit return type matters: without it the lambda would return the object by value
    // instead of a reference to the one in the world.
    auto prop = [&](const char* name, Vector3 at) -> GameObject& {
        GameObject& o = w.create(name);
        o.transform().set_position(at);
        o.add<BoxCollider>();
        return o;
    };
    // Distances decide the outcome with a radius of 4: the second barrel and the target are 2
    // away, the crate 3, the far crate 10.
    ExplosiveObject& barrel = prop("Barrel", {0, 0, 0}).add<ExplosiveObject>();
    barrel.explosion.radius = 4.0f;
    barrel.explosion.damage = 100.0f;
    ExplosiveObject& second = prop("Second Barrel", {2, 0, 0}).add<ExplosiveObject>();
    second.explosion.radius = 4.0f;
    BreakableObject& crate = prop("Crate", {0, 0, 3}).add<BreakableObject>();
    crate.hitPoints = 20.0f;
    GameObject& target = prop("Target", {-2, 0, 0});
    target.add<BoxCollider>();  // a second collider: still one hit
    CharacterDamage& receiver = target.add<CharacterDamage>();
    BreakableObject& far = prop("Far Crate", {0, 0, 10}).add<BreakableObject>();
    w.step();

    // Damage adds up: 4 is not enough for the barrel's default hit points, and 6 more sets it off.
    barrel.ApplyDamage(4.0f);
    EXPECT_FALSE(barrel.exploded);
    barrel.ApplyDamage(6.0f);
    EXPECT_TRUE(barrel.exploded);
    // No frame is stepped between the hit and these checks, so the chain of explosions has to
    // finish inside the ApplyDamage call.
    EXPECT_TRUE(second.exploded) << "a neighbour goes off";
    EXPECT_TRUE(crate.broken);
    EXPECT_EQ(receiver.hitsTaken, 2) << "one hit from each blast, not one per collider";
    EXPECT_FALSE(far.broken);
    // The second blast reaches back to the first barrel, which must not explode again. The opening
    // quote in the text keeps "Second Barrel" out of the count.
    EXPECT_EQ(w.log().count("\"Barrel\" exploded"), 1);
}

}  // namespace
}  // namespace engine
