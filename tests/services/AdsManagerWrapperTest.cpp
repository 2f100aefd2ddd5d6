/*
 * Drives the ads manager through its public calls and checks what the SDK shows, what has loaded
 * and which analytics events go out. Two kinds of waiting matter throughout: wait_idle() lets the
 * SDK finish on its own thread, while a step or settle() also carries its reports to the main
 * thread. Tests that need a working manager begin with started_ads_manager(); those that probe the
 * gap before the initialised report call initialize() themselves and hold back the frame. App-open
 * pacing reads the world's `now`, which tests move by hand instead of sleeping.
 */
#include "services/AdsManagerWrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServicesWorld.h"

using namespace services_test;
using engine::sdk::AdFormat;
using engine::sdk::AdPosition;
using namespace std::chrono_literals;

namespace {

// False when nothing is up as well as when another format is, so a true result names the ad on
// screen.
bool fullscreen_up(ServicesWorld& s, AdFormat format) {
    auto screen = s.ads().screen();
    return screen.fullscreen && screen.fullscreen->format == format;
}

}  // namespace

// ---- start -----------------------------------------------------------------------------

TEST(AdsManagerWrapper, TheSdkGetsThePlayersOwnConsentAnswer) {
    // Tries both answers, since a fixed consent value would pass with one of them.
    for (bool agree : {false, true}) {
        ServicesWorld s;
        s.ads_manager().initialize(agree);
        EXPECT_EQ(s.ads().has_user_consent(), agree);
    }
}

TEST(AdsManagerWrapper, InitializeStartsTheSdkAndLoadsTheFullScreenAds) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.ads_manager();
    m.initialize(true);
    EXPECT_EQ(s.ads().sdk_key(), "sdk-key");
    EXPECT_EQ(s.ads().test_device_advertising_ids(), std::vector<std::string>{"device-1"});
    EXPECT_TRUE(s.w.log().contains("InitCalled"));

    s.ads().wait_idle();
    EXPECT_TRUE(s.ads().is_initialized());
    EXPECT_FALSE(m.InitSucceded) << "the SDK's report reaches the manager on the main thread";
    // The manager asks for the full-screen ads only once it has heard the report, so this settle
    // has to cover both the report and the loads that follow.
    s.settle();
    EXPECT_TRUE(m.InitSucceded);
    EXPECT_TRUE(s.w.log().contains("InitSuccess"));
    EXPECT_TRUE(s.ads().is_interstitial_ready(inter_id));
    EXPECT_TRUE(s.ads().is_rewarded_ad_ready(rewarded_id));
    EXPECT_TRUE(s.ads().is_app_open_ad_ready(app_open_id));
    EXPECT_TRUE(m.IsRewardedVideoAvailable());
}

TEST(AdsManagerWrapper, ASecondManagerDestroysItselfAndTheFirstKeepsItsState) {
    ServicesWorld s;
    AdsManagerWrapper& first = s.started_ads_manager();
    EXPECT_TRUE(first.game_object().persistent());
    // A Ref turns false once its object is destroyed, so it can still be tested after the step,
    // when a plain reference would dangle.
    engine::Ref<AdsManagerWrapper> second(s.ads_manager("AdsManager (reloaded)"));
    // Instance already points at the first manager while the second still exists, so callers in
    // that frame never reach the duplicate.
    EXPECT_EQ(AdsManagerWrapper::Instance.get(), &first);
    s.w.step();
    EXPECT_FALSE(second) << "destroyed at the end of its first frame";
    EXPECT_EQ(s.w->find("AdsManager (reloaded)"), nullptr);
    EXPECT_EQ(AdsManagerWrapper::Instance.get(), &first);
    EXPECT_TRUE(first.InitSucceded);
}

TEST(AdsManagerWrapper, EveryOperationBeforeTheInitialisedReportDoesNothingAndRequestsNothing) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.ads_manager();
    m.initialize(true);
    s.ads().wait_idle();  // the SDK is up; the manager has not heard yet
    bool rewarded = false;
    m.ShowBanner(1);
    m.HideBanner();
    m.ShowRectBanner(8);
    m.HideRectBanner();
    m.ShowInterstitial();
    m.ShowRewardedVideo([&] { rewarded = true; });
    m.ShowAppOpen();
    EXPECT_FALSE(m.IsRewardedVideoAvailable());
    // Gives a wrongly sent request time to finish, so that the readiness checks below would catch
    // it.
    s.ads().wait_idle();

    EXPECT_TRUE(s.ads().screen().banners.empty());
    EXPECT_FALSE(s.ads().screen().fullscreen);
    EXPECT_FALSE(s.ads().is_interstitial_ready(inter_id));
    EXPECT_FALSE(s.ads().is_rewarded_ad_ready(rewarded_id));
    EXPECT_FALSE(s.ads().is_app_open_ad_ready(app_open_id));
    EXPECT_FALSE(m.RewardHandle);
    // A stored reward action runs in a frame, so one is run before checking that nothing came of
    // it.
    s.w.step();
    EXPECT_FALSE(rewarded);
}

