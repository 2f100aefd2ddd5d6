/*
 * Runs the main menu from three sides: buttons call the panel and shop methods, timed calls bring
 * up the next panel or scene, and on_update redraws the shop. The preference store is the state
 * they share. Buying, trying and rewards write to it, and the next on_update reads earnings and
 * ownership back, so those methods leave the counter, locks and gun buttons alone. on_create has
 * to come first, since it binds prefs_ and fills gunKeys_, which the other methods use.
 */
#include "frontend/MainMenu_Script.h"

#include <limits>
#include <memory>
#include <string>

#include "frontend/SceneLoader.h"
#include "gamestate/GameEvents.h"
#include "gamestate/OutsideLinks.h"
#include "gamestate/StoredKeys.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"

namespace {

constexpr const char* kGamePlayScene = "GamePlay";

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->set_active(active);
}

/// Shows element `shown` of a per-slot array and hides the others (-1 hides them all).
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& slots, int32_t shown) {
    // The loop follows the array's own length, so an array with fewer elements than there are
    // slots is fine, and a shown index past its end hides them all. With four elements and shown =
    // 2 the result is off, off, on, off.
    for (size_t i = 0; i < slots.size(); ++i) SetActive(slots[i], static_cast<int32_t>(i) == shown);
}

}  // namespace

// Play_btn and GunSelectBtn pass "InvokePlay" and "Delay_Play" to invoke as strings, so those
// names must stay the same here and there.
void MainMenu_Script::reflect(engine::Registry<MainMenu_Script>& r) {
    r.field("MainManue_Panel", &MainMenu_Script::MainManue_Panel)
        .field("Exit_Panel", &MainMenu_Script::Exit_Panel)
        .field("GunSelection_Panel", &MainMenu_Script::GunSelection_Panel)
        .field("ModeSelection", &MainMenu_Script::ModeSelection)
        .field("Loading_Play", &MainMenu_Script::Loading_Play)
        .field("NOT_ENOUGH_CASH_Guns", &MainMenu_Script::NOT_ENOUGH_CASH_Guns)
        .field("NextPrev_Counter_Gun", &MainMenu_Script::NextPrev_Counter_Gun)
        .field("Score_Text", &MainMenu_Script::Score_Text)
        .field("Player_Guns", &MainMenu_Script::Player_Guns)
        .field("Lock_Images_Guns", &MainMenu_Script::Lock_Images_Guns)
        .field("Buy_Buttons_Guns", &MainMenu_Script::Buy_Buttons_Guns)
        .field("Guns_Selection_Btns", &MainMenu_Script::Guns_Selection_Btns)
        .field("Specs_Images", &MainMenu_Script::Specs_Images)
        .field("TryThis_button", &MainMenu_Script::TryThis_button)
        .field("OwnAllGuns", &MainMenu_Script::OwnAllGuns)
        .op("Play_btn", &MainMenu_Script::Play_btn)
        .op("InvokePlay", &MainMenu_Script::InvokePlay)
        .op("Mode_to_Gun", &MainMenu_Script::Mode_to_Gun)
        .op("BackGunPanel", &MainMenu_Script::BackGunPanel)
        .op("BackModePanel", &MainMenu_Script::BackModePanel)
        .op("RightGunFun", &MainMenu_Script::RightGunFun)
        .op("LeftGunFun", &MainMenu_Script::LeftGunFun)
        .op("BuyGun_btn", &MainMenu_Script::BuyGun_btn)
        .op("TryGunReward_1", &MainMenu_Script::TryGunReward_1)
        .op("TryGunReward_2", &MainMenu_Script::TryGunReward_2)
        .op("TryGunReward_3", &MainMenu_Script::TryGunReward_3)
        .op("TryGunReward_4", &MainMenu_Script::TryGunReward_4)
        .op("RewardedFun", &MainMenu_Script::RewardedFun)
        .op("GiveRewardFun", &MainMenu_Script::GiveRewardFun)
        .op("GunSelectBtn", &MainMenu_Script::GunSelectBtn)
        .op("Delay_Play", &MainMenu_Script::Delay_Play)
        .op("Exit_btn", &MainMenu_Script::Exit_btn)
        .op("OnExitYes", &MainMenu_Script::OnExitYes)
        .op("OnExitNo", &MainMenu_Script::OnExitNo)
        .op("rateUs", &MainMenu_Script::rateUs)
        .op("moreAppsLink", &MainMenu_Script::moreAppsLink)
        .op("PP_fun", &MainMenu_Script::PP_fun);
}

