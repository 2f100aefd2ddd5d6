/*
 * Gives the game's screens and buttons one method per analytics event, so callers need not know
 * the event strings. Each method passes a fixed name to send, which forwards it to FbAnalytics if
 * an instance exists. The methods keep no state and do not check order: a "closed" event can go
 * out without its "opened" one. Several event names differ from their method names, so look up the
 * string here before searching for an event.
 */
#include "services/FireBaseListener.h"

#include "platform/core/Statics.h"
#include "services/FbAnalytics.h"

engine::Ref<FireBaseListener> FireBaseListener::FireBaseListener_ins;

namespace {

// Empties the static reference on a reset, so no listener from before it is found afterwards.
const bool statics_registered = engine::register_statics_reset(
    "FireBaseListener", [] { FireBaseListener::FireBaseListener_ins = engine::Ref<FireBaseListener>(); });

// The logger drops the event itself while analytics is not ready.
void send(const char* event) {
    // The bool result is ignored, so callers cannot tell a dropped event from one the SDK took.
    if (FbAnalytics::ins) FbAnalytics::ins->LogEvent(event);
}

}  // namespace

// Set at start, not at creation: code that runs earlier does not find this listener yet. A
// listener that starts later replaces it.
void FireBaseListener::on_start() { FireBaseListener_ins = this; }

void FireBaseListener::UserConsent_Panel_Opened() { send("UserConsent_Panel_Opened"); }
// The events of both consent buttons contain "_Panel_", which the method names lack.
void FireBaseListener::UserConsentYes_BtnClick() { send("UserConsent_Panel_Yes_BtnClick"); }
void FireBaseListener::UserConsentNo_BtnClick() { send("UserConsent_Panel_No_BtnClick"); }
// This button and the privacy button report with a "MainMenu_" prefix; the rating panel's own
// events further down have none.
void FireBaseListener::RateUs_BtnClick() { send("MainMenu_RateUs_BtnClick"); }
void FireBaseListener::PrivacyBtnClick() { send("MainMenu_PrivacyPolicy_BtnClick"); }
// The main menu is a "Panel" in the method names but a "Screen" in its events.
void FireBaseListener::MainMenu_Panel_Open() { send("MainMenu_Screen_Opened"); }
void FireBaseListener::MainMenu_Panel_Closed() { send("MainMenu_Screen_Closed"); }
// The four exit methods send their own names. A click and the closing of the panel are separate
// events; neither method sends the other's.
void FireBaseListener::Exit_Panel_Opened() { send("Exit_Panel_Opened"); }
void FireBaseListener::Exit_Panel_Closed() { send("Exit_Panel_Closed"); }
void FireBaseListener::Exit_Panel_Yes_BtnClick() { send("Exit_Panel_Yes_BtnClick"); }
void FireBaseListener::Exit_Panel_No_BtnClick() { send("Exit_Panel_No_BtnClick"); }
// From here through GamePlay_OpenWorld_Panel_Closed the event equals the method name. The string
// is separate, though, so renaming a method leaves the reported event unchanged.
void FireBaseListener::Mode_SelectionOpen() { send("Mode_SelectionOpen"); }
void FireBaseListener::Mode_SelectionClosed() { send("Mode_SelectionClosed"); }
void FireBaseListener::WeaponsSelectionOpen() { send("WeaponsSelectionOpen"); }
void FireBaseListener::WeaponsSelectionClosed() { send("WeaponsSelectionClosed"); }
void FireBaseListener::MoreGame_Panel_Open() { send("MoreGame_Panel_Open"); }
void FireBaseListener::MoreGame_Panel_Closed() { send("MoreGame_Panel_Closed"); }
void FireBaseListener::RateUs_Panel_Open() { send("RateUs_Panel_Open"); }
void FireBaseListener::RateUs_Panel_Closed() { send("RateUs_Panel_Closed"); }
void FireBaseListener::Loading_Screen_Panel_Opened() { send("Loading_Screen_Panel_Opened"); }
void FireBaseListener::Loading_Screen_Panel_Closed() { send("Loading_Screen_Panel_Closed"); }
void FireBaseListener::GamePlay_OpenWorld_Panel_Opened() { send("GamePlay_OpenWorld_Panel_Opened"); }
void FireBaseListener::GamePlay_OpenWorld_Panel_Closed() { send("GamePlay_OpenWorld_Panel_Closed"); }
// Reported as "OpenWorld_Started", separate from the open-world panel's events above.
void FireBaseListener::GamePlay_Scene_Opened() { send("OpenWorld_Started"); }
// The pause events are built on "Level_Paused", and the opening one ends in "Open", not "Opened".
void FireBaseListener::Pause_Panel_Opened() { send("Level_Paused_Open"); }
void FireBaseListener::Pause_Panel_Closed() { send("Level_Paused_Closed"); }
void FireBaseListener::Tutorial_Panel_Opened() { send("Tutorial_Panel_Opened"); }
void FireBaseListener::Tutorial_Panel_Closed() { send("Tutorial_Panel_Closed"); }
// Both level-complete events start with a small "l", and the opening one ends in "Open"; the
// spelling is part of the reported name.
void FireBaseListener::LevelComplete_Panel_Opened() { send("levelComplete_Panel_Open"); }
void FireBaseListener::LevelComplete_Panel_Closed() { send("levelComplete_Panel_Closed"); }
// Opening the failed panel has always been reported under the "closed" name; the dashboards count it so.
void FireBaseListener::LevelFailed_Panel_Opened() { send("level_Failed_Panel_Closed"); }
// Differs from the event sent on opening by one underscore: "levelFailed_Panel_Closed" is the
// closing, "level_Failed_Panel_Closed" the opening.
void FireBaseListener::LevelFailed_Panel_Closed() { send("levelFailed_Panel_Closed"); }
void FireBaseListener::Setting_Panel_Opened() { send("Setting_Panel_Opened"); }
void FireBaseListener::Setting_Panel_Closed() { send("Setting_Panel_Closed"); }
void FireBaseListener::PersonalityExperience_Panel_Opened() { send("PersonalityExperience_Panel_Opened"); }
void FireBaseListener::PersonalityExperience_Panel_Closed() { send("PersonalityExperience_Panel_Closed"); }
// Both answer buttons report names ending in "_Panel_Closed". Only the "Yes_" or "No_" prefix sets
// them apart from the panel's own closing event.
void FireBaseListener::Yes_PersonalityExperience_Btn_Click() { send("Yes_PersonalityExperience_Panel_Closed"); }
void FireBaseListener::No_PersonalityExperience_Btn_Click() { send("No_PersonalityExperience_Panel_Closed"); }

