/*
 * Calls the relay's operations by name and compares the analytics events that come out with a
 * table of operation and event pairs. The table drives both sides: call_every_operation() walks
 * its first column, and the tests build the expected list from its second. An event gets through
 * when a logger exists and its dependency check has succeeded; otherwise the relay does nothing
 * and reports nothing.
 */
#include "services/FireBaseListener.h"

#include <gtest/gtest.h>

#include <utility>

#include "ServicesWorld.h"

using namespace services_test;

namespace {

// Operation -> event, as the analytics dashboards know them.
const std::vector<std::pair<std::string, std::string>> relay_events = {
    {"UserConsent_Panel_Opened", "UserConsent_Panel_Opened"},
    {"UserConsentYes_BtnClick", "UserConsent_Panel_Yes_BtnClick"},
    {"UserConsentNo_BtnClick", "UserConsent_Panel_No_BtnClick"},
    {"RateUs_BtnClick", "MainMenu_RateUs_BtnClick"},
    {"PrivacyBtnClick", "MainMenu_PrivacyPolicy_BtnClick"},
    {"MainMenu_Panel_Open", "MainMenu_Screen_Opened"},
    {"MainMenu_Panel_Closed", "MainMenu_Screen_Closed"},
    {"Exit_Panel_Opened", "Exit_Panel_Opened"},
    {"Exit_Panel_Closed", "Exit_Panel_Closed"},
    {"Exit_Panel_Yes_BtnClick", "Exit_Panel_Yes_BtnClick"},
    {"Exit_Panel_No_BtnClick", "Exit_Panel_No_BtnClick"},
    {"Mode_SelectionOpen", "Mode_SelectionOpen"},
    {"Mode_SelectionClosed", "Mode_SelectionClosed"},
    {"WeaponsSelectionOpen", "WeaponsSelectionOpen"},
    {"WeaponsSelectionClosed", "WeaponsSelectionClosed"},
    {"MoreGame_Panel_Open", "MoreGame_Panel_Open"},
    {"MoreGame_Panel_Closed", "MoreGame_Panel_Closed"},
    {"RateUs_Panel_Open", "RateUs_Panel_Open"},
    {"RateUs_Panel_Closed", "RateUs_Panel_Closed"},
    {"Loading_Screen_Panel_Opened", "Loading_Screen_Panel_Opened"},
    {"Loading_Screen_Panel_Closed", "Loading_Screen_Panel_Closed"},
    {"GamePlay_OpenWorld_Panel_Opened", "GamePlay_OpenWorld_Panel_Opened"},
    {"GamePlay_OpenWorld_Panel_Closed", "GamePlay_OpenWorld_Panel_Closed"},
    {"GamePlay_Scene_Opened", "OpenWorld_Started"},
    {"Pause_Panel_Opened", "Level_Paused_Open"},
    {"Pause_Panel_Closed", "Level_Paused_Closed"},
    {"Tutorial_Panel_Opened", "Tutorial_Panel_Opened"},
    {"Tutorial_Panel_Closed", "Tutorial_Panel_Closed"},
    {"LevelComplete_Panel_Opened", "levelComplete_Panel_Open"},
    {"LevelComplete_Panel_Closed", "levelComplete_Panel_Closed"},
    {"LevelFailed_Panel_Opened", "level_Failed_Panel_Closed"},
    {"LevelFailed_Panel_Closed", "levelFailed_Panel_Closed"},
    {"Setting_Panel_Opened", "Setting_Panel_Opened"},
    {"Setting_Panel_Closed", "Setting_Panel_Closed"},
    {"PersonalityExperience_Panel_Opened", "PersonalityExperience_Panel_Opened"},
    {"PersonalityExperience_Panel_Closed", "PersonalityExperience_Panel_Closed"},
    {"Yes_PersonalityExperience_Btn_Click", "Yes_PersonalityExperience_Panel_Closed"},
    {"No_PersonalityExperience_Btn_Click", "No_PersonalityExperience_Panel_Closed"},
};

// Calls every relay operation by name, as a button's event list would.
void call_every_operation(FireBaseListener& relay) {
    const engine::ComponentType& type = engine::component_type<FireBaseListener>();
    for (const auto& [op, event] : relay_events) {
        const engine::OpDesc* desc = type.op(op);
        // The lookup yields null for an unknown name. The assertion returns from this helper
        // alone, so the calling test goes on and fails again at its event list, which is then too
        // short.
        ASSERT_NE(desc, nullptr) << op;
        desc->call(relay, nullptr);
    }
}

}  // namespace

TEST(FireBaseListener, EachOperationSendsItsEventNameAsWritten) {
    ServicesWorld s;
    // The logger has to be ready before the relay is used, because plain events sent earlier are
    // dropped rather than kept.
    s.ready_analytics_logger();
    FireBaseListener& relay = s.w.create_with<FireBaseListener>("Relay");
    s.w.step();
    EXPECT_EQ(FireBaseListener::FireBaseListener_ins.get(), &relay);
    call_every_operation(relay);
    // Built in table order, so the comparison also catches swapped, repeated or lost events. For
    // example, RateUs_BtnClick must arrive as MainMenu_RateUs_BtnClick, at the place its row has
    // in the table.
    std::vector<std::string> expected;
    for (const auto& [op, event] : relay_events) expected.push_back(event);
    EXPECT_EQ(s.event_names(), expected);
    // A run's printed lines show each screen event as the service took it.
    for (const std::string& event : expected) EXPECT_TRUE(s.w.log().contains("event " + event)) << event;
    // The helper proves that the operations in the table exist; equal sizes prove the reverse, so
    // an operation added to the listener without a row here fails the test.
    EXPECT_EQ(engine::component_type<FireBaseListener>().ops().size(), relay_events.size());
}

TEST(FireBaseListener, SilentWithoutALoggerOrBeforeAnalyticsIsReady) {
    ServicesWorld s;
    FireBaseListener& relay = s.w.create_with<FireBaseListener>("Relay");
    call_every_operation(relay);  // no logger at all
    // Created after the first pass, so that pass really runs without a logger. It is not settled
    // yet, so the second pass meets one that is not ready.
    s.analytics_logger();
    call_every_operation(relay);  // a logger whose check has not answered
    // Lets the check succeed after both passes: an event that had been queued instead of dropped
    // would now appear in the list.
    s.settle();
    EXPECT_TRUE(s.event_names().empty());
    EXPECT_FALSE(s.w.log().contains("event "));
    EXPECT_TRUE(s.w.log().lines(engine::LogLevel::error).empty());
}
