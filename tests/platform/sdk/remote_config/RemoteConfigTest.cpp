/*
 * Drives a RemoteConfig through fetch, activate and read against a JSON file in a temporary folder
 * that plays the remote service. Defaults are set first, a fetch is queued and answered on a
 * worker thread, and wait_idle() brings the test thread back in step before it looks at the
 * results. Fetched values stay out of sight until activate() puts them in force, so most tests
 * check a value on both sides of that call. The settings choose the outcome and latency of a
 * fetch, which lets failures, throttling, cancelling and stalls be played without a network.
 */
#include "platform/sdk/remote_config/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/sdk/common/SdkSettingsFile.h"
#include "support/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::testing::TempFolder;
using engine::testing::write_file;
using namespace engine::sdk;
using namespace std::chrono_literals;
using SystemClock = std::chrono::system_clock;

namespace {

// The game's five defaults.
RemoteDefaults game_defaults() {
    // The types are mixed on purpose: bool, int and text. Tests read the int entries back through
    // double_value(), so 60 must survive as 60.
    return {{"FloorID", true}, {"OpenAd", true}, {"AdDelay", 60}, {"AdIds", "scene-ids"}, {"OpenWorldModeTest", 1}};
}

// What one fetch callback saw, filled on the worker thread.
struct Completion {
    // Guards the fields below, since the worker writes them while the test thread may read them
    // through result().
    std::mutex mutex;
    // Empty until the callback has run, which lets a test tell "no answer yet" from an actual
    // status.
    std::optional<TaskStatus> status;
    std::optional<FetchInfo> info_seen;
    std::thread::id thread;
    std::chrono::steady_clock::time_point at;

    // The returned function keeps a pointer to this Completion, so the object must outlive the
    // fetch. The tests ensure that by calling wait_idle() before it leaves scope. With an sdk
    // given, the callback also records what fetch_info() says at that very moment, which can
    // differ from what it says once all fetches are done.
    std::function<void(TaskStatus)> callback(RemoteConfig* sdk = nullptr) {
        return [this, sdk](TaskStatus s) {
            std::lock_guard lock(mutex);
            status = s;
            thread = std::this_thread::get_id();
            at = std::chrono::steady_clock::now();
            if (sdk) info_seen = sdk->fetch_info();
        };
    }
    std::optional<TaskStatus> result() {
        std::lock_guard lock(mutex);
        return status;
    }
};

// TempFolder gives each test its own place for the remote file and settings, so no test sees what
// another one wrote.
struct RemoteConfigTest : ::testing::Test {
    TempFolder folder;

    // With the default arguments a fetch succeeds without added latency. The file name must match
    // the one write_remote() uses, or the fetch would find nothing.
    RemoteConfigSettings settings(FetchOutcome outcome = FetchOutcome::success, double latency = 0) {
        RemoteConfigSettings s;
        s.remote_file = folder / "remote_config.json";
        s.fetch_latency_seconds = latency;
        s.fetch_outcome = outcome;
        s.throttle_seconds = 120;
        return s;
    }
    void write_remote(const std::string& text) { write_file(folder / "remote_config.json", text); }
};

}  // namespace

