// The placement components on panels, the lifecycle relay, the ad test panel and
// the top banner's holder.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "services/Ads_Handler.h"
#include "services/EnableDisableAdds_Script.h"
#include "services/EnableDisableAdds_Script_Rect.h"
#include "services/OnEvent.h"
#include "services/OnEventAd.h"
#include "services/SampleScript.h"
#include "services/TopBanner.h"

using namespace services_test;
using engine::sdk::AdFormat;
using engine::sdk::AdPosition;

namespace {

// What the player sees of the ads: the rectangle's state and the full-screen ad.
struct AdsSeen {
    // True only for a rectangle that is both on screen and at the bottom right; one shown
    // elsewhere counts as not seen.
    bool rect_on_screen = false;
    bool interstitial = false;
    // Comparing both fields at once makes a case fail when an unexpected ad shows beside the
    // expected one.
    bool operator==(const AdsSeen&) const = default;
};

// Waits for the SDK to go idle first, since an ad asked for a moment ago may still be loading. It
// runs no frame, so reports queued for the main thread stay queued. Both finds can come back
// empty, hence the checks before each dereference.
AdsSeen seen(ServicesWorld& s) {
    s.ads().wait_idle();
    auto screen = s.ads().screen();
    const auto* rect = screen.find(AdFormat::mrec, rect_id);
    AdsSeen out;
    out.rect_on_screen = rect && rect->on_screen() && rect->position == AdPosition::bottom_right;
    out.interstitial = screen.fullscreen && screen.fullscreen->format == AdFormat::interstitial;
    return out;
}

constexpr AdsSeen nothing{false, false};
constexpr AdsSeen rect{true, false};
constexpr AdsSeen interstitial{false, true};

// `attach` is a plain function pointer, so the lambdas in the table cannot capture anything.
// `when_closed` is the state after the panel closes but before anyone dismisses a full-screen ad.
struct PlacementCase {
    const char* name;
    void (*attach)(engine::GameObject&);
    AdsSeen when_open;
    AdsSeen when_closed;
};

// Interstitial rows expect the same state open and closed, because closing the panel does not take
// a full-screen ad down; a rectangle goes with its panel. An adType of 2 shows neither.
const PlacementCase placement_cases[] = {
    {"EnableDisableAdds_Script", [](engine::GameObject& o) { o.add<EnableDisableAdds_Script>(); }, interstitial,
     interstitial},
    {"EnableDisableAdds_Script_Rect", [](engine::GameObject& o) { o.add<EnableDisableAdds_Script_Rect>(); }, rect,
     nothing},
    {"Ads_Handler 0", [](engine::GameObject& o) { o.add<Ads_Handler>().adType = 0; }, rect, nothing},
    {"Ads_Handler 1", [](engine::GameObject& o) { o.add<Ads_Handler>().adType = 1; }, interstitial, interstitial},
    {"Ads_Handler 2", [](engine::GameObject& o) { o.add<Ads_Handler>().adType = 2; }, nothing, nothing},
    {"OnEventAd Int", [](engine::GameObject& o) { o.add<OnEventAd>().type = OnEventAd::AdType::Int; }, interstitial,
     interstitial},
    {"OnEventAd RectBanner", [](engine::GameObject& o) { o.add<OnEventAd>().type = OnEventAd::AdType::RectBanner; },
     rect, nothing},
};

}  // namespace

TEST(AdPlacement, EachPlacementShowsAndHidesItsAdWithItsPanelTwice) {
    for (const PlacementCase& c : placement_cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each row keeps one placement's ads from showing up in the next row's
        // checks.
        ServicesWorld s;
        s.started_ads_manager();
        engine::GameObject& panel = s.w.create("Panel");
        // Has to be inactive before `attach`: adding a component to an active object enables it at
        // once, before the lambda has assigned adType or type.
        panel.set_active(false);
        c.attach(panel);
        EXPECT_EQ(seen(s), nothing);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            panel.set_active(true);
            EXPECT_EQ(seen(s), c.when_open);
            panel.set_active(false);
            EXPECT_EQ(seen(s), c.when_closed);
            // The interstitial outlives its panel, so it is dismissed here; left up, it would
            // satisfy the second round's check without a new ad being shown.
            s.ads().dismiss_fullscreen();
            s.ads().wait_idle();  // the next interstitial loads
        }
    }
}