void FireBaseListener::reflect(engine::Registry<FireBaseListener>& r) {
    // Operations are registered under the method names, not the event names: "Pause_Panel_Opened"
    // here leads to the event "Level_Paused_Open". A new event method needs its own entry in this
    // chain to be reachable by name.
    r.op("UserConsent_Panel_Opened", &FireBaseListener::UserConsent_Panel_Opened)
        .op("UserConsentYes_BtnClick", &FireBaseListener::UserConsentYes_BtnClick)
        .op("UserConsentNo_BtnClick", &FireBaseListener::UserConsentNo_BtnClick)
        .op("RateUs_BtnClick", &FireBaseListener::RateUs_BtnClick)
        .op("PrivacyBtnClick", &FireBaseListener::PrivacyBtnClick)
        .op("MainMenu_Panel_Open", &FireBaseListener::MainMenu_Panel_Open)
        .op("MainMenu_Panel_Closed", &FireBaseListener::MainMenu_Panel_Closed)
        .op("Exit_Panel_Opened", &FireBaseListener::Exit_Panel_Opened)
        .op("Exit_Panel_Closed", &FireBaseListener::Exit_Panel_Closed)
        .op("Exit_Panel_Yes_BtnClick", &FireBaseListener::Exit_Panel_Yes_BtnClick)
        .op("Exit_Panel_No_BtnClick", &FireBaseListener::Exit_Panel_No_BtnClick)
        .op("Mode_SelectionOpen", &FireBaseListener::Mode_SelectionOpen)
        .op("Mode_SelectionClosed", &FireBaseListener::Mode_SelectionClosed)
        .op("WeaponsSelectionOpen", &FireBaseListener::WeaponsSelectionOpen)
        .op("WeaponsSelectionClosed", &FireBaseListener::WeaponsSelectionClosed)
        .op("MoreGame_Panel_Open", &FireBaseListener::MoreGame_Panel_Open)
        .op("MoreGame_Panel_Closed", &FireBaseListener::MoreGame_Panel_Closed)
        .op("RateUs_Panel_Open", &FireBaseListener::RateUs_Panel_Open)
        .op("RateUs_Panel_Closed", &FireBaseListener::RateUs_Panel_Closed)
        .op("Loading_Screen_Panel_Opened", &FireBaseListener::Loading_Screen_Panel_Opened)
        .op("Loading_Screen_Panel_Closed", &FireBaseListener::Loading_Screen_Panel_Closed)
        .op("GamePlay_OpenWorld_Panel_Opened", &FireBaseListener::GamePlay_OpenWorld_Panel_Opened)
        .op("GamePlay_OpenWorld_Panel_Closed", &FireBaseListener::GamePlay_OpenWorld_Panel_Closed)
        .op("GamePlay_Scene_Opened", &FireBaseListener::GamePlay_Scene_Opened)
        .op("Pause_Panel_Opened", &FireBaseListener::Pause_Panel_Opened)
        .op("Pause_Panel_Closed", &FireBaseListener::Pause_Panel_Closed)
        .op("Tutorial_Panel_Opened", &FireBaseListener::Tutorial_Panel_Opened)
        .op("Tutorial_Panel_Closed", &FireBaseListener::Tutorial_Panel_Closed)
        .op("LevelComplete_Panel_Opened", &FireBaseListener::LevelComplete_Panel_Opened)
        .op("LevelComplete_Panel_Closed", &FireBaseListener::LevelComplete_Panel_Closed)
        .op("LevelFailed_Panel_Opened", &FireBaseListener::LevelFailed_Panel_Opened)
        .op("LevelFailed_Panel_Closed", &FireBaseListener::LevelFailed_Panel_Closed)
        .op("Setting_Panel_Opened", &FireBaseListener::Setting_Panel_Opened)
        .op("Setting_Panel_Closed", &FireBaseListener::Setting_Panel_Closed)
        .op("PersonalityExperience_Panel_Opened", &FireBaseListener::PersonalityExperience_Panel_Opened)
        .op("PersonalityExperience_Panel_Closed", &FireBaseListener::PersonalityExperience_Panel_Closed)
        .op("Yes_PersonalityExperience_Btn_Click", &FireBaseListener::Yes_PersonalityExperience_Btn_Click)
        .op("No_PersonalityExperience_Btn_Click", &FireBaseListener::No_PersonalityExperience_Btn_Click);
}
