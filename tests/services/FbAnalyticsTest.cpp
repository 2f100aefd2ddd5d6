/*
 * Drives the analytics logger through its dependency check, whose answer arrives on a later frame.
 * Until settle() has let that answer in, plain events are dropped, while events with an integer
 * value go through. A successful answer makes the logger ready and starts the remote values
 * holder; a failed one does neither.
 */
#include "services/FbAnalytics.h"

#include <gtest/gtest.h>

#include "ServicesWorld.h"

using engine::sdk::DependencyStatus;
using services_test::ServicesWorld;

TEST(FbAnalytics, PlainEventsBeforeTheCheckAnswersAreLostIntegerEventsPassOn) {
    ServicesWorld s;
    FbAnalytics& logger = s.analytics_logger();
    EXPECT_EQ(FbAnalytics::ins.get(), &logger);
    // The field holds 7 until the check answers, then the answer's own number: 0 for success here,
    // 3 for unavailable_missing below.
    EXPECT_EQ(logger.dependencyStatus, 7);

    logger.LogEvent("GamePlay_Start");
    logger.LogEvent("GamePlay_Level", "Level", 3);
    s.settle();  // the check's answer is drained at the start of this frame
    EXPECT_TRUE(logger.analyticsReady);
    EXPECT_EQ(logger.dependencyStatus, 0);
    logger.LogEvent("GamePlay_Start");

    const auto events = s.events->events();
    ASSERT_EQ(s.event_names(), (std::vector<std::string>{"GamePlay_Level", "GamePlay_Start"}));
    ASSERT_EQ(events[0].parameters.size(), 1u);
    EXPECT_EQ(events[0].parameters[0], engine::sdk::Parameter("Level", 3));
    EXPECT_TRUE(events[1].parameters.empty());
}

TEST(FbAnalytics, AFailedCheckLeavesAnalyticsOffAndRemoteValuesUnstarted) {
    ServicesWorld s(
        [](SdkSettings& settings) { settings.analytics.dependency_status = DependencyStatus::unavailable_missing; });
    RemoteValues& remote = s.w.create_with<RemoteValues>("RemoteValues");
    FbAnalytics& logger = s.analytics_logger();
    s.settle();
    // Stepping on after the answer gives a late start of the remote values the chance to show up.
    s.w.step(10);
    EXPECT_EQ(logger.dependencyStatus, 3);
    EXPECT_FALSE(logger.analyticsReady);
    EXPECT_FALSE(remote.is_initialized);
    EXPECT_FALSE(s.w.log().contains("RemoteConfig::")) << "no fetch was started";
}

TEST(FbAnalytics, ASuccessfulCheckStartsRemoteValuesAndSurvivesSceneLoads) {
    ServicesWorld s;
    RemoteValues& remote = s.w.create_with<RemoteValues>("RemoteValues");
    FbAnalytics& logger = s.analytics_logger();
    EXPECT_TRUE(logger.game_object().persistent());
    EXPECT_FALSE(remote.is_initialized);
    // Nothing in this test calls iniliaze(), so the holder can only have been started by the
    // logger's handling of the answer.
    s.settle();
    EXPECT_TRUE(remote.is_initialized);
    EXPECT_TRUE(s.w.log().contains("RemoteConfig::Fetching data..."));
}

TEST(FbAnalytics, WithoutTheSdksNothingIsLoggedAndNothingBreaks) {
    engine::testing::TestWorld w;
    FbAnalytics& logger = w.create_with<FbAnalytics>("FbAnalytics");
    logger.LogEvent("Mainmenu_Start");
    logger.LogEvent("Mainmenu_Start", "Level", 1);
    w.step(3);
    EXPECT_FALSE(logger.analyticsReady);
    // The missing system is reported once, although two events and further steps follow.
    EXPECT_EQ(w.log().count("has no SdkSystem"), 1);
}