TEST(AdPlacement, ARectangleShownByOnePanelIsHiddenByAnotherPanelClosing) {
    ServicesWorld s;
    s.started_ads_manager();
    engine::GameObject& first = s.w.create("First");
    first.add<EnableDisableAdds_Script_Rect>();
    engine::GameObject& second = s.w.create("Second");
    // Kept inactive until the first panel's rectangle has been confirmed, so that the later change
    // can only come from this panel opening and closing.
    second.set_active(false);
    second.add<Ads_Handler>().adType = 0;
    EXPECT_EQ(seen(s), rect);
    second.set_active(true);
    second.set_active(false);
    // One rectangle unit: the first panel is still open, but its rectangle has gone.
    EXPECT_EQ(seen(s), nothing);
}

TEST(AdPlacement, APlacementBeforeTheSdkIsInitialisedShowsAndRequestsNothing) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.ads_manager();
    m.initialize(true);
    // Finishes the SDK's own work without stepping the world, which leaves its report undelivered
    // and the manager's InitSucceded still false.
    s.ads().wait_idle();  // the SDK is up; the manager has not heard yet
    s.w.create("Panel").add<EnableDisableAdds_Script>();
    s.w.create("RectPanel").add<OnEventAd>();
    EXPECT_EQ(seen(s), nothing);
    // seen() has just waited for the SDK, so a load requested by mistake would have finished and
    // made this true.
    EXPECT_FALSE(s.ads().is_interstitial_ready(inter_id));
    EXPECT_TRUE(s.ads().screen().banners.empty());
}

// The panel is active while the rows are attached, so each component is enabled on being added,
// then disabled and enabled again, each time with no manager to call.
TEST(AdPlacement, WithoutAnAdsManagerEveryPlacementIsSilent) {
    ServicesWorld s;
    engine::GameObject& panel = s.w.create("Panel");
    for (const PlacementCase& c : placement_cases) c.attach(panel);
    panel.add<SampleScript>().ShowAppOpen();
    panel.set_active(false);
    panel.set_active(true);
    s.w.step();
    EXPECT_TRUE(s.ads().screen().banners.empty());
    EXPECT_TRUE(s.w.log().lines(engine::LogLevel::error).empty());
}

// ---- the ad test panel ----------------------------------------------------------------------

TEST(SampleScript, EveryButtonReachesItsAdsManagerOperation) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.ads_manager();
    SampleScript& panel = s.w.create_with<SampleScript>("AdTestPanel");
    panel.initialize(true);
    EXPECT_TRUE(s.w.log().contains("InitCalled"));
    // initialize() only starts the SDK; its report must reach the manager before the buttons below
    // can do anything.
    s.settle();
    ASSERT_TRUE(m.InitSucceded);

    panel.ShowSmartBanner();
    panel.ShowRectBanner();
    s.ads().wait_idle();
    auto screen = s.ads().screen();
    ASSERT_TRUE(screen.find(AdFormat::banner, banner_id) && screen.find(AdFormat::mrec, rect_id));
    EXPECT_EQ(screen.find(AdFormat::banner, banner_id)->position, AdPosition::top_center);
    EXPECT_TRUE(screen.find(AdFormat::banner, banner_id)->on_screen());
    EXPECT_TRUE(screen.find(AdFormat::mrec, rect_id)->on_screen());
    panel.HideBanner();
    panel.HideRectBanner();
    // screen() returns a snapshot, so it is fetched again after hiding. The hidden units are still
    // found in it, only with `visible` false.
    screen = s.ads().screen();
    EXPECT_FALSE(screen.find(AdFormat::banner, banner_id)->visible);
    EXPECT_FALSE(screen.find(AdFormat::mrec, rect_id)->visible);

    struct Fullscreen {
        void (SampleScript::*button)();
        AdFormat format;
    };
    // Each ad is dismissed and settled before the next button, so the format found on screen
    // belongs to the button just pressed. Settling also lets the rewarded video's report through
    // before RewardHandle is checked.
    for (Fullscreen f : {Fullscreen{&SampleScript::ShowInterstitial, AdFormat::interstitial},
                         Fullscreen{&SampleScript::ShowRewardedVideo, AdFormat::rewarded},
                         Fullscreen{&SampleScript::ShowAppOpen, AdFormat::app_open}}) {
        (panel.*f.button)();
        screen = s.ads().screen();
        ASSERT_TRUE(screen.fullscreen);
        EXPECT_EQ(screen.fullscreen->format, f.format);
        s.ads().dismiss_fullscreen();
        s.settle();
    }
    EXPECT_FALSE(m.RewardHandle) << "a test video rewards nobody";

    // The last ad was dismissed in the loop, so a full-screen ad here could only come from this
    // button.
    panel.ShowRewardedInter();
    EXPECT_FALSE(s.ads().screen().fullscreen);
}