// --- moments -----------------------------------------------------------------------------

void MainMenu_Script::on_create() {
    prefs_ = PlayerPrefs(world(), "MainMenu_Script");
    for (int32_t k = 0; k < GunSlots; ++k) gunKeys_[k] = StoredKeys::GunNo(k);
    // Time scale and volume are set on the world, not on this menu, so they are put back to normal
    // in case the previous scene left the game stopped or silent.
    world().time().set_time_scale(1.0f);
    engine::AudioListener::set_volume(world(), 1.0f);
}

void MainMenu_Script::on_start() {
    world().time().set_time_scale(1.0f);
    // The ads manager may be absent; the menu then runs without a banner.
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowBanner(AdsManagerWrapper::BannerPos);
    SetActive(Loading_Play, false);
    LogGameEvent("Mainmenu_Start");
    // Writes only when the key does not exist yet, so a value already stored for slot 0 is left
    // alone.
    if (!prefs_.HasKey(gunKeys_[0])) prefs_.SetString(gunKeys_[0], StoredKeys::unlocked);
}

void MainMenu_Script::on_update() {
    const int32_t earnings = Earnings();
    // The text is rewritten only when the amount changes. earningsWritten_ forces the first write:
    // without it, earnings of 0 would equal the initial earningsShown_ and the text would keep its
    // scene content.
    if (Score_Text && (!earningsWritten_ || earningsShown_ != earnings)) {
        Score_Text->set_text(std::to_string(earnings));
        earningsShown_ = earnings;
        earningsWritten_ = true;
    }
    // Redrawing on each frame makes an arrow press, a purchase or a trial visible without a call
    // from those methods. The ownership writes below come afterwards, so their effect shows one
    // frame later. They begin at slot 1 because on_start has dealt with slot 0.
    ShowSlot(NextPrev_Counter_Gun);
    if (OwnAllGuns)
        for (int32_t k = 1; k < GunSlots; ++k) prefs_.SetString(gunKeys_[k], StoredKeys::unlocked);
}

void MainMenu_Script::ShowSlot(int32_t k) {
    // A slot number from scene data outside 0 to 4 shows no gun rather than a wrong one.
    if (k < 0 || k >= GunSlots) return;
    ShowOnly(Player_Guns, k);
    ShowOnly(Specs_Images, k);
    // Slot 0 is never for sale, so its select button shows without a look at the store.
    if (k == 0) {
        ShowOnly(Lock_Images_Guns, -1);
        ShowOnly(Buy_Buttons_Guns, -1);
        ShowOnly(TryThis_button, -1);
        ShowOnly(Guns_Selection_Btns, 0);
        return;
    }
    // Ownership is read once and decides all four arrays, so a select button never shows together
    // with a buy button. For slot 3 not yet owned, element 3 of the lock, buy and try arrays shows
    // and no select button does; once it is owned, this is reversed.
    const bool owned = Owns(k);
    ShowOnly(Lock_Images_Guns, owned ? -1 : k);
    ShowOnly(Buy_Buttons_Guns, owned ? -1 : k);
    ShowOnly(TryThis_button, owned ? -1 : k);
    ShowOnly(Guns_Selection_Btns, owned ? k : -1);
}

