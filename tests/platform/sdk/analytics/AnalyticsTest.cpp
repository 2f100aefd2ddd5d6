/*
 * Follows analytics events from log_event to two places: an EventCapture attached in memory, and
 * analytics.jsonl, which holds one JSON object per line in the fixture's temporary folder. The
 * tests read that file only after flush() or after the Analytics object is destroyed, because
 * either one ends with the queued events written. Dependency results travel separately, through a
 * MainThreadQueue that the test drains by hand and that therefore decides when and on which thread
 * the callback runs. The last test covers loading the dependency status from the settings file.
 */
#include "platform/sdk/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/analytics/EventCapture.h"
#include "support/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::MainThreadQueue;
using engine::testing::read_lines;
using engine::testing::TempFolder;
using engine::testing::write_file;
using namespace engine::sdk;
using nlohmann::json;

namespace {

// Fractional seconds since the Unix epoch, on the wall clock, so that the result can be compared
// with the "time" value of a written event.
double now_seconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct AnalyticsTest : ::testing::Test {
    TempFolder folder;

    // Reads the whole file again on each call, so call it only once the events are written. The
    // index in the result is the line's position in the file.
    std::vector<json> file_lines() {
        std::vector<json> out;
        for (const std::string& line : read_lines(folder / "analytics.jsonl")) {
            out.push_back(json::parse(line));  // throws, failing the test, on a line that is not JSON
        }
        return out;
    }
};

}  // namespace

// ---- dependency check ----------------------------------------------------------------

namespace engine::sdk {

// Found by gtest next to the enum, so that the cases below are named after their status.
static void PrintTo(DependencyStatus status, std::ostream* os) {
    // Indexed by the numeric value of the enum, so the order here must match the enumerators.
    // Status 3 prints as "unavailable_missing", which agrees with the settings test below, where 3
    // loads as that status.
    static constexpr const char* names[] = {"available",
                                            "unavailable_disabled",
                                            "unavailable_invalid",
                                            "unavailable_missing",
                                            "unavailable_permission",
                                            "unavailable_update_required",
                                            "unavailable_updating",
                                            "unavailable_other"};
    const int code = static_cast<int>(status);
    // A value outside the table is printed as a number instead of reading past the array: 8
    // becomes "status 8".
    if (code >= 0 && code < static_cast<int>(std::size(names)))
        *os << names[code];
    else
        *os << "status " << code;
}

}  // namespace engine::sdk

// AnalyticsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DependencyCheck : public AnalyticsTest, public ::testing::WithParamInterface<DependencyStatus> {};

