// The main menu: its panels, the gun shop's five slots, buying, trying and choosing a gun,
// the rewarded video's 100 and the analytics events.
#include <gtest/gtest.h>

#include <limits>

#include "FrontendWorld.h"
#include "frontend/MainMenu_Script.h"
#include "gamestate/LevelManager.h"
#include "platform/ui/Text.h"

using engine::GameObject;
using frontend_test::FrontendWorld;

namespace {

// Builds the menu in code, without the game's scene data, calls its button functions directly and
// checks panels, shop slots, stored keys and services. SetUp adds two empty scenes: one to stand
// in for the menu's own, the other for play to load into. Tests store earnings or gun states
// first, then call Build, then step a frame so that the menu takes them in. Gun ownership and
// earnings live in the preferences, so the checks read them there, while Showing reads what the
// shop displays.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.add_empty_scene("Mainmenue");
        s.add_empty_scene("GamePlay");
        ASSERT_TRUE(s.w.scenes().load_scene_now("Mainmenue"));
    }

    /// The menu with its panels and a gun shop of five slots; `ownAll` as the scene sets it.
    MainMenu_Script& Build(bool ownAll = false) {
        GameObject& root = s.w.create("Menu");
        menu = &root.add<MainMenu_Script>();
        // Set before any frame runs, because the first frame is when the guns are handed out.
        menu->OwnAllGuns = ownAll;
        menu->MainManue_Panel = &s.w.create("MainPanel");
        menu->Exit_Panel = &Hidden("ExitPanel");
        menu->GunSelection_Panel = &Hidden("GunPanel");
        menu->ModeSelection = &Hidden("ModePanel");
        // Left showing, unlike the hidden panels, so that a test can see the menu itself turn it
        // off in its first frame.
        menu->Loading_Play = &s.w.create("Loading");
        menu->NOT_ENOUGH_CASH_Guns = &Hidden("NotEnoughCash");
        menu->Score_Text = &s.w.create("Score").add<engine::Text>();
        // Index k means the same slot in all six lists. Every object starts active, so whatever is
        // later missing from Showing was hidden by the menu.
        for (int k = 0; k < 5; ++k) {
            const std::string n = std::to_string(k);
            menu->Player_Guns.emplace_back(&s.w.create("Gun" + n));
            menu->Lock_Images_Guns.emplace_back(&s.w.create("Lock" + n));
            menu->Buy_Buttons_Guns.emplace_back(&s.w.create("Buy" + n));
            menu->Guns_Selection_Btns.emplace_back(&s.w.create("Select" + n));
            menu->Specs_Images.emplace_back(&s.w.create("Specs" + n));
            menu->TryThis_button.emplace_back(&s.w.create("Try" + n));
        }
        return *menu;
    }
    // Creates an object that is already off, for panels that a button is expected to open.
    GameObject& Hidden(std::string name) {
        GameObject& o = s.w.create(std::move(name));
        o.set_active(false);
        return o;
    }
    /// The names of the shop's per-slot objects that are showing.
    std::vector<std::string> Showing() {
        // The names come grouped by list, not by slot, and expected vectors must keep that order:
        // a slot 2 not yet owned gives Gun2, Specs2, Lock2, Buy2, Try2.
        std::vector<std::string> names;
        for (const auto* list : {&menu->Player_Guns, &menu->Specs_Images, &menu->Lock_Images_Guns,
                                 &menu->Buy_Buttons_Guns, &menu->TryThis_button, &menu->Guns_Selection_Btns})
            for (const auto& o : *list)
                if (o->active_self()) names.push_back(o->name());
        return names;
    }
    // Presses only the right button and relies on the wrap after slot 4: from 3 to 1 it passes 4
    // and 0. A slot outside 0 to 4 would never be reached and the loop would not end. The frame
    // afterwards lets the shop show the new slot.
    void Browse(int slot) {
        while (menu->NextPrev_Counter_Gun != slot) menu->RightGunFun();
        s.w.step();
    }
    // Gives "unlocked", "locked", or an empty string for a gun that was never stored.
    std::string Gun(int slot) { return s.w.prefs().get_string("Gun_No" + std::to_string(slot)); }

    FrontendWorld s;
    MainMenu_Script* menu = nullptr;
};

TEST_F(MainMenuTest, AFreshInstallOwnsSlotZeroAndTheFirstFrameOwnsEveryGun) {
    Build(/*ownAll=*/true);
    s.w.step();
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Gun(k), "unlocked") << k;
    EXPECT_EQ(Showing(), (std::vector<std::string>{"Gun0", "Specs0", "Select0"}));
    Browse(3);
    EXPECT_EQ(Showing(), (std::vector<std::string>{"Gun3", "Specs3", "Select3"}));
}