TEST_F(RemoteConfigTest, DefaultsUntilFetchedValuesAreActivated) {
    // Three cases in one reply: a number with a fraction over an int default, a bool that flips
    // its default, and a key that has no default at all.
    write_remote(R"({"OpenWorldModeTest": 2.9, "FloorID": false, "Extra": "x"})");
    RemoteConfig sdk(settings());
    sdk.set_defaults(game_defaults());

    // Run before the fetch and again after it, to show that a completed fetch alone changes no
    // value.
    auto check_defaults = [&] {
        EXPECT_TRUE(sdk.value("FloorID").bool_value());
        EXPECT_TRUE(sdk.value("OpenAd").bool_value());
        EXPECT_EQ(sdk.value("AdDelay").double_value(), 60);
        EXPECT_EQ(sdk.value("AdIds").string_value(), "scene-ids");
        EXPECT_EQ(sdk.value("OpenWorldModeTest").double_value(), 1);
        EXPECT_EQ(sdk.value("OpenWorldModeTest").source(), ValueSource::default_value);
    };
    check_defaults();

    // The two system clock readings bracket the fetch, so the recorded success time can be checked
    // without knowing it exactly.
    const auto before = SystemClock::now();
    Completion done;
    sdk.fetch(1min, done.callback());
    sdk.wait_idle();
    const auto after = SystemClock::now();
    EXPECT_EQ(done.result(), TaskStatus::completed);
    check_defaults();  // fetched, not yet in force

    FetchInfo info = sdk.fetch_info();
    EXPECT_EQ(info.last_fetch_status, FetchStatus::success);
    EXPECT_GE(info.last_successful_fetch, before);
    EXPECT_LE(info.last_successful_fetch, after);

    EXPECT_TRUE(sdk.activate());
    // The default was the int 1, yet 2.9 comes back whole: the served value is not cut to the type
    // of the default.
    EXPECT_EQ(sdk.value("OpenWorldModeTest").double_value(), 2.9);
    EXPECT_EQ(sdk.value("OpenWorldModeTest").source(), ValueSource::remote_value);
    EXPECT_FALSE(sdk.value("FloorID").bool_value());
    EXPECT_EQ(sdk.value("Extra").string_value(), "x");
    EXPECT_TRUE(sdk.value("OpenAd").bool_value());  // not served remotely: the default stays
    EXPECT_EQ(sdk.value("OpenAd").source(), ValueSource::default_value);
    EXPECT_FALSE(sdk.activate()) << "nothing new to activate";

    // A key with neither a default nor a served value still gives a usable value, the empty form
    // of each type, and its source tells it apart from a real "" or 0.
    RemoteValue unknown = sdk.value("NoSuchKey");
    EXPECT_EQ(unknown.source(), ValueSource::static_value);
    EXPECT_EQ(unknown.string_value(), "");
    EXPECT_EQ(unknown.double_value(), 0);
    EXPECT_FALSE(unknown.bool_value());
}

// The bool and number readings are independent of each other. "true" is true but reads as 0, while
// "60" reads as 60 but is false, because among the numbers here just "1" counts as true.
TEST(RemoteValue, ConvertsLikeTheService) {
    struct Case {
        const char* text;
        bool as_bool;
        double as_double;
    };
    // The number must take up the whole text: "1e3" gives 1000, but "12abc" gives 0 rather than
    // 12, and the leading space in " 1" spoils both readings. Words for true are matched in either
    // case, as "TRUE" and "Y" show.
    const Case cases[] = {
        {"1", true, 1},       {"true", true, 0},   {"TRUE", true, 0}, {"t", true, 0},        {"yes", true, 0},
        {"Y", true, 0},       {"on", true, 0},     {"0", false, 0},   {"false", false, 0},   {"off", false, 0},
        {"", false, 0},       {"2.9", false, 2.9}, {"60", false, 60}, {"-3.5", false, -3.5}, {"+2", false, 2},
        {"1e3", false, 1000}, {"12abc", false, 0}, {" 1", false, 0},  {"maybe", false, 0},
    };
    for (const Case& c : cases) {
        RemoteValue v = RemoteValue::from_remote(c.text);
        EXPECT_EQ(v.string_value(), c.text);
        EXPECT_EQ(v.bool_value(), c.as_bool) << '"' << c.text << '"';
        EXPECT_EQ(v.double_value(), c.as_double) << '"' << c.text << '"';
    }
    // Values built from C++ types must have the same text as served ones. 60 and 60.0 both become
    // "60", with no trailing zeros.
    EXPECT_EQ(RemoteValue(true).string_value(), "true");
    EXPECT_EQ(RemoteValue(60).string_value(), "60");
    EXPECT_EQ(RemoteValue(60.0).string_value(), "60");
    EXPECT_EQ(RemoteValue(2.9).string_value(), "2.9");
}