// The slot must be 0 to 4, because the array access is not checked here. A stored text other than
// the unlocked value counts as not owned.
bool MainMenu_Script::Owns(int32_t slot) const { return prefs_.GetString(gunKeys_[slot]) == StoredKeys::unlocked; }

int32_t MainMenu_Script::Earnings() const {
    // A stored value that is not a whole number (a damaged store) reads as no money at all.
    return prefs_.GetInt(StoredKeys::TotalEarning);
}

// --- panels ------------------------------------------------------------------------------

void MainMenu_Script::Play_btn() {
    LogGameEvent("Mainmenu_PlayBtn");
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowInterstitial();
    SetActive(MainManue_Panel, false);
    SetActive(Loading_Play, true);
    // The overlay is up at once, and InvokePlay swaps it for the mode selection 2 seconds later.
    invoke("InvokePlay", PlayLoadingSeconds);
}

void MainMenu_Script::InvokePlay() {
    SetActive(ModeSelection, true);
    SetActive(Loading_Play, false);
}

void MainMenu_Script::Mode_to_Gun() {
    SetActive(ModeSelection, false);
    SetActive(GunSelection_Panel, true);
}

void MainMenu_Script::BackGunPanel() {
    SetActive(ModeSelection, true);
    SetActive(GunSelection_Panel, false);
}

void MainMenu_Script::BackModePanel() {
    SetActive(MainManue_Panel, true);
    SetActive(ModeSelection, false);
}

void MainMenu_Script::Exit_btn() {
    LogGameEvent("Mainmenu_ExitBtn");
    SetActive(MainManue_Panel, false);
    SetActive(Exit_Panel, true);
}

void MainMenu_Script::OnExitYes() {
    // Without an application object the answer has no effect and the exit panel stays.
    if (engine::Application* app = engine::application(world())) app->quit();
}

void MainMenu_Script::OnExitNo() {
    SetActive(MainManue_Panel, true);
    SetActive(Exit_Panel, false);
}

// --- the gun shop ------------------------------------------------------------------------

void MainMenu_Script::RightGunFun() {
    // Wraps at the end: 3 goes to 4, and 4 goes to 0. The >= also brings a scene value above 4
    // back to 0. The notice is hidden because it was about the slot just left.
    NextPrev_Counter_Gun = NextPrev_Counter_Gun >= GunSlots - 1 ? 0 : NextPrev_Counter_Gun + 1;
    SetActive(NOT_ENOUGH_CASH_Guns, false);
}

void MainMenu_Script::LeftGunFun() {
    // Wraps the other way: 1 goes to 0, and 0 or a negative scene value goes to 4.
    NextPrev_Counter_Gun = NextPrev_Counter_Gun <= 0 ? GunSlots - 1 : NextPrev_Counter_Gun - 1;
    SetActive(NOT_ENOUGH_CASH_Guns, false);
}

void MainMenu_Script::BuyGun_btn() {
    const int32_t k = NextPrev_Counter_Gun;
    // Slot 0 has a price of 0 and would pass the earnings test below, so it is turned away here.
    // The same check keeps the index inside GunPrices and gunKeys_.
    if (k < 1 || k >= GunSlots) return;
    const int32_t earnings = Earnings();
    const int32_t price = GunPrices[k];
    // Earnings equal to the price are enough: 2000 buys slot 1 and leaves 0, while 1999 brings up
    // the notice. Past this test the subtraction below cannot go negative.
    if (earnings < price) {
        // The notice stays until the next slot change.
        SetActive(NOT_ENOUGH_CASH_Guns, true);
        engine::log_info("Gun_No{}: {} earnings do not cover the price of {}", k, earnings, price);
        return;
    }
    prefs_.SetInt(StoredKeys::TotalEarning, earnings - price);
    prefs_.SetString(gunKeys_[k], StoredKeys::unlocked);
    // A bought gun is no trial: the level controller takes back a slot whose "TryWeapon" reads 0 when the
    // player pauses or goes home, and would take this one too.
    prefs_.SetInt(StoredKeys::TryWeapon(k - 1), 1);
    engine::log_info("Gun_No{} = unlocked: bought for {}, {} earnings left", k, price, earnings - price);
}