// The key already holds "locked", so this shows that OwnAllGuns overwrites a stored state and
// doesn't just fill in missing ones.
TEST_F(MainMenuTest, AGunTheLevelControllerTookBackIsOwnedAgainOnTheNextVisit) {
    s.w.prefs().set_string("Gun_No2", "locked");
    Build(/*ownAll=*/true);
    s.w.step();
    EXPECT_EQ(Gun(2), "unlocked");
}

TEST_F(MainMenuTest, ASlotNotOwnedShowsItsLockBuyAndTryAndNothingOfTheOthers) {
    Build();
    s.w.step();
    EXPECT_EQ(Gun(0), "unlocked");
    EXPECT_EQ(Gun(1), "") << "without OwnAllGuns the guns are sold";
    Browse(2);
    EXPECT_EQ(Showing(), (std::vector<std::string>{"Gun2", "Specs2", "Lock2", "Buy2", "Try2"}));
    // Trying the gun counts as owning it for display: lock, buy and try give way to the select
    // button.
    menu->TryGunReward_2();
    s.w.step();
    EXPECT_EQ(Showing(), (std::vector<std::string>{"Gun2", "Specs2", "Select2"}));
    // The default of -1 proves that the 0 was really written, since a missing key would read as
    // -1.
    EXPECT_EQ(s.w.prefs().get_int("TryWeapon1", -1), 0);
}

TEST_F(MainMenuTest, BrowsingWrapsRoundAtBothEndsAndHidesTheNotice) {
    Build();
    // The notice is switched on by hand, as nothing has been bought. No frame is stepped, so the
    // browse functions themselves must hide it, going from 0 to 4 and back to 0.
    menu->NOT_ENOUGH_CASH_Guns->set_active(true);
    menu->LeftGunFun();
    EXPECT_EQ(menu->NextPrev_Counter_Gun, 4);
    EXPECT_FALSE(menu->NOT_ENOUGH_CASH_Guns->active_self());
    menu->NOT_ENOUGH_CASH_Guns->set_active(true);
    menu->RightGunFun();
    EXPECT_EQ(menu->NextPrev_Counter_Gun, 0);
    EXPECT_FALSE(menu->NOT_ENOUGH_CASH_Guns->active_self());
}

// When bought is false there are two outcomes: too little money shows the notice, while slot 0,
// which is not for sale, shows none.
struct BuyCase {
    const char* name;
    int slot;
    int earnings;
    bool bought;
};

class BuyTest : public MainMenuTest, public ::testing::WithParamInterface<BuyCase> {};

// Earnings are stored before the menu is built, and one frame runs after the purchase so that the
// score text can catch up with the stored amount.
TEST_P(BuyTest, AGunIsBoughtWhenTheEarningsCoverItsPrice) {
    const BuyCase& c = GetParam();
    s.w.prefs().set_int("TotalEarning", c.earnings);
    Build();
    s.w.step();
    Browse(c.slot);
    menu->BuyGun_btn();
    s.w.step();
    const int price = MainMenu_Script::GunPrices[c.slot];
    // Slot 0 is owned from the start, so it reads as unlocked even though the purchase did
    // nothing.
    EXPECT_EQ(Gun(c.slot) == "unlocked", c.bought || c.slot == 0);
    // At exactly 4000 the gun in slot 3 is bought and 0 is left; at 3999 the purchase fails and
    // the 3999 must stay untouched.
    EXPECT_EQ(s.w.prefs().get_int("TotalEarning"), c.bought ? c.earnings - price : c.earnings);
    EXPECT_EQ(menu->NOT_ENOUGH_CASH_Guns->active_self(), !c.bought && c.slot != 0);
    EXPECT_EQ(menu->Score_Text->text, std::to_string(s.w.prefs().get_int("TotalEarning")));
}

