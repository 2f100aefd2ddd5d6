// The ragdoll dummy: blows lower its health however low it goes, a blow that asks for it starts
// the kit's ragdoll, and the three steps the kit drives it through.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsModule.h"
#include "player/RagdollStandalone.h"
#include "support/TestWorld.h"

namespace {

/// Hears "ActivateRagdoll" on the dummy's object.
class RagdollProbe : public engine::Behaviour {
public:
    // Counts requests to start the ragdoll; the probe itself does nothing to the body.
    int activations = 0;
    void ActivateRagdoll() { ++activations; }
    // Has to match the message name the dummy sends, or the count would stay at zero.
    static void reflect(engine::Registry<RagdollProbe>& r) { r.op("ActivateRagdoll", &RagdollProbe::ActivateRagdoll); }
};

class RagdollStandaloneTest : public ::testing::Test {
protected:
    engine::testing::TestWorld w;
    // Initialised from w, so it must stay declared after it: members are built in order of
    // declaration.
    engine::PhysicsWorld& physics = engine::install_physics(w.world());
    RagdollStandalone* dummy = nullptr;
    RagdollProbe* probe = nullptr;

    void SetUp() override {
        engine::GameObject& o = w.create("Dummy");
        // Body and capsule are added before the dummy, so both are there when it starts and can be
        // reached through _rigidbody and _capsuleCollider.
        o.add<engine::PhysicsBody>();
        o.add<engine::CapsuleCollider>();
        dummy = &o.add<RagdollStandalone>();
        probe = &o.add<RagdollProbe>();
        w.step();
    }
    // Goes through the message by name, the way a blow arrives in the game, instead of calling the
    // dummy directly. Only the amount and the ragdoll request vary.
    void hit(int32_t value, bool ragdoll) {
        dummy->game_object().send_message("TakeDamage", engine::Damage(value, false, ragdoll, nullptr, 0));
    }
};

TEST_F(RagdollStandaloneTest, ABlowWithoutRagdollOnlyLowersHealthEvenToZeroAndBelow) {
    EXPECT_EQ(dummy->currentHealth(), 100.0f);
    // The blows add up on one dummy: 100 to 70, then 0, then -25. Health is not clamped and
    // reaching zero triggers nothing. Whole numbers this small are exact in float, so plain
    // equality works.
    for (const auto& [value, left] : {std::pair{30, 70.0f}, {70, 0.0f}, {25, -25.0f}}) {
        hit(value, false);
        EXPECT_EQ(dummy->currentHealth(), left) << value;
    }
    EXPECT_EQ(probe->activations, 0);
    EXPECT_FALSE(dummy->ragdolled());
}

TEST_F(RagdollStandaloneTest, ABlowThatAsksForItStartsTheRagdoll) {
    hit(10, true);
    EXPECT_EQ(dummy->currentHealth(), 90.0f);
    // The message goes out once, alongside the normal loss of health.
    EXPECT_EQ(probe->activations, 1);
}

// The order matters: enabling switches the capsule off and makes the body kinematic, and getting
// up undoes both. The ragdolled flag outlasts that and is cleared only by ResetRagdoll.
TEST_F(RagdollStandaloneTest, GettingUpRestoresTheBodyButTheRagdollLastsUntilItsReset) {
    dummy->EnableRagdoll();
    EXPECT_TRUE(dummy->ragdolled());
    EXPECT_FALSE(dummy->_capsuleCollider->enabled());
    EXPECT_TRUE(dummy->_rigidbody->is_kinematic);
    EXPECT_FALSE(dummy->_rigidbody->use_gravity);
    dummy->RagdollGettingUp();
    EXPECT_TRUE(dummy->_capsuleCollider->enabled());
    EXPECT_FALSE(dummy->_rigidbody->is_kinematic);
    EXPECT_TRUE(dummy->_rigidbody->use_gravity);
    EXPECT_TRUE(dummy->ragdolled());
    dummy->ResetRagdoll();
    EXPECT_FALSE(dummy->ragdolled());
}

}  // namespace
