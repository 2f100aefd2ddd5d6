/*
 * Checks how sdk_settings.json becomes typed values: the file is read once, a section is picked by
 * name, and its getters return a value or nothing. A missing file, section or key yields nothing
 * silently, whereas malformed text, a wrong type or a value out of range yields nothing and logs
 * an error. Callers can therefore fall back to a default in either case.
 */
#include "platform/sdk/common/SdkSettingsFile.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::sdk::SdkSettingsFile;
using engine::testing::TempFolder;
using engine::testing::write_file;

namespace {

struct SettingsFileTest : ::testing::Test {
    TempFolder folder;
    // Collects from the start of each test, so the error counts below are cumulative unless the
    // log is cleared.
    LogCapture log;

    SdkSettingsFile write_and_read(const std::string& text) {
        write_file(folder / "sdk_settings.json", text);
        return SdkSettingsFile::read(folder.path());
    }
};

}  // namespace

TEST_F(SettingsFileTest, MissingFileIsSilentAndEmpty) {
    SdkSettingsFile file = SdkSettingsFile::read(folder.path());
    EXPECT_FALSE(file.section("ads").number("fill_rate"));
    EXPECT_TRUE(log.lines(LogLevel::error).empty());
}

TEST_F(SettingsFileTest, ReadsEachKindOfValue) {
    SdkSettingsFile file = write_and_read(R"({"ads": {"rate": 0.25, "seed": 7, "on": true, "name": "x",
                                                      "mode": "throttled"}})");
    auto ads = file.section("ads");
    EXPECT_EQ(ads.number("rate", 0, 1), 0.25);
    EXPECT_EQ(ads.number("seed"), 7.0);  // a whole number is a number too
    EXPECT_EQ(ads.integer("seed", 0, 10), 7);
    EXPECT_EQ(ads.flag("on"), true);
    EXPECT_EQ(ads.text("name"), "x");
    // The result is the position in the list offered, so "throttled", the third entry, gives 2.
    EXPECT_EQ(ads.choice("mode", {"success", "error", "throttled"}), 2u);
    EXPECT_FALSE(ads.number("absent"));
    // "rate" exists under "ads" only; a lookup in another section must not find it.
    EXPECT_FALSE(file.section("analytics").number("rate"));
    EXPECT_TRUE(log.lines(LogLevel::error).empty());
}

TEST_F(SettingsFileTest, MalformedFileIsOneErrorWithLineAndColumnAndReadsAsEmpty) {
    SdkSettingsFile file = write_and_read("{\n  \"ads\": {\n    \"fill_rate\": 0.5,\n  }\n}\n");
    auto errors = log.lines(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    const std::string place = (folder / "sdk_settings.json").string() + ":4:3:";
    EXPECT_NE(errors[0].find(place), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("default"), std::string::npos) << errors[0];
    EXPECT_FALSE(file.section("ads").number("fill_rate"));
    EXPECT_EQ(log.lines(LogLevel::error).size(), 1u);  // reading sections adds nothing
}

TEST_F(SettingsFileTest, NumberBeyondTheDoubleRangeIsMalformedAndReadsAsEmpty) {
    SdkSettingsFile file = write_and_read("{\"ads\": {\"fill_rate\": 1e400}}");
    auto errors = log.lines(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    // Column 23 is where the number itself begins, counting from 1.
    EXPECT_NE(errors[0].find("sdk_settings.json:1:23: malformed JSON (number 1e400"), std::string::npos) << errors[0];
    EXPECT_FALSE(file.section("ads").number("fill_rate"));
}

TEST_F(SettingsFileTest, WrongValuesAreErrorsNamingSectionAndKey) {
    // Each value fails differently: text for a number, 2.0 above the maximum of 1, a fraction for
    // an integer, 1 for a boolean, a number for text, and a word not among the choices.
    SdkSettingsFile file = write_and_read(R"({"ads": {"rate": "high", "big": 2.0, "whole": 1.5, "flag": 1,
                                                      "name": 3, "mode": "sometimes"}})");
    auto ads = file.section("ads");
    EXPECT_FALSE(ads.number("rate"));
    EXPECT_FALSE(ads.number("big", 0, 1));
    EXPECT_FALSE(ads.integer("whole", 0, 10));
    EXPECT_FALSE(ads.flag("flag"));
    EXPECT_FALSE(ads.text("name"));
    EXPECT_FALSE(ads.choice("mode", {"success", "error"}));
    auto errors = log.lines(LogLevel::error);
    // One error for each failed getter call.
    ASSERT_EQ(errors.size(), 6u);
    for (const char* key : {"rate", "big", "whole", "flag", "name", "mode"}) {
        EXPECT_TRUE(log.contains(std::string("\"ads\".\"") + key + "\"")) << key;
    }
    EXPECT_TRUE(log.contains("a number from 0 to 1, found 2.0"));
    EXPECT_TRUE(log.contains("one of \"success\" \"error\", found \"sometimes\""));
}

TEST_F(SettingsFileTest, NonObjectFileOrSectionIsAnError) {
    SdkSettingsFile list = write_and_read("[1, 2]");
    EXPECT_EQ(log.lines(LogLevel::error).size(), 1u);
    EXPECT_FALSE(list.section("ads").number("x"));

    // Resets the count so that the error from the list above is not included in the next check.
    log.clear();
    SdkSettingsFile file = write_and_read(R"({"ads": 5})");
    EXPECT_FALSE(file.section("ads").number("x"));
    ASSERT_EQ(log.lines(LogLevel::error).size(), 1u);
    EXPECT_TRUE(log.contains("\"ads\": expected an object"));
}