// ---- banners and full-screen ads ------------------------------------------------------

TEST(AdsManagerWrapper, BannerAndRectangleAreCreatedWhereAskedAndHidden) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    m.ShowBanner(AdsManagerWrapper::BannerPos);
    m.ShowRectBanner(AdsManagerWrapper::RectBannerPos);
    // A unit counts as on screen only after its ad has loaded, so the load must finish before the
    // snapshot is taken.
    s.ads().wait_idle();
    auto screen = s.ads().screen();
    const auto* banner = screen.find(AdFormat::banner, banner_id);
    const auto* rect = screen.find(AdFormat::mrec, rect_id);
    ASSERT_TRUE(banner && rect);
    EXPECT_EQ(banner->position, AdPosition::top_center);
    EXPECT_EQ(banner->extra_parameters.at("adaptive_banner"), "true");
    EXPECT_TRUE(banner->on_screen());
    EXPECT_EQ(rect->position, AdPosition::bottom_right);
    EXPECT_TRUE(rect->on_screen());

    m.HideBanner();
    m.HideRectBanner();
    screen = s.ads().screen();
    EXPECT_FALSE(screen.find(AdFormat::banner, banner_id)->visible);
    EXPECT_FALSE(screen.find(AdFormat::mrec, rect_id)->visible);
}

TEST(AdsManagerWrapper, APositionOutsideTheNineCodesShowsNothing) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    // 9 and -1 lie just outside either end of the range 0 to 8. Each call logs one line, hence the
    // count of 2.
    m.ShowBanner(9);
    m.ShowRectBanner(-1);
    EXPECT_TRUE(s.ads().screen().banners.empty());
    EXPECT_EQ(s.w.log().count("is not a code 0 to 8"), 2);
}

TEST(AdsManagerWrapper, InterstitialShowsWhenReadyElseLoadsAndAHiddenOneIsReplaced) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    // Starting the manager loaded one interstitial, and this call uses it up.
    m.ShowInterstitial();
    EXPECT_TRUE(fullscreen_up(s, AdFormat::interstitial));
    s.ads().dismiss_fullscreen();
    // No frame runs between the dismissal and the check, so the reload does not depend on the main
    // thread stepping.
    s.ads().wait_idle();
    EXPECT_TRUE(s.ads().is_interstitial_ready(inter_id)) << "the hidden report loads the next one";

    m.ShowInterstitial();
    m.ShowInterstitial();  // the one loaded is on screen: this call can only ask for the next
    s.ads().wait_idle();
    EXPECT_TRUE(s.ads().is_interstitial_ready(inter_id));
    // The replacement is loaded by now, yet dismissing the first ad leaves the screen empty: a
    // call made while none is ready is not kept for later.
    s.ads().dismiss_fullscreen();
    EXPECT_FALSE(s.ads().screen().fullscreen) << "the second call showed nothing of its own";
}

// ---- rewarded video -------------------------------------------------------------------

TEST(AdsManagerWrapper, TheRewardRunsOnTheMainThreadInTheFrameAfterTheSdkReportedIt) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    int rewards = 0;
    // Recorded inside the action and compared with the test's own thread, which is the one that
    // steps the world.
    std::thread::id ran_on;
    m.ShowRewardedVideo([&] {
        ++rewards;
        ran_on = std::this_thread::get_id();
    });
    ASSERT_TRUE(fullscreen_up(s, AdFormat::rewarded));
    s.ads().dismiss_fullscreen();
    s.ads().wait_idle();  // the reward report has come and gone on the SDK's thread
    // The SDK's thread only raises this flag; the next frame finds it, runs the stored action and
    // lowers it again.
    EXPECT_TRUE(m.isRewarded->load());
    EXPECT_EQ(rewards, 0) << "nothing runs on the SDK's thread";

    s.w.step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_FALSE(m.isRewarded->load());
    EXPECT_TRUE(m.RewardHandle) << "the action stays set after it has run";
    // RewardHandle is still set during these frames, so the lowered flag is what keeps the reward
    // from being paid five more times.
    s.w.step(5);
    EXPECT_EQ(rewards, 1) << "one report, one reward";
}

