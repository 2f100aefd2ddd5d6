#include "services/SdkSystem.h"

#include <gtest/gtest.h>

#include "ServicesWorld.h"

TEST(SdkSystem, InstallReadsEachSdksSettingsFromTheDataFolder) {
    engine::testing::TempFolder folder;
    engine::testing::write_file(folder / "sdk_settings.json", R"({"analytics": {"dependency_status": 4}})");
    engine::testing::TestWorld w;
    SdkSystem& sdk = install_services(w.world(), folder.path());
    EXPECT_EQ(w->system<SdkSystem>(), &sdk);
    FbAnalytics& logger = w.create_with<FbAnalytics>("FbAnalytics");
    w.step();
    EXPECT_EQ(logger.dependencyStatus, 4);
    EXPECT_FALSE(logger.analyticsReady);
}

TEST(SdkSystem, LongAgoIsYearOneAndSurvivesSubtraction) {
    const UtcTime epoch{};
    EXPECT_EQ(seconds_between(utc_time_long_ago(), epoch), 62135596800.0);
    engine::testing::TempFolder folder;
    EXPECT_GT(seconds_between(utc_time_long_ago(), SdkSystem({}, folder.path()).utc_now()), 30.0);
}
