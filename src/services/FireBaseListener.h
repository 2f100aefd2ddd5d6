// The screen analytics relay: one operation per screen event of the front end and
// the gameplay panels, each sending one analytics event of a fixed name. Scene
// data wires the operations to button clicks and to panels' lifecycle relays.
// The names are the game's analytics vocabulary and go out exactly as written,
// odd letter case and all: the dashboards key on them.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class FireBaseListener : public engine::Behaviour {
public:
    /// The relay instance; set before its first frame.
    static engine::Ref<FireBaseListener> FireBaseListener_ins;

    void on_start() override;

    void UserConsent_Panel_Opened();
    void UserConsentYes_BtnClick();
    void UserConsentNo_BtnClick();
    void RateUs_BtnClick();
    void PrivacyBtnClick();
    void MainMenu_Panel_Open();
    void MainMenu_Panel_Closed();
    void Exit_Panel_Opened();
    void Exit_Panel_Closed();
    void Exit_Panel_Yes_BtnClick();
    void Exit_Panel_No_BtnClick();
    void Mode_SelectionOpen();
    void Mode_SelectionClosed();
    void WeaponsSelectionOpen();
    void WeaponsSelectionClosed();
    void MoreGame_Panel_Open();
    void MoreGame_Panel_Closed();
    void RateUs_Panel_Open();
    void RateUs_Panel_Closed();
    void Loading_Screen_Panel_Opened();
    void Loading_Screen_Panel_Closed();
    void GamePlay_OpenWorld_Panel_Opened();
    void GamePlay_OpenWorld_Panel_Closed();
    void GamePlay_Scene_Opened();
    void Pause_Panel_Opened();
    void Pause_Panel_Closed();
    void Tutorial_Panel_Opened();
    void Tutorial_Panel_Closed();
    void LevelComplete_Panel_Opened();
    void LevelComplete_Panel_Closed();
    void LevelFailed_Panel_Opened();
    void LevelFailed_Panel_Closed();
    void Setting_Panel_Opened();
    void Setting_Panel_Closed();
    void PersonalityExperience_Panel_Opened();
    void PersonalityExperience_Panel_Closed();
    void Yes_PersonalityExperience_Btn_Click();
    void No_PersonalityExperience_Btn_Click();

    static void reflect(engine::Registry<FireBaseListener>& r);
};
