// Coins and coin boxes pay into the player's money.
#include <gtest/gtest.h>

#include "gamestate/StoredKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MeshRenderer.h"
#include "player/vPickupItem.h"
#include "player/vPickupItemCoinBox.h"
#include "support/TestWorld.h"

namespace {

// Moves a kinematic heroine in and out of trigger volumes and reads the money from the preference
// store. The fixture starts her at z = -5, clear of the pickups, and both kinds of pickup are
// handed the same hidden sparkle object. The tests then tell apart a pickup that pays once from
// one that pays on each entry until its delayed removal.
class CoinsTest : public ::testing::Test {
protected:
    CoinsTest() {
        tw.prefs();
        engine::install_physics(tw.world());
        heroine.set_tag("Player");
        heroine.transform().set_position({0, 0, -5});
        heroine.add<engine::PhysicsBody>().is_kinematic = true;
        heroine.add<engine::BoxCollider>();
        sparkle.set_active(false);
    }
    template <class T>
    T& pickup(const char* name) {
        engine::GameObject& o = tw.create(name);
        auto& volume = o.add<engine::SphereCollider>();
        volume.is_trigger = true;
        T& p = o.add<T>();
        p._particle = &sparkle;
        return p;
    }
    // She is teleported, so the steps are what let physics see the new overlap. Leaving needs its
    // own steps too: without them, going out and back would not count as a second entry.
    void walk_to(float z) {
        heroine.transform().set_position({0, 0, z});
        tw.step(2, 0.02f);
    }
    int32_t earning() { return tw.prefs().get_int(std::string(StoredKeys::TotalEarning), 0); }

    engine::testing::TestWorld tw;
    engine::GameObject& heroine = tw.create("Heroine");
    engine::GameObject& sparkle = tw.create("Sparkle");
};

TEST_F(CoinsTest, ABoxPaysFiftyOnceAndItsSparkleGoesAfterTwoSeconds) {
    vPickupItemCoinBox& box = pickup<vPickupItemCoinBox>("CoinBox");
    walk_to(0);
    EXPECT_EQ(earning(), 50);
    EXPECT_FALSE(box.game_object().active_self());
    EXPECT_TRUE(sparkle.active_self());
    // The box is inactive by now, so a second visit must leave the total at 50.
    walk_to(-5);
    walk_to(0);
    EXPECT_EQ(earning(), 50);
    tw.step_seconds(2.1f, 0.02f);
    EXPECT_FALSE(sparkle.active_self());
    EXPECT_EQ(tw.log().count("After_Coins"), 1);
}

TEST_F(CoinsTest, ACoinPaysFiveForEveryEntryUntilItIsRemoved) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = 0.5f;
    vPickupItem& coin = pickup<vPickupItem>("Coin");
    coin._audioClip = clip;
    auto& shine = tw.create("Shine", &coin.transform()).add<engine::MeshRenderer>();
    // The object is destroyed before the test ends, so its fate is read through a Ref, not through
    // the plain reference coin.
    engine::Ref<engine::GameObject> object = &coin.game_object();
    walk_to(0);
    EXPECT_EQ(earning(), 5);
    EXPECT_FALSE(shine.enabled()) << "the coin vanishes at once";
    walk_to(-5);
    walk_to(0);
    EXPECT_EQ(earning(), 10);
    // With the two walks before it, the first entry is now about 2.1 s old, past the sparkle's two
    // seconds but short of the further 0.5 s of the clip. The next 0.6 s goes past that as well.
    tw.step_seconds(2.0f, 0.02f);
    EXPECT_TRUE(tw.log().contains("After_Coins"));
    EXPECT_FALSE(sparkle.active_self());
    tw.step_seconds(0.6f, 0.02f);
    EXPECT_FALSE(object) << "removed a clip's length after the sparkle";
}

}  // namespace
