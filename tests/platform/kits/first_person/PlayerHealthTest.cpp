// The first-person player's hit points and crosshair: the hand-over through the health link (taken when the
// player is enabled, written when created, every frame and at damage), the HUD slider, death.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Follows the first-person player's hit points between the component, the shared number at the
// other end of the health link and the HUD slider. The fixture puts a player under a rig and links
// it to the float `shared` through two lambdas, so a test can set or read the far side directly.
// Switching the rig off and on makes the player take the shared value again, while damage and
// world steps push its own value out. The crosshair test stands apart, with its own world and a
// player that has no link.
class PlayerHealthTest : public ::testing::Test {
protected:
    PlayerHealthTest() {
        rig = &w.create("FPS Rig");
        GameObject& player = w.create("FPS Player", &rig->transform());
        fps = &player.add<FPSPlayerComponent>();
        slider = &w.create_with<Slider>("Health Bar");
        slider->max_value = 100.0f;
        fps->healthSlider = slider;
        owner = &w.create_with<Behaviour>("Level Controller");
        // The link belongs to a Behaviour outside the rig, so a test can end the link by
        // destroying that object while the player lives on.
        fps->link_health(
            *owner, [this] { return shared; }, [this](float hp) { shared = hp; });
    }

    TestWorld w;
    GameObject* rig = nullptr;
    FPSPlayerComponent* fps = nullptr;
    Slider* slider = nullptr;
    Behaviour* owner = nullptr;
    float shared = 100.0f;
};

TEST_F(PlayerHealthTest, TakesTheSharedHealthWhenEnabledAndWritesEveryChangeBack) {
    // The rig has to be off while `shared` changes: the value is taken on enabling, so the 42 is
    // picked up on the way back on.
    rig->set_active(false);
    shared = 42.0f;  // the other view lost some
    rig->set_active(true);
    EXPECT_FLOAT_EQ(fps->hitPoints, 42.0f);
    w.step();
    // 42 - 12 = 30, checked with no step in between, so the write and the slider cannot be the
    // work of the per-frame upkeep.
    fps->ApplyDamage(12.0f);
    EXPECT_FLOAT_EQ(shared, 30.0f) << "damage is written at once";
    EXPECT_FLOAT_EQ(slider->value, 30.0f);
    fps->hitPoints = 150.0f;  // upkeep keeps it within the maximum
    w.step();
    EXPECT_FLOAT_EQ(fps->hitPoints, 100.0f);
    EXPECT_FLOAT_EQ(shared, 100.0f);
    EXPECT_FLOAT_EQ(slider->value, 100.0f);
}

TEST_F(PlayerHealthTest, DamageStopsAtZeroAndKillsOnce) {
    w.step();
    fps->ApplyDamage(70.0f);
    // The first blow leaves 30; the second would reach -40, but the hit points are held at 0 and
    // the player dies.
    fps->ApplyDamage(70.0f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 0.0f);
    EXPECT_TRUE(fps->dead);
    fps->ApplyDamage(5.0f);
    fps->HealPlayer(50.0f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 0.0f) << "the dead neither lose nor gain";
    EXPECT_EQ(w.log().count("first-person player \"FPS Player\" died"), 1);
    EXPECT_FLOAT_EQ(shared, 0.0f);
}

TEST_F(PlayerHealthTest, AGuardsShotReachesThePlayerAsADamageRecord) {
    w.step();
    // Sent by message name, not called, so this also covers the player's receiver for a whole
    // Damage record: 100 - 15 = 85.
    fps->game_object().send_message("TakeDamage", Damage(15, false, false, nullptr, Damage::low));
    EXPECT_FLOAT_EQ(fps->hitPoints, 85.0f);
    EXPECT_FLOAT_EQ(shared, 85.0f);
}

TEST_F(PlayerHealthTest, WithoutALinkTheHitPointsStayTheirOwn) {
    // With the owner gone the link is dead both ways: enabling does not take the 10, and the 100 -
    // 5 = 95 is not written over it.
    w->destroy(owner->game_object());
    w.step();
    shared = 10.0f;
    rig->set_active(false);
    rig->set_active(true);
    fps->ApplyDamage(5.0f);
    w.step();
    EXPECT_FLOAT_EQ(fps->hitPoints, 95.0f);
    EXPECT_FLOAT_EQ(shared, 10.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The crosshair: the image of the chosen gun (2 to 6) under the crosshair's root, none for other
// numbers, and the whole crosshair hidden while aiming down the sights and once dead.
TEST(Crosshair, ShowsTheImageOfTheChosenGunWhileTheHipAims) {
    testing::TestWorld w;
    GameObject& player = w.create("FPS Player");
    // Kept inactive until the root and the images are filled in, so the component has them when it
    // is first enabled.
    player.set_active(false);
    auto& fps = player.add<FPSPlayerComponent>();
    GameObject& root = w.create("Crosshair");
    fps.CrosshairObj = &root;
    std::vector<GameObject*> images;
    for (int gun = 2; gun <= 6; ++gun) {
        images.push_back(&w.create("Crosshair " + std::to_string(gun), &root.transform()));
        fps.crosshairImages.emplace_back(images.back());
    }
    player.set_active(true);
    // Images are stored from gun 2 on, so index 0 stands for gun 2 and index 4 for gun 6.
    auto shown = [&] {
        std::vector<int> guns;
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i]->active_self()) guns.push_back(static_cast<int>(i) + 2);
        return guns;
    };
    // Guns 0, 1 and 7 have no image, yet the root stays on for them; 3 comes after 7 to show that
    // an image returns after none was shown.
    for (const auto& [gun, want] : std::vector<std::pair<int, std::vector<int>>>{
             {4, {4}}, {2, {2}}, {6, {6}}, {0, {}}, {1, {}}, {7, {}}, {3, {3}}}) {
        fps.Gun_Number = gun;
        w.step();
        EXPECT_EQ(shown(), want) << "gun " << gun;
        EXPECT_TRUE(root.active_self());
    }
    fps.zoomed = true;
    w.step();
    EXPECT_FALSE(root.active_self()) << "aiming down the sights";
    fps.zoomed = false;
    w.step();
    EXPECT_TRUE(root.active_self());
    fps.ApplyDamage(fps.hitPoints);
    w.step();
    EXPECT_FALSE(root.active_self()) << "dead";
}

}  // namespace
}  // namespace engine