TEST_P(DependencyCheck, ResultArrivesOnTheMainThreadOnlyAtALaterDrain) {
    Analytics analytics({GetParam()}, folder.path());
    MainThreadQueue queue;
    std::optional<DependencyStatus> result;
    std::thread::id delivered_on;
    // The callback writes to locals by reference, so the queue has to be drained while they are
    // still in scope. The optional tells "not called yet" apart from every real status.
    analytics.check_and_fix_dependencies(queue, [&](DependencyStatus s) {
        result = s;
        delivered_on = std::this_thread::get_id();
    });
    EXPECT_FALSE(result) << "the check must never answer inside the call";
    queue.drain();
    // Must be an ASSERT, since dereferencing an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, GetParam());
    EXPECT_EQ(delivered_on, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Statuses, DependencyCheck,
                         ::testing::Values(DependencyStatus::available, DependencyStatus::unavailable_missing,
                                           DependencyStatus::unavailable_other));

TEST_F(AnalyticsTest, NoDependencyResultOnceTheSdkIsGone) {
    MainThreadQueue queue;
    bool called = false;
    {
        // The inner scope destroys the SDK while its result is still pending and the queue lives
        // on, so the later drain() must not run the callback.
        Analytics analytics({}, folder.path());
        analytics.check_and_fix_dependencies(queue, [&](DependencyStatus) { called = true; });
    }
    queue.drain();
    EXPECT_FALSE(called);
}

TEST_F(AnalyticsTest, UnavailableSdkRecordsNothingEvenWithCollectionOn) {
    Analytics analytics({DependencyStatus::unavailable_invalid}, folder.path());
    EventCapture capture(analytics);
    // Switched on explicitly so that the status alone can explain why nothing is recorded.
    analytics.set_collection_enabled(true);
    analytics.log_event("GamePlay_Start", "Level", 3);
    analytics.log_event("Mainmenu_Start");
    analytics.flush();
    EXPECT_TRUE(capture.events().empty());
    // Even after flush() the file must not exist, which is stricter than an empty file.
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
}

// ---- events ---------------------------------------------------------------------------

TEST_F(AnalyticsTest, EventsAreRecordedBeforeAnyDependencyCheckWhileCollectionIsOn) {
    // The game's own logger drops plain events until the check passes; the SDK records what it gets.
    Analytics analytics({}, folder.path());
    EventCapture capture(analytics);
    EXPECT_TRUE(analytics.collection_enabled());
    analytics.log_event("GamePlay_Start", "Level", 1);
    EXPECT_EQ(capture.names(), std::vector<std::string>{"GamePlay_Start"});
}

TEST_F(AnalyticsTest, EventsReachTheFileAsJsonLinesInOrderWithTheirParameters) {
    const double before = now_seconds();
    Analytics analytics({}, folder.path());
    EventCapture capture(analytics);
    analytics.log_event("Mainmenu_Start");
    analytics.log_event("GamePlay_LevelComplete", "Level", 4);
    analytics.log_event("ad_impression", {{"ad_platform", "AppLovin"},
                                          {"ad_source", "Local Network"},
                                          {"ad_unit_name", "unit-7"},
                                          {"ad_format", "REWARDED"},
                                          {"value", 0.0125},
                                          {"currency", "USD"}});
    analytics.flush();
    const double after = now_seconds();

    std::vector<json> lines = file_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "Mainmenu_Start");
    // An event logged without parameters still carries "params", as an empty object.
    EXPECT_EQ(lines[0]["params"], json::object());
    EXPECT_EQ(lines[1]["name"], "GamePlay_LevelComplete");
    // The type needs its own check because nlohmann compares numbers by value, so 4.0 would also
    // equal 4.
    EXPECT_TRUE(lines[1]["params"]["Level"].is_number_integer());
    EXPECT_EQ(lines[1]["params"]["Level"], 4);
    EXPECT_EQ(lines[2]["name"], "ad_impression");
    EXPECT_EQ(lines[2]["params"]["ad_unit_name"], "unit-7");
    EXPECT_TRUE(lines[2]["params"]["value"].is_number_float());
    EXPECT_DOUBLE_EQ(lines[2]["params"]["value"].get<double>(), 0.0125);
    for (const json& line : lines) {
        ASSERT_TRUE(line["time"].is_number());
        // The second of slack on both sides keeps rounding of the written time from failing the
        // test.
        EXPECT_GE(line["time"].get<double>(), before - 1);
        EXPECT_LE(line["time"].get<double>(), after + 1);
    }
    // The parameters keep the order they were given in.
    const std::string raw = read_lines(folder / "analytics.jsonl")[2];
    // Parsed objects can't show the order, because nlohmann::json sorts its keys, so the raw text
    // is searched. Each search starts at the front of the line, and a key out of order is found at
    // a smaller position than the one before it. Starting from 0 works because the opening brace
    // takes that position.
    std::size_t last = 0;
    for (const char* key : {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}) {
        std::size_t at = raw.find(std::string("\"") + key + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }

    // The capture sees the same events, in the same order, with typed parameters.
    std::vector<AnalyticsEvent> events = capture.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(capture.names(), (std::vector<std::string>{"Mainmenu_Start", "GamePlay_LevelComplete", "ad_impression"}));
    // Stops the test before a null result could be dereferenced below.
    ASSERT_NE(events[1].find("Level"), nullptr);
    EXPECT_EQ(events[1].find("Level")->value, ParameterValue(std::int64_t{4}));
    ASSERT_EQ(events[2].parameters.size(), 6u);
    EXPECT_EQ(events[2].parameters[0], Parameter("ad_platform", "AppLovin"));
    EXPECT_EQ(events[2].parameters[4], Parameter("value", 0.0125));
    // File and capture must carry the same timestamp, not two clock readings. The macro allows
    // four units in the last place, which for epoch seconds near 1.7e9 is just under a
    // microsecond.
    EXPECT_DOUBLE_EQ(events[2].time, lines[2]["time"].get<double>());
}

TEST_F(AnalyticsTest, CollectionOffDropsEventsUntilSwitchedBackOn) {
    Analytics analytics({}, folder.path());
    EventCapture capture(analytics);
    analytics.log_event("kept_1");
    analytics.set_collection_enabled(false);
    // One dropped call for each form of log_event: name only, single parameter and parameter list.
    // Events logged while collection is off are not held back for later, as the names below show.
    analytics.log_event("dropped_plain");
    analytics.log_event("dropped_int", "n", 1);
    analytics.log_event("dropped_list", {{"k", "v"}});
    analytics.set_collection_enabled(true);
    analytics.log_event("kept_2");
    analytics.flush();
    EXPECT_EQ(capture.names(), (std::vector<std::string>{"kept_1", "kept_2"}));
    std::vector<json> lines = file_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "kept_2");
}