TEST_F(RemoteConfigTest, RemoteJsonValuesKeepTheirTextForm) {
    // One key per JSON kind. Null becomes empty text, and the array is written back compactly, so
    // the space in [1, 2] is gone.
    write_remote(R"({"b": true, "i": 60, "d": 2.9, "s": "2.9", "n": null, "a": [1, 2]})");
    RemoteConfig sdk(settings());
    sdk.fetch(0s, nullptr);
    sdk.wait_idle();
    sdk.activate();
    EXPECT_EQ(sdk.value("b").string_value(), "true");
    EXPECT_EQ(sdk.value("i").string_value(), "60");
    EXPECT_EQ(sdk.value("d").string_value(), "2.9");
    EXPECT_EQ(sdk.value("s").double_value(), 2.9);
    EXPECT_EQ(sdk.value("n").string_value(), "");
    EXPECT_EQ(sdk.value("a").string_value(), "[1,2]");
}

TEST_F(RemoteConfigTest, EachOutcomeGivesItsTaskStatusAndFetchInformation) {
    struct Case {
        FetchOutcome outcome;
        TaskStatus task;
        FetchStatus status;
        FetchFailureReason reason;
        // Doubles as the expected result of activate() and as the choice between the served 5 and
        // the default 60.
        bool values_served;
    };
    const Case cases[] = {
        {FetchOutcome::success, TaskStatus::completed, FetchStatus::success, FetchFailureReason::invalid, true},
        {FetchOutcome::error, TaskStatus::faulted, FetchStatus::failure, FetchFailureReason::error, false},
        {FetchOutcome::throttled, TaskStatus::faulted, FetchStatus::failure, FetchFailureReason::throttled, false},
        // A cancelled task leaves the information as it was: nothing yet, reason invalid.
        {FetchOutcome::cancelled, TaskStatus::cancelled, FetchStatus::failure, FetchFailureReason::invalid, false},
    };
    write_remote(R"({"AdDelay": 5})");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.outcome));
        // A new RemoteConfig per case, so that the fetch information of one outcome cannot leak
        // into the next.
        RemoteConfig sdk(settings(c.outcome));
        sdk.set_defaults(game_defaults());
        const auto before = SystemClock::now();
        Completion done;
        sdk.fetch(1min, done.callback(&sdk));
        sdk.wait_idle();
        EXPECT_EQ(done.result(), c.task);
        FetchInfo info = sdk.fetch_info();
        EXPECT_EQ(info.last_fetch_status, c.status);
        EXPECT_EQ(info.last_failure_reason, c.reason);
        ASSERT_TRUE(done.info_seen);  // what the game's completion step reads
        EXPECT_EQ(done.info_seen->last_fetch_status, c.status);
        if (c.outcome == FetchOutcome::throttled) {
            // The end of the throttling is counted from some moment after before was read, so
            // before plus the 120 seconds from settings() is a lower bound.
            EXPECT_GE(info.throttled_until, before + 120s);
        } else {
            // Outcomes other than throttling leave the time at its zero value, the clock's epoch.
            EXPECT_EQ(info.throttled_until, SystemClock::time_point{});
        }
        EXPECT_EQ(sdk.activate(), c.values_served);
        EXPECT_EQ(sdk.value("AdDelay").double_value(), c.values_served ? 5 : 60);
    }
}

TEST_F(RemoteConfigTest, MalformedRemoteFileFailsWithAnErrorAndMissingOneServesNothing) {
    // The expected text is file:line:column. In the first input the second comma is the 15th
    // character. In the second, 1e400 is valid JSON syntax but too large for a double, and the
    // error points at column 13, where the number starts.
    for (const auto& [text, place] : {std::pair{"{\"AdDelay\": 5,,}", "remote_config.json:1:15:"},
                                      std::pair{"{\"AdDelay\": 1e400}", "remote_config.json:1:13:"}}) {
        // Replaces the file of the previous round, so each round reads its own bad text.
        write_remote(text);
        LogCapture log;
        RemoteConfig sdk(settings());
        sdk.set_defaults(game_defaults());
        Completion done;
        sdk.fetch(1min, done.callback());
        sdk.wait_idle();
        EXPECT_EQ(done.result(), TaskStatus::faulted);
        EXPECT_EQ(sdk.fetch_info().last_failure_reason, FetchFailureReason::error);
        EXPECT_TRUE(log.contains(place)) << log.lines().back();
        EXPECT_FALSE(sdk.activate());
        EXPECT_EQ(sdk.value("AdDelay").double_value(), 60);
    }
    {
        // The last bad file of the loop is still there and would fail the fetch, so it has to go
        // first.
        std::filesystem::remove(folder / "remote_config.json");
        RemoteConfig sdk(settings());
        sdk.set_defaults(game_defaults());
        Completion done;
        sdk.fetch(1min, done.callback());
        sdk.wait_idle();
        // A missing file is an empty reply, not an error: the fetch completes and the default 60
        // stays.
        EXPECT_EQ(done.result(), TaskStatus::completed);
        EXPECT_EQ(sdk.fetch_info().last_fetch_status, FetchStatus::success);
        sdk.activate();
        EXPECT_EQ(sdk.value("AdDelay").double_value(), 60);
    }
}

