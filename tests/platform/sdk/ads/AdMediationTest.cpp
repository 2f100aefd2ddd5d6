/*
 * Takes AdMediation through its whole life, from initialisation over loading, showing and
 * dismissing to destruction, and checks both the screen state and the reports its handlers get.
 * Handlers run on the SDK's own thread and write into Reports under a mutex, so tests call
 * wait_idle before they compare reports. AdsTest::started hands out an initialised instance, and
 * the usual course from there is load, wait, show, dismiss, wait. A table of member function
 * pointers runs the same steps for each full-screen format. The last tests cover the settings file
 * and the seeded fill rate.
 */
#include "platform/sdk/ads/AdMediation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::testing::TempFolder;
using engine::testing::write_file;
using namespace engine::sdk;
using namespace std::chrono_literals;

namespace {

const std::string inter_unit = "inter-unit";
const std::string rewarded_unit = "rewarded-unit";
const std::string app_open_unit = "app-open-unit";
const std::string banner_unit = "banner-unit";
const std::string mrec_unit = "mrec-unit";

// Every report the SDK delivered, in order, as "what:format:unit", and the threads they came on.
struct Reports {
    // Mutable so that the const list() can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<AdInfo> infos;
    std::vector<Reward> rewards;
    std::vector<std::thread::id> threads;

    // seen, infos and threads grow together under one lock, so in a Reports that was never cleared
    // the same index describes the same report in all three.
    void add(std::string what, const AdInfo& info) {
        std::lock_guard lock(mutex);
        seen.push_back(what + ":" + info.format + ":" + info.ad_unit_identifier);
        infos.push_back(info);
        threads.push_back(std::this_thread::get_id());
    }
    // Empties only seen. infos, rewards and threads go on collecting, and
    // ARewardedVideoClosedEarlyEarnsNothing uses this to count rewards over several instances.
    void clear() {
        std::lock_guard lock(mutex);
        seen.clear();
    }
    // Returns a copy made under the lock, so the caller can compare it while the SDK thread goes
    // on reporting.
    std::vector<std::string> list() const {
        std::lock_guard lock(mutex);
        return seen;
    }

    // The handlers capture this, so the Reports must outlive the AdMediation it listens to.
    // Revenue is recorded for all five formats, hiding only for the three full-screen ones.
    void listen_to(AdMediation& ads) {
        for (AdFormat f :
             {AdFormat::banner, AdFormat::mrec, AdFormat::interstitial, AdFormat::rewarded, AdFormat::app_open}) {
            ads.set_revenue_paid_handler(f, [this](const std::string&, const AdInfo& i) { add("revenue", i); });
        }
        for (AdFormat f : {AdFormat::interstitial, AdFormat::rewarded, AdFormat::app_open}) {
            ads.set_hidden_handler(f, [this](const std::string&, const AdInfo& i) { add("hidden", i); });
        }
        ads.set_reward_received_handler([this](const std::string&, const Reward& r, const AdInfo& i) {
            {
                // The inner block releases the mutex before add locks it again. std::mutex is not
                // recursive, so holding it across that call would be undefined behaviour,
                // typically a deadlock.
                std::lock_guard lock(mutex);
                rewards.push_back(r);
            }
            add("reward", i);
        });
    }
};

// Removes the waits so tests run at full speed: loads and initialisation have no delay, and a
// rewarded video of 0 seconds counts as watched at once. The revenue of 0.02 differs from the
// default 0.01, so a test can tell that the setting was used.
AdsSettings instant() {
    AdsSettings s;
    s.load_latency_seconds = 0;
    s.initialize_delay_seconds = 0;
    s.revenue_per_impression = 0.02;
    s.network_name = "Test Network";
    s.rewarded_video_seconds = 0;
    return s;
}

// reports is a fixture member and therefore outlives each AdMediation that is local to a test
// body, as its captured handlers require.
struct AdsTest : ::testing::Test {
    Reports reports;