TEST_F(AnalyticsTest, ShutdownWritesWhatIsQueuedAndALaterRunAppends) {
    {
        Analytics first({}, folder.path());
        // The running number makes a lost or reordered line visible in the checks below.
        for (int i = 0; i < 50; ++i) first.log_event("first_run", "i", i);
    }  // no flush(): the destructor must write everything
    {
        // Opening the same folder again must append, giving 50 + 1 = 51 lines, and not truncate
        // the first run's output.
        Analytics second({}, folder.path());
        second.log_event("second_run");
    }
    std::vector<json> lines = file_lines();
    ASSERT_EQ(lines.size(), 51u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(lines[i]["params"]["i"], i);
    EXPECT_EQ(lines[50]["name"], "second_run");
}

TEST_F(AnalyticsTest, EventsFromManyThreadsAreAllWrittenEachThreadInItsOrder) {
    constexpr int threads = 4, per_thread = 200;
    Analytics analytics({}, folder.path());
    EventCapture capture(analytics);
    {
        // The jthread destructors join at the end of this scope, so every event is logged before
        // flush() is called.
        std::vector<std::jthread> loggers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is captured by value because the loop variable changes while the
            // threads run.
            loggers.emplace_back([&, t] {
                for (int i = 0; i < per_thread; ++i) analytics.log_event("thread_" + std::to_string(t), "i", i);
            });
        }
    }
    analytics.flush();
    std::vector<json> lines = file_lines();
    ASSERT_EQ(lines.size(), std::size_t(threads * per_thread));
    std::vector<int> next(threads, 0);
    for (const json& line : lines) {
        // "thread_" is 7 characters long, so "thread_3" leaves "3".
        int t = std::stoi(line["name"].get<std::string>().substr(7));
        // Lines of different threads may interleave freely, but next[t] holds the number due from
        // thread t, so each thread's own events must count up from 0 without gaps.
        EXPECT_EQ(line["params"]["i"], next[t]++);
    }
    std::vector<AnalyticsEvent> captured = capture.events();
    ASSERT_EQ(captured.size(), lines.size());
    // Capture and file must also agree on how the threads interleaved, not just on which events
    // occurred.
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(captured[k].name, lines[k]["name"]);
}

TEST_F(AnalyticsTest, CaptureRecordsOnlyWhileItLivesAndMayOutliveTheSdk) {
    // Held by pointer so that the test can end the SDK's life before the capture's.
    auto analytics = std::make_unique<Analytics>(AnalyticsSettings{}, folder.path());
    analytics->log_event("before_capture");
    auto capture = std::make_unique<EventCapture>(*analytics);
    analytics->log_event("seen");
    { EventCapture short_lived(*analytics); }
    // A second capture has come and gone by now; its removal must leave the first one attached.
    analytics->log_event("seen_too");
    analytics.reset();
    EXPECT_EQ(capture->names(), (std::vector<std::string>{"seen", "seen_too"}));
    capture->clear();
    EXPECT_TRUE(capture->events().empty());
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsOneErrorAndEventsStillReachTheCapture) {
    // A regular file stands where the folder should be, so analytics.jsonl can't be created
    // beneath it.
    write_file(folder / "not_a_folder", "");
    LogCapture log;
    Analytics analytics({}, folder / "not_a_folder");
    EventCapture capture(analytics);
    analytics.log_event("a");
    analytics.log_event("b");
    analytics.flush();
    EXPECT_EQ(capture.names(), (std::vector<std::string>{"a", "b"}));
    // Two events and a flush still give a single error, so the failure is not reported again for
    // each event.
    EXPECT_EQ(log.lines(LogLevel::error).size(), 1u);
    EXPECT_TRUE(log.contains("analytics.jsonl"));
}

// ---- settings -------------------------------------------------------------------------

TEST_F(AnalyticsTest, SettingsReadTheDependencyStatus) {
    // No settings file exists yet, so this is the default.
    EXPECT_EQ(load_analytics_settings(folder.path()).dependency_status, DependencyStatus::available);
    write_file(folder / "sdk_settings.json", R"({"analytics": {"dependency_status": 3}})");
    EXPECT_EQ(load_analytics_settings(folder.path()).dependency_status, DependencyStatus::unavailable_missing);

    LogCapture log;
    // 9 lies beyond the last status, 7, so the load falls back to available and logs the section
    // and key at fault.
    write_file(folder / "sdk_settings.json", R"({"analytics": {"dependency_status": 9}})");
    EXPECT_EQ(load_analytics_settings(folder.path()).dependency_status, DependencyStatus::available);
    EXPECT_TRUE(log.contains("\"analytics\".\"dependency_status\""));
}
