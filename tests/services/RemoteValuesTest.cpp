/*
 * Follows the remote values holder through its three stages: before iniliaze() the accessors give
 * built-in answers, after it they give registered defaults, and once a successful fetch is
 * activated they give the service's values. The tests write the service's values first, then
 * create the holder, start it and use wait_idle() to let the fetch finish. Holding fetches keeps
 * the middle stage open for inspection. The ad delay tests move the world's clock by hand instead
 * of waiting.
 */
#include "services/RemoteValues.h"

#include <fmt/chrono.h>
#include <gtest/gtest.h>

#include <chrono>

#include "ServicesWorld.h"

using namespace services_test;
using engine::sdk::FetchOutcome;
using namespace std::chrono_literals;

namespace {

RemoteValues& holder(ServicesWorld& s) {
    RemoteValues& r = s.w.create_with<RemoteValues>("RemoteValues");
    // Set before iniliaze(), which registers this text as the default for the AdIds key; a later
    // change to the field does not reach that default.
    r.AdIds = "scene-ad-ids";
    return r;
}

std::vector<std::string> remote_config_lines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
        if (line.rfind("RemoteConfig::", 0) == 0) out.push_back(line);
    return out;
}

}  // namespace

TEST(RemoteValues, BeforeInitialisationEveryAccessorAnswersItsOwnDefault) {
    ServicesWorld s;
    // These values differ from the answers expected below, so a value leaking through before
    // initialisation would be noticed.
    s.write_remote(R"({"FloorID": false, "OpenAd": false, "AdIds": "remote", "OpenWorldModeTest": 2})");
    RemoteValues& r = holder(s);
    EXPECT_EQ(RemoteValues::Instance.get(), &r);
    EXPECT_TRUE(r.game_object().persistent());
    s.settle();
    EXPECT_FALSE(r.is_initialized);
    EXPECT_TRUE(r.isFloorIDEnabled());
    EXPECT_TRUE(r.isOpenAdEnabled());
    EXPECT_EQ(r.ReturnAdIds(), "scene-ad-ids");
    // Before initialisation the answer is 0; the registered default of 1 takes over only after
    // iniliaze().
    EXPECT_EQ(r.ModeNumberPos(), 0.0);
    EXPECT_FALSE(r.isDealayCompleteForAds());
}

TEST(RemoteValues, AfterInitialisationTheDefaultsHoldUntilTheFetchedValuesAreActive) {
    ServicesWorld s;
    s.write_remote(R"({"FloorID": false, "AdDelay": 5, "AdIds": "remote-ids", "OpenWorldModeTest": 2.9})");
    RemoteValues& r = holder(s);
    // With the fetch held back, the registered defaults can be read before the service's values
    // replace them.
    s.sdk->remote_config().hold_fetches(true);
    r.iniliaze();
    EXPECT_TRUE(r.is_initialized) << "it does not wait for the fetch";
    EXPECT_TRUE(r.isFloorIDEnabled());
    EXPECT_TRUE(r.isOpenAdEnabled());
    EXPECT_EQ(r.getRemoteValue("AdDelay").double_value(), 60.0);
    EXPECT_EQ(r.ReturnAdIds(), "scene-ad-ids");
    EXPECT_EQ(r.ModeNumberPos(), 1.0);
    EXPECT_TRUE(s.w.log().contains("RemoteConfig::Getting Remote Value for Key: AdDelay Value:60"));

    s.sdk->remote_config().hold_fetches(false);
    s.sdk->remote_config().wait_idle();
    EXPECT_FALSE(r.isFloorIDEnabled());
    EXPECT_TRUE(r.isOpenAdEnabled()) << "a key the service lacks keeps its default";
    EXPECT_EQ(r.getRemoteValue("AdDelay").double_value(), 5.0);
    EXPECT_EQ(r.ReturnAdIds(), "remote-ids");
    EXPECT_EQ(r.ModeNumberPos(), 2.9);
}

TEST(RemoteValues, ASecondInitialisationStartsNoSecondFetch) {
    ServicesWorld s;
    RemoteValues& r = holder(s);
    r.iniliaze();
    // If the second call registered the defaults again, ReturnAdIds() would answer "changed" at
    // the end.
    r.AdIds = "changed";
    r.iniliaze();
    s.sdk->remote_config().wait_idle();
    EXPECT_EQ(s.w.log().count("RemoteConfig::Fetching data..."), 1);
    EXPECT_EQ(s.w.log().count("RemoteConfig::Fetch completed successfully!"), 1);
    EXPECT_EQ(r.ReturnAdIds(), "scene-ad-ids") << "the defaults were registered once";
}

namespace {

struct FetchCase {
    FetchOutcome outcome;
    // Prefixes are enough because some lines end in a time that differs from run to run.
    std::vector<std::string> lines;  // after "Fetching data...", each a prefix
};

const FetchCase fetch_cases[] = {
    {FetchOutcome::success,
     {"RemoteConfig::Fetch completed successfully!", "RemoteConfig::Remote data loaded and ready (last fetch time "}},
    {FetchOutcome::error,
     {"RemoteConfig::Fetch encountered an error.", "RemoteConfig::Fetch failed for unknown reason"}},
    {FetchOutcome::throttled, {"RemoteConfig::Fetch encountered an error.", "RemoteConfig::Fetch throttled until "}},
    // A cancelled first fetch leaves no status behind: nothing more is said.
    {FetchOutcome::cancelled, {"RemoteConfig::Fetch canceled."}},
};

}  // namespace

