// The main menu: the earnings counter, the main panel, a loading pause, the mode
// selection, the gun shop over five slots (browse, buy with earnings, try, pick), the
// rewarded video that pays 100, exit with a confirmation, the three outside links and the
// top banner; picking a gun loads "GamePlay" after five seconds of loading overlay.
//
// Slot k is owned when "Gun_No"k holds "unlocked"; slot 0 from the first start. The gun
// chosen for play is stored as "Selected_GUN" = slot + 2, the index in the first-person
// weapon list. With OwnAllGuns (the default) the menu stores slots 1 to 4 as owned on every
// frame, so every gun is the player's; a menu that sells its guns turns it off.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

class MainMenu_Script : public engine::Behaviour {
public:
    static constexpr int32_t GunSlots = 5;
    /// Price of each slot in earnings; slot 0 is never sold.
    static constexpr std::array<int32_t, GunSlots> GunPrices = {0, 2000, 3000, 4000, 5000};
    static constexpr int32_t RewardedVideoPays = 100;
    static constexpr float PlayLoadingSeconds = 2.0f;
    static constexpr float GameLoadingSeconds = 5.0f;

    // Scene data.
    engine::Ref<engine::GameObject> MainManue_Panel;
    engine::Ref<engine::GameObject> Exit_Panel;
    engine::Ref<engine::GameObject> GunSelection_Panel;
    engine::Ref<engine::GameObject> ModeSelection;
    engine::Ref<engine::GameObject> Loading_Play;
    engine::Ref<engine::GameObject> NOT_ENOUGH_CASH_Guns;
    /// The gun slot on display, 0 to 4; not stored, so every visit starts at slot 0.
    int32_t NextPrev_Counter_Gun = 0;
    engine::Ref<engine::Text> Score_Text;
    std::vector<engine::Ref<engine::GameObject>> Player_Guns;
    std::vector<engine::Ref<engine::GameObject>> Lock_Images_Guns;
    std::vector<engine::Ref<engine::GameObject>> Buy_Buttons_Guns;
    std::vector<engine::Ref<engine::GameObject>> Guns_Selection_Btns;
    std::vector<engine::Ref<engine::GameObject>> Specs_Images;
    std::vector<engine::Ref<engine::GameObject>> TryThis_button;
    /// Every frame stores slots 1 to 4 as owned. Off, the guns are bought or tried.
    bool OwnAllGuns = true;

    // Moments.
    void on_create() override;
    void on_start() override;
    void on_update() override;

    // Panels.
    void Play_btn();
    void InvokePlay();
    void Mode_to_Gun();
    void BackGunPanel();
    void BackModePanel();
    void Exit_btn();
    void OnExitYes();
    void OnExitNo();

    // The gun shop.
    void RightGunFun();
    void LeftGunFun();
    void BuyGun_btn();
    void TryGunReward_1() { TryGun(1); }
    void TryGunReward_2() { TryGun(2); }
    void TryGunReward_3() { TryGun(3); }
    void TryGunReward_4() { TryGun(4); }
    void RewardedFun();
    void GiveRewardFun();
    void GunSelectBtn();
    void Delay_Play();

    // Outside links.
    void rateUs();
    void moreAppsLink();
    void PP_fun();

    static void reflect(engine::Registry<MainMenu_Script>& r);

private:
    void TryGun(int32_t slot);
    void ShowSlot(int32_t k);
    bool Owns(int32_t slot) const;
    int32_t Earnings() const;

    PlayerPrefs prefs_;
    /// "Gun_No0" to "Gun_No4", made once: the frame step reads them every frame.
    std::array<std::string, GunSlots> gunKeys_;
    int32_t earningsShown_ = 0;
    bool earningsWritten_ = false;
};