    // Handlers are attached before initialize, so no report can slip by. The wait matters as well:
    // a load requested before initialisation has finished is refused.
    std::unique_ptr<AdMediation> started(AdsSettings s = instant()) {
        auto ads = std::make_unique<AdMediation>(s);
        reports.listen_to(*ads);
        ads->initialize();
        ads->wait_idle();
        return ads;
    }
};

// One row per full-screen format, with the member functions that serve it. Tests call them as
// (ads.*f.load)(f.unit), so a new format needs only another row to be covered by the loops.
struct Fullscreen {
    AdFormat format;
    // A reference to one of the strings above and not a copy, so it must not be bound to a
    // temporary.
    const std::string& unit;
    bool (AdMediation::*is_ready)(const std::string&) const;
    void (AdMediation::*load)(const std::string&);
    void (AdMediation::*show)(const std::string&);
};

const Fullscreen fullscreen_formats[] = {
    {AdFormat::interstitial, inter_unit, &AdMediation::is_interstitial_ready, &AdMediation::load_interstitial,
     &AdMediation::show_interstitial},
    {AdFormat::rewarded, rewarded_unit, &AdMediation::is_rewarded_ad_ready, &AdMediation::load_rewarded_ad,
     &AdMediation::show_rewarded_ad},
    {AdFormat::app_open, app_open_unit, &AdMediation::is_app_open_ad_ready, &AdMediation::load_app_open_ad,
     &AdMediation::show_app_open_ad},
};

}  // namespace

// ---- initialisation ------------------------------------------------------------------

TEST_F(AdsTest, NothingLoadsShowsOrIsCreatedBeforeInitialise) {
    // Capturing starts before the first call so that the refusals are in the log when it is
    // searched at the end.
    LogCapture log;
    AdMediation ads(instant());
    reports.listen_to(ads);
    for (const Fullscreen& f : fullscreen_formats) {
        (ads.*f.load)(f.unit);
        (ads.*f.show)(f.unit);
    }
    ads.create_banner(banner_unit, AdPosition::top_center);
    ads.show_banner(banner_unit);
    ads.create_mrec(mrec_unit, AdPosition::bottom_right);
    // Gives wrongly accepted work the chance to finish; without the wait, the checks below could
    // pass merely because they came too early.
    ads.wait_idle();
    for (const Fullscreen& f : fullscreen_formats) EXPECT_FALSE((ads.*f.is_ready)(f.unit));
    // An early create_banner leaves no entry at all, not just a hidden one.
    EXPECT_TRUE(ads.screen().banners.empty());
    EXPECT_FALSE(ads.screen().fullscreen);
    EXPECT_TRUE(reports.list().empty());
    EXPECT_TRUE(log.contains("before the SDK reported itself initialised"));
}

TEST_F(AdsTest, InitialiseReportsOnceOnTheSdkThreadAfterTheDelay) {
    AdsSettings s = instant();
    s.initialize_delay_seconds = 0.05;
    AdMediation ads(s);
    // The handler writes these locals on the SDK thread while the test owns them, so both sides
    // lock the mutex.
    std::mutex mutex;
    std::vector<std::thread::id> reported_on;
    std::chrono::steady_clock::time_point reported_at;
    bool initialized_inside = false;
    ads.set_initialized_handler([&] {
        std::lock_guard lock(mutex);
        reported_on.push_back(std::this_thread::get_id());
        reported_at = std::chrono::steady_clock::now();
        // Asks from inside the handler, because game code may start loading there: the flag must
        // already be set when the report arrives.
        initialized_inside = ads.is_initialized();
    });
    // Taken before initialize, so the measured span includes the whole delay of 0.05 s, which is
    // the 50ms expected below. A steady clock cannot jump and upset the difference.
    const auto start = std::chrono::steady_clock::now();
    ads.initialize();
    ads.initialize();  // the consent screen may call again; the SDK starts once
    ads.wait_idle();
    std::lock_guard lock(mutex);
    ASSERT_EQ(reported_on.size(), 1u);
    EXPECT_NE(reported_on[0], std::this_thread::get_id());
    EXPECT_GE(reported_at - start, 50ms);
    EXPECT_TRUE(initialized_inside);
    EXPECT_TRUE(ads.is_initialized());
}

// initialize is never called here, so these settings must be kept by an SDK that has not started
// yet.
TEST_F(AdsTest, KeepsConsentKeyAndTestDevices) {
    AdMediation ads(instant());
    EXPECT_FALSE(ads.has_user_consent());
    ads.set_has_user_consent(true);
    ads.set_sdk_key("key-123");
    ads.set_test_device_advertising_ids({"device-a", "device-b"});
    EXPECT_TRUE(ads.has_user_consent());
    EXPECT_EQ(ads.sdk_key(), "key-123");
    EXPECT_EQ(ads.test_device_advertising_ids(), (std::vector<std::string>{"device-a", "device-b"}));
}

// ---- full-screen ads ------------------------------------------------------------------