// Slot 3 is tried at its price and one below, so a comparison that is off by one fails in one of
// the two cases.
INSTANTIATE_TEST_SUITE_P(
    Prices, BuyTest,
    ::testing::Values(BuyCase{"ExactlyThePrice", 3, 4000, true}, BuyCase{"OneBelowThePrice", 3, 3999, false},
                      BuyCase{"CheapestGun", 1, 2000, true}, BuyCase{"DearestGunOneShort", 4, 4999, false},
                      BuyCase{"MoreThanThePrice", 4, 7500, true}, BuyCase{"SlotZeroIsNotForSale", 0, 100000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, EarningsStoredAsSomethingElseThanANumberBuyNothingAndStayAsTheyWere) {
    // The text starts with digits that would cover the price of slot 1. It must count as 0, not
    // 9999, and the failed purchase must not write a number over it.
    s.w.prefs().set_string("TotalEarning", "9999 coins");
    Build();
    s.w.step();
    Browse(1);
    menu->BuyGun_btn();
    s.w.step();
    EXPECT_EQ(Gun(1), "");
    EXPECT_TRUE(menu->NOT_ENOUGH_CASH_Guns->active_self());
    EXPECT_EQ(s.w.prefs().get_string("TotalEarning"), "9999 coins");
    EXPECT_EQ(menu->Score_Text->text, "0");
}

TEST_F(MainMenuTest, ABoughtGunStaysThePlayersWhenTheLevelControllerTakesBackTrialGuns) {
    // Exactly the price of slot 1, so the gun is paid for and not merely tried.
    s.w.prefs().set_int("TotalEarning", 2000);
    Build();
    s.w.step();
    Browse(1);
    menu->BuyGun_btn();
    auto& lm = s.w.create_with<LevelManager>("LevelManager");
    lm.Pause();
    // Going home is where trial guns are taken back; the bought one has to keep its "unlocked"
    // through it.
    lm.Home_fun();
    EXPECT_EQ(Gun(1), "unlocked");
}

// The stored weapon index is the slot plus 2: slots 0, 2 and 4 store 2, 4 and 6.
struct ChooseCase {
    int slot;
    int selected;
};

class ChooseTest : public MainMenuTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseTest, ChoosingStoresTheWeaponIndexAndPlaysFiveSecondsLater) {
    Build(/*ownAll=*/true);
    s.w.step();
    // Build leaves this panel hidden and the test skips the way through the modes, so it is opened
    // here; otherwise the check that choosing closes it would prove nothing.
    menu->GunSelection_Panel->set_active(true);
    Browse(GetParam().slot);
    menu->GunSelectBtn();
    EXPECT_EQ(s.w.prefs().get_int("Selected_GUN"), GetParam().selected);
    EXPECT_FALSE(menu->GunSelection_Panel->active_self());
    EXPECT_TRUE(menu->Loading_Play->active_self());
    EXPECT_TRUE(s.w.log().contains("Index" + std::to_string(GetParam().slot)));
    // 4.9 seconds and then 0.2 more, 5.1 in all, put the scene change on either side of the
    // five-second mark.
    s.w.step_seconds(4.9f);
    EXPECT_EQ(s.scene(), "Mainmenue");
    s.w.step_seconds(0.2f);
    EXPECT_EQ(s.scene(), "GamePlay");
}

INSTANTIATE_TEST_SUITE_P(Slots, ChooseTest, ::testing::Values(ChooseCase{0, 2}, ChooseCase{2, 4}, ChooseCase{4, 6}),
                         [](const auto& info) { return "Slot" + std::to_string(info.param.slot); });

TEST_F(MainMenuTest, PlayLeadsThroughTheLoadingPauseToTheModesAndOnToTheGuns) {
    // Analytics and ads are made ready before the menu exists, so that the start event and the
    // banner of its first frame are not missed.
    s.ready_analytics_logger();
    s.started_ads_manager();
    Build();
    s.w.step();
    // The ads have to finish their pending work before the screen is read, or the banner might not
    // be there yet.
    s.ads().wait_idle();
    const auto screen = s.ads().screen();  // find() points into it: it must outlive the checks
    const auto* banner = screen.find(engine::sdk::AdFormat::banner, services_test::banner_id);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->visible);
    EXPECT_FALSE(menu->Loading_Play->active_self());

    menu->Play_btn();
    EXPECT_FALSE(menu->MainManue_Panel->active_self());
    EXPECT_TRUE(menu->Loading_Play->active_self());
    s.ads().wait_idle();
    ASSERT_TRUE(s.ads().screen().fullscreen);
    EXPECT_EQ(s.ads().screen().fullscreen->format, engine::sdk::AdFormat::interstitial);
    // The two waits, 1.9 and then 2.1 seconds in total, show that the modes open after the
    // two-second pause and not before.
    s.w.step_seconds(1.9f);
    EXPECT_FALSE(menu->ModeSelection->active_self());
    s.w.step_seconds(0.2f);
    EXPECT_TRUE(menu->ModeSelection->active_self());
    EXPECT_FALSE(menu->Loading_Play->active_self());

    menu->Mode_to_Gun();
    EXPECT_TRUE(menu->GunSelection_Panel->active_self());
    EXPECT_FALSE(menu->ModeSelection->active_self());
    menu->BackGunPanel();
    EXPECT_TRUE(menu->ModeSelection->active_self());
    menu->BackModePanel();
    EXPECT_TRUE(menu->MainManue_Panel->active_self());
    EXPECT_FALSE(menu->ModeSelection->active_self());

    menu->Exit_btn();
    EXPECT_TRUE(menu->Exit_Panel->active_self());
    menu->OnExitNo();
    EXPECT_FALSE(menu->Exit_Panel->active_self());
    EXPECT_TRUE(menu->MainManue_Panel->active_self());
    EXPECT_FALSE(s.w->quit_requested());
    // Leaving is asked twice, first answered no and then yes, which is why the exit event stands
    // twice in the list below.
    menu->Exit_btn();
    menu->OnExitYes();
    s.w.step();
    EXPECT_TRUE(s.w->quit_requested());

    std::vector<std::string> menu_events;
    // rfind at position 0 is a starts-with test. Letter case counts, so "MainMenu_Screen_Opened"
    // is left out while "Mainmenu_Start" is kept.
    for (const std::string& e : s.event_names())
        if (e.rfind("Mainmenu_", 0) == 0) menu_events.push_back(e);
    EXPECT_EQ(menu_events,
              (std::vector<std::string>{"Mainmenu_Start", "Mainmenu_PlayBtn", "Mainmenu_ExitBtn", "Mainmenu_ExitBtn"}));
}

