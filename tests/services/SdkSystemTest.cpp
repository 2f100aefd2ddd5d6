/*
 * Checks how the SDK system is installed into a world and where it looks for files. A data folder
 * supplies settings to the SDKs, while an empty path makes them run without files. The time tests
 * cover the far past value used where no earlier moment exists.
 */
#include "services/SdkSystem.h"

#include <gtest/gtest.h>

#include "ServicesWorld.h"

TEST(SdkSystem, InstallReadsEachSdksSettingsFromTheDataFolder) {
    engine::testing::TempFolder folder;
    // Status 4 differs from the 0 of a default run, so seeing it on the logger proves that the
    // file was read.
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
    // From 1 January of year 1 to 1 January 1970 there are 719162 days; times 86400 seconds, that
    // is 62135596800.
    EXPECT_EQ(seconds_between(utc_time_long_ago(), epoch), 62135596800.0);
    engine::testing::TempFolder folder;
    // A span of about two thousand years does not fit in 64-bit nanoseconds, which reach about 292
    // years. A wrapped result could be negative and would fail here.
    EXPECT_GT(seconds_between(utc_time_long_ago(), SdkSystem({}, folder.path()).utc_now()), 30.0);
}

// When the data folder cannot be made the game says nothing will be saved; the SDKs must then
// run without files, not read and write the same names in whatever the current folder is.
TEST(SdkSystem, WithNoDataFolderTheSdksRunWithoutFiles) {
    engine::testing::TempFolder cwd;
    engine::testing::write_file(cwd / "sdk_settings.json", R"({"analytics": {"dependency_status": 4}})");
    engine::testing::write_file(cwd / "remote_config.json", R"({"OpenWorldModeTest": 2})");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    {
        // The inner scope destroys the world while the current folder is still the temporary one,
        // so a file written during shutdown would be found by the last check.
        engine::testing::TestWorld w;
        SdkSystem& sdk = install_services(w.world(), {});
        FbAnalytics& logger = w.create_with<FbAnalytics>("FbAnalytics");
        w.step();
        EXPECT_EQ(logger.dependencyStatus, 0) << "sdk_settings.json was read from the current folder";
        ASSERT_TRUE(logger.LogEvent("GamePlay_Start"));
        // Forces pending events out, so the absence of a file is not just a delayed write.
        sdk.analytics().flush();
        EXPECT_TRUE(sdk.analytics().file_path().empty());

        sdk.remote_config().fetch(std::chrono::seconds(0), nullptr);
        sdk.remote_config().wait_idle();
        sdk.remote_config().activate();
        // The decoy file in the current folder says 2; 0 shows that it was not read.
        EXPECT_EQ(sdk.remote_config().value("OpenWorldModeTest").double_value(), 0.0);
        EXPECT_TRUE(w.log().contains("remote config: no data folder; the service has no values"));
    }
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(cwd / "analytics.jsonl"));
}