TEST_F(AdsTest, FullscreenAdsLoadShowPayAndHide) {
    // A new instance per format, so nothing loaded or shown in one round can affect the next.
    // reports is shared between rounds and is cleared for that reason.
    for (const Fullscreen& f : fullscreen_formats) {
        SCOPED_TRACE(ad_format_label(f.format));
        reports.clear();
        auto ads = started();
        (ads.get()->*f.load)(f.unit);
        ads->wait_idle();
        ASSERT_TRUE((ads.get()->*f.is_ready)(f.unit));

        (ads.get()->*f.show)(f.unit);
        // Checked without waiting: show takes the loaded ad before it returns, so a second show
        // needs a new load.
        EXPECT_FALSE((ads.get()->*f.is_ready)(f.unit)) << "showing uses the loaded ad up";
        AdScreen screen = ads->screen();
        ASSERT_TRUE(screen.fullscreen);
        EXPECT_EQ(screen.fullscreen->format, f.format);
        EXPECT_EQ(screen.fullscreen->ad_unit, f.unit);
        // Lets the pending reports finish and shows that being idle does not close the ad. Only a
        // dismissal does, as instant() sets no automatic one.
        ads->wait_idle();
        EXPECT_TRUE(ads->screen().fullscreen) << "it stays up until dismissed";

        ads->dismiss_fullscreen();
        EXPECT_FALSE(ads->screen().fullscreen);
        // The screen changes within the dismiss call, but its reports arrive on the SDK thread, so
        // the list is complete only after this wait.
        ads->wait_idle();
        const std::string label(ad_format_label(f.format));
        std::vector<std::string> expected = {"revenue:" + label + ":" + f.unit};
        // The reward comes between revenue and hiding, for this format alone:
        // revenue:REWARDED:rewarded-unit, then reward, then hidden.
        if (f.format == AdFormat::rewarded) expected.push_back("reward:" + label + ":" + f.unit);
        expected.push_back("hidden:" + label + ":" + f.unit);
        EXPECT_EQ(reports.list(), expected);
    }
}

// The ad is never dismissed, so revenue is the only report and infos has exactly one entry. It
// also shows that an impression pays when the ad is shown, not when it closes.
TEST_F(AdsTest, RevenueRecordCarriesWhatTheImpressionEventNeeds) {
    auto ads = started();
    ads->load_rewarded_ad(rewarded_unit);
    ads->wait_idle();
    ads->show_rewarded_ad(rewarded_unit);
    ads->wait_idle();
    // infos and threads are read directly here, without the locking that list() does.
    std::lock_guard lock(reports.mutex);
    ASSERT_EQ(reports.infos.size(), 1u);
    const AdInfo& info = reports.infos[0];
    EXPECT_EQ(info.ad_unit_identifier, rewarded_unit);
    EXPECT_EQ(info.format, "REWARDED");
    EXPECT_EQ(info.network_name, "Test Network");
    EXPECT_DOUBLE_EQ(info.revenue, 0.02);
    EXPECT_NE(reports.threads[0], std::this_thread::get_id());
}

TEST_F(AdsTest, WithNoFillALoadNeverBecomesReadyAndShowingDoesNothing) {
    AdsSettings s = instant();
    s.fill_rate = 0;
    auto ads = started(s);
    for (const Fullscreen& f : fullscreen_formats) {
        // Repeated because a single failed load could also be bad luck at a low fill rate; with a
        // rate of 0 none may succeed.
        for (int attempt = 0; attempt < 5; ++attempt) {
            (ads.get()->*f.load)(f.unit);
            ads->wait_idle();
            EXPECT_FALSE((ads.get()->*f.is_ready)(f.unit));
        }
        (ads.get()->*f.show)(f.unit);
    }
    ads->create_banner(banner_unit, AdPosition::top_center);
    ads->show_banner(banner_unit);
    ads->wait_idle();
    AdScreen screen = ads->screen();
    EXPECT_FALSE(screen.fullscreen);
    // The banner exists even though its load was not filled. visible is what the caller asked for,
    // while on_screen also needs a filled ad.
    ASSERT_NE(screen.find(AdFormat::banner, banner_unit), nullptr);
    EXPECT_FALSE(screen.find(AdFormat::banner, banner_unit)->on_screen()) << "an unfilled banner draws nothing";
    EXPECT_TRUE(reports.list().empty());
}