// Unlike a purchase, a trial takes no earnings and stores 0 under TryWeapon, the value that lets
// the slot be taken back. Those keys count from 0 at slot 1, so slot 4 uses number 3. The slot
// must be 1 to 4, which the TryGunReward methods see to with their fixed numbers.
void MainMenu_Script::TryGun(int32_t slot) {
    prefs_.SetString(gunKeys_[slot], StoredKeys::unlocked);
    prefs_.SetInt(StoredKeys::TryWeapon(slot - 1), 0);
    engine::log_info("Gun_No{} = unlocked: on trial", slot);
}

void MainMenu_Script::RewardedFun() {
    if (!AdsManagerWrapper::Instance) return;
    // One payment per video shown. The ads manager keeps its reward action after running it, so a second
    // report of the same video, or a late one after this menu is gone, must find nothing left to pay.
    auto paid = std::make_shared<bool>(false);
    // The callback may run long after this method returns, so it holds a Ref it can test and not a
    // bare this. The paid flag sits behind a shared pointer so that copies of the callback share
    // one flag; a bool captured by value would be separate in each copy.
    engine::Ref<MainMenu_Script> menu(this);
    AdsManagerWrapper::Instance->ShowRewardedVideo([menu, paid] {
        if (*paid || !menu) return;
        *paid = true;
        // The flag is already set at this point, so a report that arrives during the payment
        // cannot pay again.
        menu->GiveRewardFun();
    });
}

void MainMenu_Script::GiveRewardFun() {
    // The limit is tested before the addition, since signed overflow is undefined behaviour.
    // Earnings up to 2147483547 gain the full 100, and anything higher ends at 2147483647.
    const int32_t earnings = Earnings();
    // Earnings never wrap round to a debt, however long the player keeps watching.
    const int32_t paid = earnings > std::numeric_limits<int32_t>::max() - RewardedVideoPays
                             ? std::numeric_limits<int32_t>::max()
                             : earnings + RewardedVideoPays;
    prefs_.SetInt(StoredKeys::TotalEarning, paid);
    engine::log_info("TotalEarning = {}: rewarded video", paid);
}

void MainMenu_Script::GunSelectBtn() {
    const int32_t k = NextPrev_Counter_Gun;
    // An index outside the slots stores nothing and starts no loading. Otherwise the choice is
    // stored before the delay begins, so it is in place when the gameplay scene loads: slot 0 is
    // stored as 2 and slot 4 as 6.
    if (k < 0 || k >= GunSlots) return;
    // Ownership is not checked here: only owned slots show their select button.
    prefs_.SetInt(StoredKeys::Selected_GUN, k + 2);
    SetActive(GunSelection_Panel, false);
    SetActive(Loading_Play, true);
    invoke("Delay_Play", GameLoadingSeconds);
    engine::log_info("Index{}", k);
    engine::log_info("Selected_GUN = {}", k + 2);
}

// Called by the timer that GunSelectBtn starts, 5 seconds after the overlay appears.
void MainMenu_Script::Delay_Play() { LoadSceneFrom(*this, kGamePlayScene); }

// --- outside links -----------------------------------------------------------------------

void MainMenu_Script::rateUs() { OutsideLinks::open(world(), OutsideLinks::StorePage); }
// Like its neighbours, this uses a fixed target from OutsideLinks, so scene data has no say in
// where the button leads.
void MainMenu_Script::moreAppsLink() { OutsideLinks::open(world(), OutsideLinks::DeveloperPage); }
void MainMenu_Script::PP_fun() { OutsideLinks::open(world(), OutsideLinks::PrivacyPolicy); }