// ---- the lifecycle relay --------------------------------------------------------------------

namespace {

// Counts the relay's calls by operation name.
class Counter : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    void Opened() { calls.push_back("Opened"); }
    void Started() { calls.push_back("Started"); }
    void Closed() { calls.push_back("Closed"); }
    void Gone() { calls.push_back("Gone"); }
    static void reflect(engine::Registry<Counter>& r) {
        // The relay's lists hold operation names as text, so these strings must match the ones
        // given to add() in the test below.
        r.op("Opened", &Counter::Opened)
            .op("Started", &Counter::Started)
            .op("Closed", &Counter::Closed)
            .op("Gone", &Counter::Gone);
    }
};

}  // namespace

TEST(OnEvent, RunsEachListAtItsMomentOfTheObject) {
    engine::testing::TestWorld w;
    // The counter sits on an object of its own, so it is still there to record the panel's
    // destruction.
    Counter& counter = w.create_with<Counter>("Counter");
    const std::string counter_type = engine::component_type<Counter>().name;
    engine::GameObject& panel = w.create("Panel");
    // Inactive while the lists are filled; on an active object the first enable would have passed
    // with onEnable still empty.
    panel.set_active(false);
    OnEvent& relay = panel.add<OnEvent>();
    relay.onStart.add(&counter.game_object(), counter_type, "Started");
    relay.onEnable.add(&counter.game_object(), counter_type, "Opened");
    relay.onDisable.add(&counter.game_object(), counter_type, "Closed");
    relay.onDestroy.add(&counter.game_object(), counter_type, "Gone");

    // Activation gives Opened and the first frame Started. Switching off and on gives Closed and
    // Opened but no second Started, and destroying the active panel gives Closed before Gone.
    panel.set_active(true);
    w.step();
    panel.set_active(false);
    panel.set_active(true);
    w->destroy(panel);
    w.step();
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Opened", "Started", "Closed", "Opened", "Closed", "Gone"}));
    EXPECT_TRUE(w.log().lines(engine::LogLevel::error).empty());
}

TEST(OnEvent, EmptyListsRunNothing) {
    engine::testing::TestWorld w;
    engine::GameObject& panel = w.create("Panel");
    panel.add<OnEvent>();
    w.step();
    panel.set_active(false);
    w->destroy(panel);
    w.step();
    // Checks the whole log and not just its errors, so a mere warning about an empty list would
    // fail too.
    EXPECT_TRUE(w.log().lines().empty());
}

TEST(OnEvent, ButtonDeactiveReleasesAButtonHeldOnItsObjectWithoutAClick) {
    engine::testing::TestWorld w;
    auto& events = w->add_system<engine::EventSystem>(w.world());
    // Leaves the pointer calls below as the only input, whatever the real mouse or touch screen
    // does.
    events.reads_input = false;
    engine::GameObject& canvas = w.create("Canvas");
    canvas.add<engine::Canvas>();
    engine::GameObject& held = w.create("FireButton", &canvas.transform());
    // Anchored at the middle of the canvas and 100 units square, so the screen's centre, half its
    // size each way, lands on the button.
    held.add<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    engine::Button& button = held.add<engine::Button>();
    OnEvent& relay = held.add<OnEvent>();
    int clicks = 0;
    button.add_on_click(nullptr, [&] { ++clicks; });
    const engine::Vector2 centre = engine::Screen::size_of(w.world()) * 0.5f;

    events.pointer_down(centre);
    ASSERT_TRUE(button.is_pressed());
    relay.OnButtonDeactive();
    EXPECT_FALSE(button.is_pressed());
    events.pointer_up(centre);
    EXPECT_EQ(clicks, 0) << "the finger lifting later clicks nothing";

    events.pointer_down(centre);  // the same press without the relay is a click
    events.pointer_up(centre);
    EXPECT_EQ(clicks, 1);
}

// ---- the top banner's holder -------------------------------------------------------------

TEST(TopBanner, KeepsItsObjectAcrossSceneLoadsFromItsFirstFrame) {
    engine::testing::TestWorld w;
    engine::GameObject& holder = w.create("TopBanner");
    holder.add<TopBanner>();
    EXPECT_FALSE(holder.persistent());
    w.step();
    EXPECT_TRUE(holder.persistent());
}