TEST_F(AdsTest, ShowingAnAdThatIsNotReadyDoesNothing) {
    AdsSettings s = instant();
    // An hour keeps the load pending for the whole test. wait_idle waits out such delays, so it is
    // not called once the load has been requested.
    s.load_latency_seconds = 3600;
    auto ads = started(s);
    ads->show_interstitial(inter_unit);  // never loaded
    ads->load_rewarded_ad(rewarded_unit);
    ads->show_rewarded_ad(rewarded_unit);  // still loading
    EXPECT_FALSE(ads->screen().fullscreen);
    EXPECT_TRUE(reports.list().empty());
}

// The same steps with two video lengths. At 0 seconds the video is over when the ad is dismissed
// and the reward is paid; at 3600 there is time left, so only revenue and hiding are reported.
TEST_F(AdsTest, ARewardedVideoClosedEarlyEarnsNothing) {
    struct Case {
        double video_seconds;
        std::vector<std::string> reports;
    };
    const std::string label = "REWARDED:" + rewarded_unit;
    const Case cases[] = {
        {0, {"revenue:" + label, "reward:" + label, "hidden:" + label}},
        {3600, {"revenue:" + label, "hidden:" + label}},
    };
    for (const Case& c : cases) {
        reports.clear();
        AdsSettings s = instant();
        s.rewarded_video_seconds = c.video_seconds;
        auto ads = started(s);
        ads->load_rewarded_ad(rewarded_unit);
        ads->wait_idle();
        ads->show_rewarded_ad(rewarded_unit);
        if (c.video_seconds > 0) {
            EXPECT_GT(ads->screen().fullscreen->seconds_left, 0);
        }
        ads->dismiss_fullscreen();
        ads->wait_idle();
        EXPECT_EQ(reports.list(), c.reports) << "video of " << c.video_seconds << " s";
    }
    std::lock_guard lock(reports.mutex);
    // Counts both cases together, since clear() leaves rewards alone: one from the finished video,
    // none from the one closed early.
    ASSERT_EQ(reports.rewards.size(), 1u);
    EXPECT_EQ(reports.rewards[0].amount, 1);
}

// Nobody calls dismiss_fullscreen here. The timer closes the ad after 0.01 s and must give the
// same three reports in the same order as a dismissal by hand.
TEST_F(AdsTest, AutoDismissClosesAFullscreenAdForHeadlessRuns) {
    AdsSettings s = instant();
    s.auto_dismiss_seconds = 0.01;
    s.rewarded_video_seconds = 0;
    auto ads = started(s);
    ads->load_rewarded_ad(rewarded_unit);
    ads->wait_idle();
    ads->show_rewarded_ad(rewarded_unit);
    ads->wait_idle();  // includes the dismiss timer
    EXPECT_FALSE(ads->screen().fullscreen);
    const std::string label = "REWARDED:" + rewarded_unit;
    EXPECT_EQ(reports.list(), (std::vector<std::string>{"revenue:" + label, "reward:" + label, "hidden:" + label}));
}

TEST_F(AdsTest, OneFullscreenAdAtATime) {
    auto ads = started();
    ads->load_interstitial(inter_unit);
    ads->load_app_open_ad(app_open_unit);
    ads->wait_idle();
    ads->show_interstitial(inter_unit);
    ads->show_app_open_ad(app_open_unit);
    // The second show is refused instead of replacing the first ad or queueing behind it.
    EXPECT_EQ(ads->screen().fullscreen->format, AdFormat::interstitial);
    EXPECT_TRUE(ads->is_app_open_ad_ready(app_open_unit)) << "the refused ad is kept for later";
}

TEST_F(AdsTest, AHiddenHandlerMayReloadAsTheGameDoes) {
    auto ads = started();
    // Replaces the handler that listen_to installed, so hiding an interstitial is no longer
    // recorded in reports. The new one calls back into the SDK from the SDK's own thread, which
    // would hang if the handler ran under a lock that loading needs.
    ads->set_hidden_handler(AdFormat::interstitial,
                            [&](const std::string& unit, const AdInfo&) { ads->load_interstitial(unit); });
    ads->load_interstitial(inter_unit);
    ads->wait_idle();
    ads->show_interstitial(inter_unit);
    ads->dismiss_fullscreen();
    // Has to cover the hidden report and also the load that its handler starts. Showing used up
    // the first ad, so being ready afterwards can only come from that reload.
    ads->wait_idle();
    EXPECT_TRUE(ads->is_interstitial_ready(inter_unit));
}

// ---- banners and medium rectangles ----------------------------------------------------------