TEST_F(RemoteConfigTest, CompletionRunsOnTheWorkerAfterTheLatencyAndMayActivateThere) {
    write_remote(R"({"OpenWorldModeTest": 0})");
    // 0.05 seconds of latency is the 50ms checked below. start is read before the fetch is queued,
    // so the measured span cannot come out shorter than the wait.
    RemoteConfig sdk(settings(FetchOutcome::success, 0.05));
    sdk.set_defaults(game_defaults());
    std::mutex mutex;
    std::thread::id callback_thread;
    std::chrono::steady_clock::time_point called_at;
    const auto start = std::chrono::steady_clock::now();
    sdk.fetch(1min, [&](TaskStatus) {
        sdk.activate();  // as the game's completion step does, from the worker
        // Taken after activate(), so the test's own mutex is not held during a call into the SDK.
        std::lock_guard lock(mutex);
        callback_thread = std::this_thread::get_id();
        called_at = std::chrono::steady_clock::now();
    });
    sdk.wait_idle();
    // Must come after wait_idle(). Holding this mutex while waiting would block the callback that
    // the wait depends on.
    std::lock_guard lock(mutex);
    // A default thread id belongs to no thread, so this proves that the callback ran at all before
    // the next line compares threads.
    EXPECT_NE(callback_thread, std::thread::id{});
    EXPECT_NE(callback_thread, std::this_thread::get_id());
    EXPECT_GE(called_at - start, 50ms);
    // The default is 1, so a served 0 is a real value and is not mistaken for a missing one.
    EXPECT_EQ(sdk.value("OpenWorldModeTest").double_value(), 0);
}

TEST_F(RemoteConfigTest, AStalledFetchReadsPendingUntilEveryFetchHasAResult) {
    write_remote(R"({"AdDelay": 5})");
    RemoteConfig sdk(settings());
    sdk.set_defaults(game_defaults());
    // Set before the fetches are queued, so that neither can finish early.
    sdk.hold_fetches(true);
    Completion first, second;
    sdk.fetch(0s, first.callback(&sdk));
    sdk.fetch(0s, second.callback(&sdk));
    sdk.wait_idle();  // held fetches do not count
    EXPECT_EQ(sdk.fetch_info().last_fetch_status, FetchStatus::pending);
    EXPECT_FALSE(first.result());

    sdk.hold_fetches(false);
    sdk.wait_idle();
    ASSERT_TRUE(first.info_seen && second.info_seen);
    // The status describes all fetches together. When the first callback runs one fetch is still
    // open, hence pending; when the second runs none is left, hence success.
    EXPECT_EQ(first.info_seen->last_fetch_status, FetchStatus::pending) << "the second fetch was still out";
    EXPECT_EQ(second.info_seen->last_fetch_status, FetchStatus::success);
    EXPECT_EQ(sdk.fetch_info().last_fetch_status, FetchStatus::success);
}

