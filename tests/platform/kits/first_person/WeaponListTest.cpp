// The weapon list: weapons numbered by their place, the first weapon drawn, the main menu's gun
// given and drawn, a stored choice that names no gun refused with one line, next / previous.
#include <gtest/gtest.h>

#include <optional>

#include "platform/kits/first_person/FPSWeapon.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/prefs/PrefStore.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Builds a holder with seven weapons and checks which of them the list numbers, hands out and
// draws. Build stores the menu's choice first, then fills the holder while it is inactive and
// switches it on, since the list reads both when it starts. Tests then look at the list's current
// weapon and at which weapon objects are active, with enough time after each change for the switch
// to finish.
class WeaponListTest : public ::testing::Test {
protected:
    /// Empty hands, a knife and the menu's five guns (entries 2 to 6).
    void Build(std::optional<int32_t> stored) {
        // An absent choice leaves the preference unset, which is a different case from a stored
        // number that names no gun.
        if (stored) w.prefs().set_int("Selected_GUN", *stored);
        w.prefs();
        GameObject& holder = w.create("Weapon Holder");
        holder.set_active(false);
        for (const char* name : {"Hands", "Knife", "Pistol", "Shotgun", "Burst Rifle", "Rifle", "Sniper"}) {
            FPSWeapon& weapon = w.create(name, &holder.transform()).add<FPSWeapon>();
            // 99 is no place in the list, so the numbers 0 to 6 found later can only have been
            // given by the list.
            weapon.weaponNumber = 99;
            weapons.push_back(&weapon);
        }
        // Only hands and knife are carried from the start; a gun becomes carried through the
        // stored choice or by a test setting it.
        weapons[0]->haveWeapon = true;
        weapons[1]->haveWeapon = true;
        list = &holder.add<PlayerWeaponsComponent>();
        list->switchTime = 0.1f;
        holder.set_active(true);
        // Half a second outlasts the switch time of 0.1 s, so the first draw is over when Build
        // returns.
        w.step_seconds(0.5f);
    }
    bool Drawn(int i) const { return weapons[static_cast<size_t>(i)]->game_object().active_self(); }

    TestWorld w;
    std::vector<FPSWeapon*> weapons;
    PlayerWeaponsComponent* list = nullptr;
};

TEST_F(WeaponListTest, TheMenusGunIsGivenAndDrawn) {
    Build(4);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(weapons[static_cast<size_t>(i)]->weaponNumber, i);
    EXPECT_EQ(list->currentWeapon, 4);
    EXPECT_TRUE(weapons[4]->haveWeapon);
    EXPECT_TRUE(Drawn(4));
    EXPECT_FALSE(Drawn(0));
    EXPECT_FALSE(list->switching);
    EXPECT_EQ(list->CurrentWeaponBehaviorComponent.get(), weapons[4]);
}

struct StoredCase {
    const char* label;
    std::optional<int32_t> stored;
    int lines;  // the refusal line
};
// Lets a failing case show its label instead of the raw bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.label; }

class StoredChoiceTest : public WeaponListTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredChoiceTest, AChoiceThatNamesNoGunKeepsTheFirstWeapon) {
    Build(GetParam().stored);
    EXPECT_EQ(list->currentWeapon, 0);
    EXPECT_TRUE(Drawn(0));
    // Starts at 2 because the knife in slot 1 is carried in every case, even when 1 is the refused
    // choice.
    for (int i = 2; i < 7; ++i) EXPECT_FALSE(weapons[static_cast<size_t>(i)]->haveWeapon);
    // A refused number is reported once; an absent choice is normal and leaves no line.
    EXPECT_EQ(w.log().count("names no gun of the weapon list (2 to 6); the player keeps weapon 0"), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredChoiceTest,
                         ::testing::Values(StoredCase{"absent", std::nullopt, 0}, StoredCase{"minus one", -1, 1},
                                           StoredCase{"the knife's slot", 1, 1}, StoredCase{"seven", 7, 1},
                                           StoredCase{"ninety-nine", 99, 1}));

TEST_F(WeaponListTest, NextAndPreviousSkipWeaponsThePlayerDoesNotCarry) {
    Build(std::nullopt);
    // The player now carries 0, 1 and 5, so the cycle below runs 0, 1, 5 and back to 0.
    weapons[5]->haveWeapon = true;
    list->SelectNextWeapon();  // hands -> knife
    w.step_seconds(0.3f);
    EXPECT_EQ(list->currentWeapon, 1);
    list->SelectNextWeapon();  // knife -> rifle, past the guns not carried
    w.step_seconds(0.3f);
    EXPECT_EQ(list->currentWeapon, 5);
    list->SelectNextWeapon();  // wraps to hands
    w.step_seconds(0.3f);
    EXPECT_EQ(list->currentWeapon, 0);
    // Backwards from 0 the search wraps to the end of the list and passes the sniper in 6, which
    // is not carried, to reach 5.
    list->SelectPreviousWeapon();
    w.step_seconds(0.3f);
    EXPECT_EQ(list->currentWeapon, 5);
    list->SelectWeapon(3);  // not carried: ignored
    w.step_seconds(0.3f);
    EXPECT_EQ(list->currentWeapon, 5);
    EXPECT_TRUE(Drawn(5));
    EXPECT_FALSE(Drawn(1));
}

}  // namespace
}  // namespace engine