TEST_F(AdsTest, BannerAndRectanglePositionsAndVisibilityAreReadable) {
    auto ads = started();
    ads->create_banner(banner_unit, AdPosition::top_center);
    ads->set_banner_extra_parameter(banner_unit, "adaptive_banner", "true");
    // Called while the banner may still be loading. The wish to be visible is remembered, and the
    // banner appears once it is filled.
    ads->show_banner(banner_unit);
    ads->create_mrec(mrec_unit, AdPosition::bottom_right);

    // A snapshot: banner and mrec point into this copy, so they must not be used after screen is
    // assigned again further down.
    AdScreen screen = ads->screen();
    const BannerView* banner = screen.find(AdFormat::banner, banner_unit);
    const BannerView* mrec = screen.find(AdFormat::mrec, mrec_unit);
    ASSERT_TRUE(banner && mrec);
    EXPECT_EQ(banner->position, AdPosition::top_center);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->extra_parameters.at("adaptive_banner"), "true");
    EXPECT_EQ(mrec->position, AdPosition::bottom_right);
    EXPECT_FALSE(mrec->visible) << "created hidden";

    // Also fixes the order of the reports compared at the end: the banner's impression is in
    // before the rectangle is shown.
    ads->wait_idle();
    EXPECT_TRUE(ads->screen().find(AdFormat::banner, banner_unit)->on_screen());
    ads->show_mrec(mrec_unit);
    ads->hide_banner(banner_unit);
    screen = ads->screen();
    EXPECT_FALSE(screen.find(AdFormat::banner, banner_unit)->visible);
    EXPECT_TRUE(screen.find(AdFormat::mrec, mrec_unit)->on_screen());
    ads->wait_idle();
    EXPECT_EQ(reports.list(), (std::vector<std::string>{"revenue:BANNER:" + banner_unit, "revenue:MREC:" + mrec_unit}));
}

// Two rounds of create, show and hide give two impressions. The last rectangle adds one more
// however often it is shown without being hidden, which makes the 3 expected at the end.
TEST_F(AdsTest, EachShowingOfARectangleIsAnImpressionAndRecreatingStartsOver) {
    auto ads = started();
    for (int round = 0; round < 2; ++round) {
        ads->create_mrec(mrec_unit, AdPosition::bottom_right);
        ads->show_mrec(mrec_unit);
        ads->wait_idle();
        ads->hide_mrec(mrec_unit);
    }
    // Creating a unit that already exists puts it at the new position, hidden, instead of adding a
    // second one.
    ads->create_mrec(mrec_unit, AdPosition::top_left);
    AdScreen screen = ads->screen();
    ASSERT_NE(screen.find(AdFormat::mrec, mrec_unit), nullptr);
    EXPECT_EQ(screen.find(AdFormat::mrec, mrec_unit)->position, AdPosition::top_left);
    EXPECT_FALSE(screen.find(AdFormat::mrec, mrec_unit)->visible);
    ads->show_mrec(mrec_unit);
    ads->show_mrec(mrec_unit);  // already showing: no second impression
    ads->wait_idle();
    EXPECT_EQ(reports.list().size(), 3u);
}

// The codes do not follow a grid row by row: 3 is centered, where reading order would give the
// left of the middle row. Codes just outside the range, -1 and 9, give an empty result instead of
// being clamped.
TEST(AdPosition, CodesZeroToEightAreTheNinePositions) {
    EXPECT_EQ(ad_position_from_code(0), AdPosition::top_left);
    EXPECT_EQ(ad_position_from_code(1), AdPosition::top_center);
    EXPECT_EQ(ad_position_from_code(3), AdPosition::centered);
    EXPECT_EQ(ad_position_from_code(8), AdPosition::bottom_right);
    EXPECT_FALSE(ad_position_from_code(-1));
    EXPECT_FALSE(ad_position_from_code(9));
}

// ---- shutdown -------------------------------------------------------------------------------