TEST_F(RemoteConfigTest, AFetchWithinTheCacheExpiryDoesNotReadTheRemoteAgain) {
    write_remote(R"({"AdDelay": 5})");
    RemoteConfig sdk(settings());
    sdk.fetch(1h, nullptr);
    sdk.wait_idle();
    const FetchInfo first = sdk.fetch_info();
    sdk.activate();

    // The remote now says 7, but the first fetch is far younger than the one hour allowed. The
    // second fetch completes without reading the file, so the success time stays, there is nothing
    // to activate and the value remains 5.
    write_remote(R"({"AdDelay": 7})");
    Completion cached;
    sdk.fetch(1h, cached.callback());
    sdk.wait_idle();
    EXPECT_EQ(cached.result(), TaskStatus::completed);
    EXPECT_EQ(sdk.fetch_info().last_successful_fetch, first.last_successful_fetch);
    EXPECT_FALSE(sdk.activate());
    EXPECT_EQ(sdk.value("AdDelay").double_value(), 5);

    sdk.fetch(0s, nullptr);  // an expiry of zero always asks the service
    sdk.wait_idle();
    EXPECT_TRUE(sdk.activate());
    EXPECT_EQ(sdk.value("AdDelay").double_value(), 7);
}

TEST_F(RemoteConfigTest, DestroyingWithFetchesInFlightCallsNoCallback) {
    // Declared outside the block because it is read after the RemoteConfig is gone.
    std::atomic<int> calls{0};
    {
        // An hour of latency keeps the first fetch waiting and the hold keeps the second, so the
        // destructor meets both kinds. It must drop them without waiting the hour out.
        RemoteConfig sdk(settings(FetchOutcome::success, 3600));
        sdk.fetch(1min, [&](TaskStatus) { ++calls; });
        sdk.hold_fetches(true);
        sdk.fetch(1min, [&](TaskStatus) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(RemoteConfigTest, ValuesCanBeReadWhileTheWorkerFetchesAndActivates) {
    write_remote(R"({"OpenWorldModeTest": 2})");
    RemoteConfig sdk(settings());
    sdk.set_defaults(game_defaults());
    // Each callback activates on the worker while the loop below reads on this thread, which makes
    // the two overlap.
    for (int i = 0; i < 20; ++i) sdk.fetch(0s, [&](TaskStatus) { sdk.activate(); });
    double seen = 0;
    for (int i = 0; i < 2000; ++i) {
        seen = sdk.value("OpenWorldModeTest").double_value();
        // Before the first activation the default 1 is seen, afterwards the served 2. Anything
        // else would be a half-changed value.
        EXPECT_TRUE(seen == 1 || seen == 2) << seen;
        (void)sdk.fetch_info();
    }
    sdk.wait_idle();
    EXPECT_EQ(sdk.value("OpenWorldModeTest").double_value(), 2);
}

TEST_F(RemoteConfigTest, SettingsResolveTheRemoteFileInTheDataFolder) {
    // No settings file exists yet, so this shows what applies without one.
    RemoteConfigSettings defaults = load_remote_config_settings(folder.path());
    EXPECT_EQ(defaults.remote_file, folder / "remote_config.json");
    EXPECT_EQ(defaults.fetch_outcome, FetchOutcome::success);

    write_file(folder / "sdk_settings.json", R"({"remote_config": {
        "file": "tuning/remote.json", "latency_seconds": 1.5, "outcome": "throttled", "throttle_seconds": 30}})");
    RemoteConfigSettings s = load_remote_config_settings(folder.path());
    // A relative path is taken from the data folder, not from the working directory.
    EXPECT_EQ(s.remote_file, folder / "tuning/remote.json");
    EXPECT_EQ(s.fetch_latency_seconds, 1.5);
    EXPECT_EQ(s.fetch_outcome, FetchOutcome::throttled);
    EXPECT_EQ(s.throttle_seconds, 30);

    LogCapture log;
    // An unknown outcome falls back to success and the log names the setting, while the rest of
    // the section still applies. The absolute path is kept as it stands.
    write_file(folder / "sdk_settings.json", R"({"remote_config": {"outcome": "lost", "file": "/abs.json"}})");
    s = load_remote_config_settings(folder.path());
    EXPECT_EQ(s.fetch_outcome, FetchOutcome::success);
    EXPECT_EQ(s.remote_file, std::filesystem::path("/abs.json"));
    EXPECT_TRUE(log.contains("\"remote_config\".\"outcome\""));
}