TEST(AdsManagerWrapper, AVideoThatIsNotReadyIsLoadedAndItsActionNeverRuns) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    std::vector<std::string> ran;
    m.ShowRewardedVideo([&] { ran.push_back("first"); });   // takes the loaded video
    m.ShowRewardedVideo([&] { ran.push_back("second"); });  // none ready: loads, drops the action
    s.ads().wait_idle();
    EXPECT_TRUE(s.ads().is_rewarded_ad_ready(rewarded_id));
    s.ads().dismiss_fullscreen();
    s.settle();
    // Extra frames give the dropped action a chance to run, so its absence from the list means it
    // was not stored.
    s.w.step(3);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

// The manager has one slot for the action, not one per video. The third call finds a video ready
// and overwrites "first", so the reward earned by the first video runs "last".
TEST(AdsManagerWrapper, OnlyTheLastStoredActionRunsWhenTheRewardComes) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    std::vector<std::string> ran;
    m.ShowRewardedVideo([&] { ran.push_back("first"); });
    m.ShowRewardedVideo({});  // not ready: only loads the next video
    s.ads().wait_idle();
    // Ready again while the first video still plays: stored, though the SDK shows nothing over it.
    m.ShowRewardedVideo([&] { ran.push_back("last"); });
    s.ads().dismiss_fullscreen();
    s.settle();
    EXPECT_EQ(ran, std::vector<std::string>{"last"});
}

TEST(AdsManagerWrapper, AnEmptyRewardActionRewardsNobody) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    m.ShowRewardedVideo({});
    s.ads().dismiss_fullscreen();
    s.settle();
    // The flag is down although there was no action to run, so this report cannot pay out an
    // action stored later.
    EXPECT_FALSE(m.isRewarded->load());
}

// ---- app-open pacing ------------------------------------------------------------------

TEST(AdsManagerWrapper, ResumesShowAnAppOpenAdAtMostOncePerThirtySeconds) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    // Moves the clock, then pauses and resumes the app, and tells whether the resume brought an
    // app-open ad. The answer is read before the ad is dismissed, and the next ad is loaded before
    // returning, so a later false comes from pacing and not from a missing ad.
    auto resume_after = [&](std::chrono::seconds pause) {
        s.now += pause;
        s.w->notify_app_pause(true);
        EXPECT_FALSE(s.ads().screen().fullscreen) << "a pause shows nothing";
        s.w->notify_app_pause(false);
        const bool shown = fullscreen_up(s, AdFormat::app_open);
        s.ads().dismiss_fullscreen();
        s.ads().wait_idle();  // ShowAppOpen loaded the next one
        return shown;
    };
    // The resumes fall at 0, 20, 31, 61 and 62 s. The one at 20 is refused without restarting the
    // clock, so 31 passes and becomes the new start; 61 is exactly 30 s later and is refused, 62
    // passes.
    EXPECT_TRUE(resume_after(0s)) << "the first resume of a run always passes";
    EXPECT_FALSE(resume_after(20s));
    m.ShowInterstitial();  // other ads do not touch the app-open clock
    s.ads().dismiss_fullscreen();
    EXPECT_TRUE(resume_after(11s)) << "31 s after the first";
    EXPECT_FALSE(resume_after(30s)) << "exactly 30 s is not more than 30";
    EXPECT_TRUE(resume_after(1s));
}

TEST(AdsManagerWrapper, PacingPassesOnlyAfterMoreThanThirtySecondsAndRestartsTheClock) {
    ServicesWorld s;
    // The manager is never initialised here: pacing depends on the clock alone.
    AdsManagerWrapper& m = s.ads_manager();
    EXPECT_TRUE(m.isDealayCompleteForAds());
    // A call that passes also stores the current time, so asking the question has a side effect
    // and a second call at the same moment would be refused.
    EXPECT_EQ(AdsManagerWrapper::Time1ForAds, s.now);
    s.now += 30s;
    EXPECT_FALSE(m.isDealayCompleteForAds());
    // 30.001 s after the stored time, the smallest step of this test beyond the limit.
    s.now += 1ms;
    EXPECT_TRUE(m.isDealayCompleteForAds());
    s.now += 40s;
    // 40 s have gone by, which would pass, but setting the time by hand starts the wait again.
    m.setTime1ForAds();
    EXPECT_FALSE(m.isDealayCompleteForAds());
}