TEST_F(AdsTest, DestroyingWithWorkInFlightDeliversNothing) {
    // Atomic because the handler would count on the SDK thread, and declared outside the blocks so
    // that it outlives the instance whose handler refers to it.
    std::atomic<int> initialised{0};
    {
        AdsSettings s = instant();
        // Each block leaves another kind of work pending when its instance is destroyed: here a
        // dismiss timer, then loads, then initialisation. With delays of an hour, a destructor
        // that waited for the work would stall the test.
        s.auto_dismiss_seconds = 3600;
        auto ads = started(s);
        ads->load_interstitial(inter_unit);
        ads->wait_idle();
        ads->show_interstitial(inter_unit);  // its revenue report may come; its dismiss timer never does
    }
    {
        AdsSettings s = instant();
        s.load_latency_seconds = 3600;
        auto ads = started(s);
        ads->load_rewarded_ad(rewarded_unit);
        ads->create_banner(banner_unit, AdPosition::top_center);
        ads->show_banner(banner_unit);
    }
    {
        AdsSettings s = instant();
        s.initialize_delay_seconds = 3600;
        // Built directly, because started() would wait for the initialisation that has to stay
        // pending here.
        AdMediation ads(s);
        ads.set_initialized_handler([&] { ++initialised; });
        ads.initialize();
    }
    EXPECT_EQ(initialised, 0);
    // Whether the first block's revenue report gets out before destruction is a matter of timing,
    // so the list may be empty or hold that report, but nothing else.
    for (const std::string& r : reports.list()) EXPECT_EQ(r, "revenue:INTER:" + inter_unit);
}

// ---- settings -------------------------------------------------------------------------------

TEST(AdsSettingsFile, ReadsTheAdsSectionAndKeepsDefaultsForBadValues) {
    TempFolder folder;
    // The folder is still empty, so a missing settings file yields the defaults.
    AdsSettings defaults = load_ads_settings(folder.path());
    EXPECT_EQ(defaults.fill_rate, 1.0);
    EXPECT_EQ(defaults.load_latency_seconds, 0.5);
    EXPECT_EQ(defaults.revenue_per_impression, 0.01);

    // The values that have a default checked above all differ from it, so a key that was ignored
    // would show.
    write_file(folder / "sdk_settings.json", R"({"ads": {
        "fill_rate": 0.5, "load_latency_seconds": 2, "revenue_per_impression": 0.03,
        "initialize_delay_seconds": 0.1, "auto_dismiss_seconds": 8, "rewarded_video_seconds": 6,
        "network_name": "Net", "seed": 42}})");
    AdsSettings s = load_ads_settings(folder.path());
    EXPECT_EQ(s.fill_rate, 0.5);
    EXPECT_EQ(s.load_latency_seconds, 2);
    EXPECT_EQ(s.revenue_per_impression, 0.03);
    EXPECT_EQ(s.initialize_delay_seconds, 0.1);
    EXPECT_EQ(s.auto_dismiss_seconds, 8);
    EXPECT_EQ(s.rewarded_video_seconds, 6);
    EXPECT_EQ(s.network_name, "Net");
    EXPECT_EQ(s.seed, 42u);

    // Capturing starts after the good file was read, so the count below covers the bad one alone.
    LogCapture log;
    // 1.5 is above the highest fill rate of 1, and a latency cannot be negative. Each bad value
    // falls back to its own default, not to the 0.5 and 2 read before, and logs one error.
    write_file(folder / "sdk_settings.json", R"({"ads": {"fill_rate": 1.5, "load_latency_seconds": -1}})");
    s = load_ads_settings(folder.path());
    EXPECT_EQ(s.fill_rate, 1.0);
    EXPECT_EQ(s.load_latency_seconds, 0.5);
    EXPECT_EQ(log.lines(LogLevel::error).size(), 2u);
}

TEST(AdsFill, AFractionalFillRateFillsSomeLoadsTheSameWayForTheSameSeed) {
    // Turns 64 loads into a string of 1 for filled and 0 for unfilled, using a new instance each
    // time so that the draws start over from the seed.
    auto filled_pattern = [](std::uint32_t seed) {
        AdsSettings s = instant();
        s.fill_rate = 0.5;
        s.seed = seed;
        AdMediation ads(s);
        ads.initialize();
        ads.wait_idle();
        std::string pattern;
        for (int i = 0; i < 64; ++i) {
            ads.load_interstitial(inter_unit);
            ads.wait_idle();
            bool ready = ads.is_interstitial_ready(inter_unit);
            pattern += ready ? '1' : '0';
            if (ready) {
                // A filled ad is used up before the next round. Otherwise it would still be ready
                // then, and the pattern would repeat its 1 instead of showing a new draw.
                ads.show_interstitial(inter_unit);
                ads.dismiss_fullscreen();
            }
        }
        return pattern;
    };
    const std::string first = filled_pattern(7);
    EXPECT_EQ(first, filled_pattern(7));
    // Equal patterns alone would also come from a rate treated as 0 or 1, so both outcomes have to
    // occur.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}
