// The services as the first scene and a menu panel hold them: every field and event
// list spelled in scene data reaches the component it names.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "services/Ads_Handler.h"
#include "services/FireBaseListener.h"
#include "services/OnEvent.h"
#include "services/OnEventAd.h"
#include "services/ServicesTypes.h"

using namespace services_test;
using engine::sdk::AdFormat;

namespace {

// The ads manager refers to ads_log by id although that object comes later in the list, so
// references have to be resolved across the whole scene. The menu starts inactive, which holds
// back its enable events and its ads until a test activates it.
constexpr const char* first_scene = R"({"objects": [
  {"id": "analytics", "name": "FbAnalytics", "components": [{"type": "FbAnalytics"}]},
  {"id": "remote_values", "name": "RemoteValues", "components": [
    {"type": "RemoteValues", "fields": {"AdIds": "ids-from-scene"}}]},
  {"id": "ads_manager", "name": "AdsManagerWrapper", "components": [
    {"type": "AdsManagerWrapper", "fields": {
      "SdkKey": "key-from-scene", "InterID": "inter-unit", "RewardedID": "rewarded-unit",
      "BannerID": "banner-unit", "RectBannerID": "rect-unit", "AppOpenID": "app-open-unit",
      "TestDevices": ["device-a", "device-b"], "_log": {"ref": "ads_log"}}}]},
  {"id": "ads_log", "components": [{"type": "Text"}]},
  {"id": "relay", "components": [{"type": "FireBaseListener"}]},
  {"id": "menu", "active": false, "components": [
    {"type": "OnEvent", "fields": {
      "onEnable": [{"target": "relay", "component": "FireBaseListener", "operation": "MainMenu_Panel_Open"}],
      "onDisable": [{"target": "relay", "component": "FireBaseListener", "operation": "MainMenu_Panel_Closed"}]}},
    {"type": "OnEventAd", "fields": {"type": 1}},
    {"type": "Ads_Handler", "fields": {"adType": 0}}]}
]})";

// Scene data names components by their type string, so these types must be registered before a
// scene that uses them is loaded. Asking for a component type is done here for that effect; the
// returned description is ignored.
void register_types() {
    engine::register_ui_types();
    engine::component_type<FbAnalytics>();
    engine::component_type<RemoteValues>();
    engine::component_type<AdsManagerWrapper>();
    engine::component_type<FireBaseListener>();
    engine::component_type<OnEvent>();
    engine::component_type<OnEventAd>();
    engine::component_type<Ads_Handler>();
}

TEST(ServicesTypes, EveryServiceClassIsKnownToSceneDataByName) {
    // Uses the game's own registration call rather than the helper above, and checks names the
    // scene does not use as well, such as TopBanner.
    register_services_types();
    const engine::TypeRegistry& types = engine::TypeRegistry::global();
    for (const char* name : {"FbAnalytics", "AdsManagerWrapper", "RemoteValues", "ModePositionTest", "FireBaseListener",
                             "Ads_Handler", "OnEventAd", "OnEvent", "EnableDisableAdds_Script",
                             "EnableDisableAdds_Script_Rect", "TopBanner", "SampleScript"})
        EXPECT_NE(types.find(name), nullptr) << name;
}

}  // namespace