TEST(AdsManagerWrapper, ShowAppOpenShowsWhatIsReadyAndAlwaysLoadsTheNext) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    m.ShowAppOpen();
    EXPECT_TRUE(fullscreen_up(s, AdFormat::app_open));
    // The first ad is still up, so the next one is loaded by the call itself and not by a
    // dismissal.
    s.ads().wait_idle();
    EXPECT_TRUE(s.ads().is_app_open_ad_ready(app_open_id));
}

// ---- "ad_impression" -------------------------------------------------------------------

namespace {

struct ImpressionCase {
    const char* format;
    void (*show)(AdsManagerWrapper&);
    // Points at the id instead of copying it, so the table does not need the strings to be
    // constructed before it is.
    const std::string* unit;
};

// `format` is the exact text expected in the event's ad_format parameter, and also labels the
// failing row.
const ImpressionCase impression_cases[] = {
    {"BANNER", [](AdsManagerWrapper& m) { m.ShowBanner(1); }, &banner_id},
    {"MREC", [](AdsManagerWrapper& m) { m.ShowRectBanner(8); }, &rect_id},
    {"INTER", [](AdsManagerWrapper& m) { m.ShowInterstitial(); }, &inter_id},
    {"REWARDED", [](AdsManagerWrapper& m) { m.ShowRewardedVideo({}); }, &rewarded_id},
    {"APPOPEN", [](AdsManagerWrapper& m) { m.ShowAppOpen(); }, &app_open_id},
};

}  // namespace

TEST(AdsManagerWrapper, EveryImpressionSendsAdImpressionWithItsSixParameters) {
    for (const ImpressionCase& c : impression_cases) {
        SCOPED_TRACE(c.format);
        ServicesWorld s;
        // The logger must be ready before the ad shows, since an impression that arrives earlier
        // is dropped, as the next test checks.
        s.ready_analytics_logger();
        AdsManagerWrapper& m = s.started_ads_manager();
        c.show(m);
        s.settle();
        const auto events = s.events->events();
        // Starting the manager loaded three formats and only one ad was shown, so a single event
        // means that loading alone sends none.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "ad_impression");
        using P = engine::sdk::Parameter;
        // Comparing vectors fixes the order of the parameters as well as their values.
        EXPECT_EQ(events[0].parameters, (std::vector<P>{P("ad_platform", "AppLovin"), P("ad_source", "Some Network"),
                                                        P("ad_unit_name", *c.unit), P("ad_format", c.format),
                                                        P("value", 0.25), P("currency", "USD")}));
    }
}

TEST(AdsManagerWrapper, NoAdImpressionWhileAnalyticsIsOff) {
    ServicesWorld s;
    AdsManagerWrapper& m = s.started_ads_manager();
    m.ShowInterstitial();  // no analytics logger at all
    s.settle();
    s.ads().dismiss_fullscreen();
    m.ShowRectBanner(8);
    s.ads().wait_idle();                         // this impression now waits in the main-thread queue...
    FbAnalytics& logger = s.analytics_logger();  // ...ahead of the logger's dependency answer
    // One frame handles both queue entries in order: the impression comes first, finds analytics
    // not ready and is dropped, then the logger becomes ready.
    s.w.step();
    ASSERT_TRUE(logger.analyticsReady);
    EXPECT_TRUE(s.event_names().empty()) << "the SDK itself collects from the start; the gate is ours";

    m.HideRectBanner();
    // Showing the rectangle again brings a new impression. Exactly one event follows, so the two
    // dropped earlier are not sent late.
    m.ShowRectBanner(8);
    s.settle();
    EXPECT_EQ(s.event_names(), std::vector<std::string>{"ad_impression"});
}

TEST(AdsManagerWrapper, WithoutTheSdksEveryOperationIsInert) {
    // A bare TestWorld, unlike ServicesWorld, has no SdkSystem for the manager to find.
    engine::testing::TestWorld w;
    AdsManagerWrapper& m = w.create_with<AdsManagerWrapper>("AdsManager");
    m.initialize(true);
    m.ShowBanner(1);
    m.ShowInterstitial();
    m.ShowRewardedVideo([] {});
    m.ShowAppOpen();
    // The resume path is tried as well, since it would otherwise lead to an app-open ad.
    w->notify_app_pause(false);
    w.step(3);
    EXPECT_FALSE(m.InitSucceded);
    EXPECT_FALSE(m.IsRewardedVideoAvailable());
    // Several operations run without the SDK, but the problem is logged once, not once per call.
    EXPECT_EQ(w.log().count("has no SdkSystem"), 1);
}