TEST(RemoteValues, EachFetchOutcomeWritesItsLinesAndOnlySuccessChangesTheValues) {
    for (const FetchCase& c : fetch_cases) {
        SCOPED_TRACE(c.lines.front());
        ServicesWorld s([&](SdkSettings& settings) { settings.remote_config.fetch_outcome = c.outcome; });
        s.write_remote(R"({"OpenWorldModeTest": 0})");
        RemoteValues& r = holder(s);
        // Drops whatever was logged while the world was being built, so the lines counted below
        // belong to this fetch.
        s.w.log().clear();
        r.iniliaze();
        s.sdk->remote_config().wait_idle();
        const auto lines = remote_config_lines(s.w.log());
        // The extra one is the "Fetching data..." line; a cancelled fetch therefore needs exactly
        // 2 lines. Stopping on a mismatch also keeps the indexing below within range.
        ASSERT_EQ(lines.size(), c.lines.size() + 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0], "RemoteConfig::Fetching data...");
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i + 1].rfind(c.lines[i], 0), 0u) << lines[i + 1];
        // The service holds 0 and the default is 1, so the number tells whether the fetched values
        // were activated.
        EXPECT_EQ(r.ModeNumberPos(), c.outcome == FetchOutcome::success ? 0.0 : 1.0);
    }
}

TEST(RemoteValues, AFetchFinishingWhileAnotherIsOutReportsPending) {
    ServicesWorld s;
    s.write_remote(R"({"OpenWorldModeTest": 2})");
    RemoteValues& r = holder(s);
    s.sdk->remote_config().hold_fetches(true);  // a stalled connection: both fetches queue up
    r.iniliaze();
    s.sdk->remote_config().fetch(0s, nullptr);  // someone else's fetch, behind ours
    s.sdk->remote_config().hold_fetches(false);
    // Our fetch completes while the later one is still outstanding. The holder then sees a pending
    // status and does not activate, so the value stays at the default 1 instead of the service's
    // 2.
    s.sdk->remote_config().wait_idle();
    EXPECT_TRUE(s.w.log().contains("RemoteConfig::Latest Fetch call still pending."));
    EXPECT_EQ(r.ModeNumberPos(), 1.0) << "nothing was activated";
}

TEST(RemoteValues, TheThrottleEndIsWrittenAsADateTime) {
    ServicesWorld s([](SdkSettings& settings) { settings.remote_config.fetch_outcome = FetchOutcome::throttled; });
    holder(s).iniliaze();
    s.sdk->remote_config().wait_idle();
    // The end time is taken from the service after the fetch was throttled, so the expected text
    // needs no fixed date.
    const auto info = s.sdk->remote_config().fetch_info();
    const auto end = std::chrono::system_clock::to_time_t(info.throttled_until);
    EXPECT_TRUE(s.w.log().contains(
        fmt::format("RemoteConfig::Fetch throttled until {:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(end))));
}

TEST(RemoteValues, AdDelayTestPassesFirstThenOnlyAfterMoreThanAdDelaySeconds) {
    ServicesWorld s;
    RemoteValues& r = holder(s);
    r.iniliaze();
    s.sdk->remote_config().wait_idle();
    // The first call passes without any wait and starts the delay; its default length is 60
    // seconds.
    EXPECT_TRUE(r.isDealayCompleteForAds());
    EXPECT_TRUE(s.w.log().contains("RemoteConfig::Value for Ad Delay is:60"));
    s.w.log().clear();
    // Exactly 60 seconds is not enough, since the comparison is strict. The refusal leaves the
    // start time alone: half a second later 60.5 seconds have passed and the next call succeeds.
    // That success restarts the delay, so an immediate repeat is refused.
    s.now += 60s;
    EXPECT_FALSE(r.isDealayCompleteForAds());
    EXPECT_TRUE(s.w.log().contains("RemoteConfig::Value for SecondsPassed is: 60"));
    s.now += 500ms;
    EXPECT_TRUE(r.isDealayCompleteForAds());
    EXPECT_FALSE(r.isDealayCompleteForAds());
    s.now += 90s;
    // Moves the start time to now. Without this call the 90 seconds just added would let the next
    // test pass.
    r.setTime1ForAds();
    EXPECT_FALSE(r.isDealayCompleteForAds());
}

TEST(RemoteValues, WithoutTheSdksTheDefaultsStayInForce) {
    engine::testing::TestWorld w;
    RemoteValues& r = w.create_with<RemoteValues>("RemoteValues");
    r.AdIds = "ids";
    // Without the SDK system this leaves is_initialized false, so the accessors keep giving their
    // answers from before initialisation, such as 0 for the mode.
    r.iniliaze();
    EXPECT_FALSE(r.is_initialized);
    EXPECT_TRUE(r.isFloorIDEnabled());
    EXPECT_EQ(r.ReturnAdIds(), "ids");
    EXPECT_EQ(r.ModeNumberPos(), 0.0);
    r.setTime1ForAds();
    EXPECT_FALSE(r.isDealayCompleteForAds());
}