TEST(ServicesSceneData, TheFirstSceneStartsTheServicesAndAMenuPanelDrivesAdsAndAnalytics) {
    register_types();

    ServicesWorld s;
    auto scene = s.w.load(first_scene);
    // The test stops here on a bad load, because the code below dereferences objects that the
    // scene must have created.
    ASSERT_TRUE(scene) << scene.error;
    // Loading alone sets these three instances; no frame has been stepped yet.
    ASSERT_TRUE(FbAnalytics::ins && RemoteValues::Instance && AdsManagerWrapper::Instance);
    s.settle();
    EXPECT_TRUE(FbAnalytics::ins->analyticsReady);
    EXPECT_TRUE(RemoteValues::Instance->is_initialized) << "started by the logger's dependency answer";
    EXPECT_EQ(RemoteValues::Instance->ReturnAdIds(), "ids-from-scene");

    AdsManagerWrapper& ads = *AdsManagerWrapper::Instance;
    // The test starts the ads itself. The unit ids and SDK key must already have come from the
    // scene's fields, since they are handed over from here.
    ads.initialize(true);
    s.settle();
    EXPECT_EQ(s.ads().sdk_key(), "key-from-scene");
    EXPECT_EQ(s.ads().test_device_advertising_ids(), (std::vector<std::string>{"device-a", "device-b"}));
    // The text can only change if the _log reference reached this component, so it proves the link
    // as well as the successful start.
    EXPECT_EQ(scene.object("ads_log")->get<engine::Text>()->text, "InitSuccess");

    engine::GameObject& menu = *scene.object("menu");
    // Activation runs the onEnable list, which sends the relay's opened event, and lets the two ad
    // components on the menu act: an interstitial and a rectangle banner are expected.
    menu.set_active(true);
    // The ads must have finished loading before the screen is inspected, or neither would be there
    // yet.
    s.ads().wait_idle();
    auto screen = s.ads().screen();
    EXPECT_TRUE(screen.fullscreen && screen.fullscreen->format == AdFormat::interstitial);
    ASSERT_TRUE(screen.find(AdFormat::mrec, rect_id));
    EXPECT_TRUE(screen.find(AdFormat::mrec, rect_id)->on_screen());
    // Deactivation runs the onDisable list, which sends the closed event, and hides the rectangle
    // banner. The interstitial is dismissed separately before the banner is checked again.
    menu.set_active(false);
    s.ads().dismiss_fullscreen();
    s.settle();
    EXPECT_FALSE(s.ads().screen().find(AdFormat::mrec, rect_id)->visible);

    std::vector<std::string> screens;
    // Ads shown during the test record impressions in the same event list. They are skipped so
    // that what remains is the menu's own events, in order.
    for (const std::string& name : s.event_names())
        if (name != "ad_impression") screens.push_back(name);
    EXPECT_EQ(screens, (std::vector<std::string>{"MainMenu_Screen_Opened", "MainMenu_Screen_Closed"}));
    EXPECT_TRUE(s.w.log().lines(engine::LogLevel::error).empty());
}

// Loading the first scene again brings a second set of service objects: the second ads manager
// takes its own object away, and that must not take the analytics logger with it.
TEST(ServicesSceneData, ReloadingTheFirstSceneKeepsAnalyticsAndTheFirstAdsManager) {
    register_types();
    ServicesWorld s;
    // Registered under a name so that the same scene can be loaded twice.
    s.w.scenes().add_scene("First", first_scene);
    ASSERT_TRUE(s.w.scenes().load_scene_now("First")) << s.w.scenes().last_error();
    s.settle();
    // Kept as a plain pointer to compare after the reload: the instance must still be this very
    // object, not the manager brought by the second load.
    AdsManagerWrapper* first_ads = AdsManagerWrapper::Instance.get();
    first_ads->initialize(true);
    s.settle();
    ASSERT_TRUE(first_ads->InitSucceded);

    ASSERT_TRUE(s.w.scenes().load_scene_now("First")) << s.w.scenes().last_error();
    // Gives the second set of objects time to start and the duplicate ads manager time to remove
    // itself before the survivors are checked.
    s.settle();
    EXPECT_EQ(AdsManagerWrapper::Instance.get(), first_ads);
    EXPECT_TRUE(first_ads->InitSucceded);
    ASSERT_TRUE(FbAnalytics::ins);
    EXPECT_TRUE(FbAnalytics::ins->analyticsReady);
    // Clears events from both loads, so the list below can hold nothing but the one sent next. As
    // a plain event it also shows that the surviving logger is ready.
    s.events->clear();
    FbAnalytics::ins->LogEvent("GamePlay_Start");
    EXPECT_EQ(s.event_names(), (std::vector<std::string>{"GamePlay_Start"}));
}