// One request may pay once: two reports in the same frame and a third as the video closes still
// make 50 + 100 = 150.
TEST_F(MainMenuTest, ARewardedVideoPaysOneHundredOnceHoweverOftenItIsReported) {
    s.w.prefs().set_int("TotalEarning", 50);
    AdsManagerWrapper& ads = s.started_ads_manager();
    Build();
    s.w.step();
    menu->RewardedFun();
    *ads.isRewarded = true;
    *ads.isRewarded = true;  // twice before the ads manager's next frame
    s.w.step();
    EXPECT_EQ(s.w.prefs().get_int("TotalEarning"), 150);
    s.ads().dismiss_fullscreen();  // the SDK reports the same video once more as it closes
    s.settle();
    s.w.step();
    EXPECT_EQ(s.w.prefs().get_int("TotalEarning"), 150);

    // A new request allows a new payment. This time the report comes only from closing the video,
    // and 150 becomes 250.
    menu->RewardedFun();  // the next video pays again
    s.ads().dismiss_fullscreen();
    s.settle();
    s.w.step();
    EXPECT_EQ(s.w.prefs().get_int("TotalEarning"), 250);
}

TEST_F(MainMenuTest, ARewardedVideoThatIsNotReadyPaysNothing) {
    // The reward is then reported by hand although no video could be shown, so payment must depend
    // on a video having started and not on the report alone.
    AdsManagerWrapper& ads = s.ads_manager();  // not initialised: nothing is ever ready
    Build();
    s.w.step();
    menu->RewardedFun();
    *ads.isRewarded = true;
    s.w.step(2);
    EXPECT_EQ(s.w.prefs().get_int("TotalEarning"), 0);
}

TEST_F(MainMenuTest, ALateRewardAfterTheMenuIsGoneFindsNobodyToPay) {
    AdsManagerWrapper& ads = s.started_ads_manager();
    Build();
    s.w.step();
    menu->RewardedFun();
    // Loading the scene destroys the menu, so the fixture's menu pointer must not be used after
    // this; only the stored earnings are checked.
    ASSERT_TRUE(s.w.scenes().load_scene_now("GamePlay"));
    *ads.isRewarded = true;
    s.w.step(2);
    EXPECT_EQ(s.w.prefs().get_int("TotalEarning"), 0);
}

TEST_F(MainMenuTest, EarningsStopAtTheLargestNumberInsteadOfWrappingRound) {
    // The earnings sit 50 below the limit, so adding 100 would pass it by 50. The sum must stop at
    // the limit, since a wrapped value would turn the player's money negative.
    s.w.prefs().set_int("TotalEarning", std::numeric_limits<int32_t>::max() - 50);
    Build();
    menu->GiveRewardFun();
    EXPECT_EQ(s.w.prefs().get_int("TotalEarning"), std::numeric_limits<int32_t>::max());
}

}  // namespace
