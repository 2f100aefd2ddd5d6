/*
 * Gives the remote configuration SDK a set of defaults, starts a fetch, activates what arrives and
 * answers typed questions by key. Before iniliaze has succeeded the accessors return built-in
 * answers without asking the SDK; afterwards they read through getRemoteValue. The fetch completes
 * on another thread and touches only the SDK object and the log. The static moment Time1ForAds
 * paces the ad delay question.
 */
#include "services/RemoteValues.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <chrono>
#include <ctime>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"

engine::Ref<RemoteValues> RemoteValues::Instance;
UtcTime RemoteValues::Time1ForAds = utc_time_long_ago();

namespace {

// Both statics outlive a world, so the reset returns them to an empty reference and year 1;
// otherwise one world's holder and pacing would carry into the next.
const bool statics_registered = engine::register_statics_reset("RemoteValues", [] {
    RemoteValues::Instance = engine::Ref<RemoteValues>();
    RemoteValues::Time1ForAds = utc_time_long_ago();
});

constexpr const char* key_floor_id = "FloorID";
constexpr const char* key_open_ad = "OpenAd";
constexpr const char* key_ad_delay = "AdDelay";
constexpr const char* key_ad_ids = "AdIds";
constexpr const char* key_mode_test = "OpenWorldModeTest";

// The service keeps fetched values this long before a new fetch asks it again.
constexpr std::chrono::seconds fetch_cache_expiry{60};

std::string date_time_text(std::chrono::system_clock::time_point t) {
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(std::chrono::system_clock::to_time_t(t)));
}

}  // namespace

void RemoteValues::reflect(engine::Registry<RemoteValues>& r) {
    r.field("AdIds", &RemoteValues::AdIds)
        .field("is_initialized", &RemoteValues::is_initialized)
        .op("iniliaze", &RemoteValues::iniliaze)
        .op("setTime1ForAds", &RemoteValues::setTime1ForAds);
}

void RemoteValues::log(const std::string& msg) { engine::log_info("RemoteConfig::{}", msg); }

void RemoteValues::on_create() {
    Instance = this;
    sdk_ = world().system<SdkSystem>();
    world().keep_across_scenes(game_object());
}

// A repeated call after success returns at once, so the fetch is not started twice. Without an
// SdkSystem the flag stays false and the accessors keep their built-in answers.
void RemoteValues::iniliaze() {
    if (is_initialized) return;
    if (!sdk_) {
        engine::log_warning(
            "object \"{}\", RemoteValues: the world has no SdkSystem (install_services); "
            "the defaults stay in force",
            name());
        return;
    }
    defaults.clear();
    defaults.emplace(key_floor_id, true);
    defaults.emplace(key_open_ad, true);
    defaults.emplace(key_ad_delay, 60);
    defaults.emplace(key_ad_ids, AdIds);
    defaults.emplace(key_mode_test, 1);
    // Registered before the fetch starts, so a question asked while it is under way already has an
    // answer.
    sdk_->remote_config().set_defaults(defaults);
    FetchDataAsync();
    // The accessors read the SDK from here on; until activation it answers the defaults.
    is_initialized = true;
}

void RemoteValues::FetchDataAsync() {
    log("Fetching data...");
    // The completion runs on the SDK's worker: it writes log lines and activates, nothing else.
    engine::sdk::RemoteConfig* config = &sdk_->remote_config();
    // Captures the SDK object and not this, so the completion cannot reach the component's fields
    // from the worker thread; log is static and can be called without an instance.
    config->fetch(fetch_cache_expiry, [config](engine::sdk::TaskStatus task) {
        switch (task) {
            case engine::sdk::TaskStatus::cancelled:
                log("Fetch canceled.");
                break;
            case engine::sdk::TaskStatus::faulted:
                log("Fetch encountered an error.");
                break;
            case engine::sdk::TaskStatus::completed:
                log("Fetch completed successfully!");
                break;
        }
        // The task's outcome is only logged; what happens next depends on the status the SDK
        // reports here, so a cancelled or faulted task passes through this second switch too.
        const engine::sdk::FetchInfo info = config->fetch_info();
        switch (info.last_fetch_status) {
            case engine::sdk::FetchStatus::success:
                // Until this call the accessors go on answering the defaults, even though the new
                // values have arrived.
                config->activate();
                log(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                date_time_text(info.last_successful_fetch)));
                break;
            case engine::sdk::FetchStatus::failure:
                switch (info.last_failure_reason) {
                    case engine::sdk::FetchFailureReason::throttled:
                        log("Fetch throttled until " + date_time_text(info.throttled_until));
                        break;
                    case engine::sdk::FetchFailureReason::error:
                        log("Fetch failed for unknown reason");
                        break;
                    case engine::sdk::FetchFailureReason::invalid:
                        break;
                }
                break;
            case engine::sdk::FetchStatus::pending:
                log("Latest Fetch call still pending.");
                break;
        }
    });
}

// Each question also writes a log line with the value as text, so asking every frame would flood
// the log. Without an SDK the result is a default-constructed value.
engine::sdk::RemoteValue RemoteValues::getRemoteValue(const std::string& key) {
    if (!sdk_) return {};
    log("Getting Remote Value for Key: " + key + " Value:" + sdk_->remote_config().value(key).string_value());
    return sdk_->remote_config().value(key);
}

bool RemoteValues::isFloorIDEnabled() { return is_initialized ? getRemoteValue(key_floor_id).bool_value() : true; }

bool RemoteValues::isOpenAdEnabled() { return is_initialized ? getRemoteValue(key_open_ad).bool_value() : true; }

// The built-in answer is the same scene text that iniliaze registers as the default, so both paths
// agree until fetched values are activated.
std::string RemoteValues::ReturnAdIds() { return is_initialized ? getRemoteValue(key_ad_ids).string_value() : AdIds; }

// ModePositionTest cuts the number to a whole one and uses it as a zero-based index: 0 picks the
// first mode entry, and the registered default 1 the second.
double RemoteValues::ModeNumberPos() { return is_initialized ? getRemoteValue(key_mode_test).double_value() : 0.0; }

// Asking has a side effect: a true answer restarts the count from now, so the next one needs a
// full delay again. With a delay of 60 and a start at 12:00:00, asking at 12:01:00 gives 60 and
// false, because the test is strict; asking at 12:01:01 gives 61 and true, and the count runs on
// from there.
bool RemoteValues::isDealayCompleteForAds() {
    if (!is_initialized) return false;
    const UtcTime now = sdk_->utc_now();
    const double seconds_passed = seconds_between(Time1ForAds, now);
    const double ad_delay = getRemoteValue(key_ad_delay).double_value();
    log(fmt::format("Value for Ad Delay is:{}", ad_delay));
    log(fmt::format("Value for SecondsPassed is: {}", seconds_passed));
    if (seconds_passed > ad_delay) {
        Time1ForAds = now;
        return true;
    }
    return false;
}

// Restarts the ad delay without asking about it. The cast is needed because the system clock may
// tick finer than UtcTime's microseconds, and chrono allows no implicit conversion that loses
// precision.
void RemoteValues::setTime1ForAds() {
    Time1ForAds = sdk_ ? sdk_->utc_now()
                       : std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}
