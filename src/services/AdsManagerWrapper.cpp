/*
 * Drives the ad SDK from the consent answer to the revenue reports. initialize passes on consent
 * and keys and starts the SDK; its report is posted to the main thread, where OnSdkInitialized
 * opens the InitSucceded gate, loads the first ads and installs the reload and revenue handlers. A
 * reward travels from the SDK's thread through the shared isRewarded flag to on_update, which runs
 * RewardHandle. Resuming the app leads to an app-open attempt, spaced by the static Time1ForAds.
 */
#include "services/AdsManagerWrapper.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"

using engine::sdk::AdFormat;
using engine::sdk::AdInfo;
using engine::sdk::AdMediation;

engine::Ref<AdsManagerWrapper> AdsManagerWrapper::Instance;
// A start far in the past lets the first resume pass the pacing test at once, unless
// setTime1ForAds has run before it.
UtcTime AdsManagerWrapper::Time1ForAds = utc_time_long_ago();

namespace {

// The callback puts both statics back to their starting values, so neither an old instance nor an
// old pacing time survives a reset.
const bool statics_registered = engine::register_statics_reset("AdsManagerWrapper", [] {
    AdsManagerWrapper::Instance = engine::Ref<AdsManagerWrapper>();
    AdsManagerWrapper::Time1ForAds = utc_time_long_ago();
});

// App-open ads on return to the foreground: at most one attempt per this many seconds.
constexpr double app_open_pacing_seconds = 30.0;

constexpr const char* impression_event = "ad_impression";

// The SDK takes positions, the game speaks in the SDK's codes; a bad code in scene data is
// reported rather than guessed at.
std::optional<engine::sdk::AdPosition> position_of(int32_t code, std::string_view what) {
    // An empty result tells the caller to stop: code 9, for example, is logged and yields no
    // position.
    auto pos = engine::sdk::ad_position_from_code(code);
    if (!pos) engine::log_error("AdsManagerWrapper.{}: ad position {} is not a code 0 to 8; nothing shown", what, code);
    return pos;
}

// Runs on the ad SDK's thread: hands the impression to the main thread, where the analytics
// logger's state may be read.
AdMediation::AdHandler impression_reporter(SdkSystem* sdk, engine::MainThreadQueue* main_thread) {
    // Both pointers are captured as they are, so the SDK system and the queue must outlive the
    // handler.
    return [sdk, main_thread](const std::string&, const AdInfo& info) {
        // The values are copied out of info here, because the posted task runs after this call and
        // cannot rely on the reference.
        std::vector<engine::sdk::Parameter> parameters = {
            {"ad_platform", "AppLovin"}, {"ad_source", info.network_name}, {"ad_unit_name", info.ad_unit_identifier},
            {"ad_format", info.format},  {"value", info.revenue},          {"currency", "USD"},
        };
        main_thread->post([sdk, parameters = std::move(parameters)] {
            // Readiness is tested when the task runs; an impression that finds analytics not ready
            // is dropped, not queued.
            if (FbAnalytics::ins && FbAnalytics::ins->analyticsReady)
                sdk->analytics().log_event(impression_event, parameters);
        });
    };
}

}  // namespace

void AdsManagerWrapper::reflect(engine::Registry<AdsManagerWrapper>& r) {
    r.field("SdkKey", &AdsManagerWrapper::SdkKey)
        .field("InterID", &AdsManagerWrapper::InterID)
        .field("RewardedID", &AdsManagerWrapper::RewardedID)
        .field("BannerID", &AdsManagerWrapper::BannerID)
        .field("RectBannerID", &AdsManagerWrapper::RectBannerID)
        .field("AppOpenID", &AdsManagerWrapper::AppOpenID)
        .field("TestDevices", &AdsManagerWrapper::TestDevices)
        .field("_log", &AdsManagerWrapper::_log)
        .op("initialize", &AdsManagerWrapper::initialize)
        .op("ShowBanner", &AdsManagerWrapper::ShowBanner)
        .op("HideBanner", &AdsManagerWrapper::HideBanner)
        .op("ShowRectBanner", &AdsManagerWrapper::ShowRectBanner)
        .op("HideRectBanner", &AdsManagerWrapper::HideRectBanner)
        .op("ShowInterstitial", &AdsManagerWrapper::ShowInterstitial)
        .op("ShowAppOpen", &AdsManagerWrapper::ShowAppOpen)
        .op("Log", &AdsManagerWrapper::Log)
        .op("setTime1ForAds", &AdsManagerWrapper::setTime1ForAds);
}

void AdsManagerWrapper::on_create() {
    // Reloading the first scene brings a second manager along; the first one keeps the SDK.
    if (Instance && Instance.get() != this) {
        // The duplicate returns with sdk_ still null, so a call to its initialize does nothing.
        world().destroy(game_object());
        return;
    }
    Instance = this;
    // Without an SdkSystem this object is still the Instance, but initialize returns early and
    // InitSucceded stays false, which keeps the show and hide methods from reaching the null sdk_.
    sdk_ = world().system<SdkSystem>();
    if (!sdk_)
        engine::log_warning(
            "object \"{}\", AdsManagerWrapper: the world has no SdkSystem (install_services); "
            "no ad will be shown",
            name());
    world().keep_across_scenes(game_object());
}

void AdsManagerWrapper::on_update() {
    // exchange reads and clears in one step, so a report arriving in between is not lost. Two
    // reports before the same frame run the reward once.
    if (!isRewarded->exchange(false)) return;
    // A copy: the reward may well ask for the next video, which replaces RewardHandle.
    if (std::function<void()> reward = RewardHandle) reward();
}

void AdsManagerWrapper::on_app_pause(bool paused) {
    // Only the return to the foreground matters; going to the background is ignored.
    if (paused) return;
    if (isDealayCompleteForAds()) ShowAppOpen();
}

void AdsManagerWrapper::initialize(bool agree) {
    if (!sdk_) return;
    AdMediation& ads = sdk_->ads();
    // The player's own answer reaches the SDK: a "no" must never be passed on as a "yes".
    ads.set_has_user_consent(agree);
    Log("InitCalled");
    engine::MainThreadQueue* main_thread = &world().main_thread();
    // The handler is set before the SDK starts, so the report finds it in place. The reference is
    // tested again on the main thread, since the component may be gone by then.
    ads.set_initialized_handler([main_thread, self = engine::Ref<AdsManagerWrapper>(this)] {
        main_thread->post([self] {
            if (self) self->OnSdkInitialized();
        });
    });
    ads.set_sdk_key(SdkKey);
    ads.set_test_device_advertising_ids(TestDevices);
    // Starting comes last, after consent, handler, key and test devices have been handed over.
    ads.initialize();
}

void AdsManagerWrapper::OnSdkInitialized() {
    // A repeated report changes nothing: the first loads and the handlers are set up once.
    if (InitSucceded) return;
    InitSucceded = true;
    Log("InitSuccess");
    AdMediation& ads = sdk_->ads();
    // Ads are loaded ahead because the show methods only show one that is ready.
    ads.load_interstitial(InterID);
    ads.load_rewarded_ad(RewardedID);
    ads.load_app_open_ad(AppOpenID);

    // These run on the SDK's thread; they hold copies of what they need, never this component.
    AdMediation* sdk_ads = &ads;
    // Closing an ad loads its successor. The unit id is copied, so a later change to InterID does
    // not reach this handler. App-open ads get no such handler, as ShowAppOpen asks for the next
    // one itself.
    ads.set_hidden_handler(AdFormat::interstitial, [sdk_ads, unit = InterID](const std::string&, const AdInfo&) {
        sdk_ads->load_interstitial(unit);
    });
    ads.set_hidden_handler(AdFormat::rewarded, [sdk_ads, unit = RewardedID](const std::string&, const AdInfo&) {
        sdk_ads->load_rewarded_ad(unit);
    });
    engine::MainThreadQueue* main_thread = &world().main_thread();
    for (AdFormat format :
         {AdFormat::rewarded, AdFormat::banner, AdFormat::mrec, AdFormat::interstitial, AdFormat::app_open})
        ads.set_revenue_paid_handler(format, impression_reporter(sdk_, main_thread));
}

void AdsManagerWrapper::ShowBanner(int32_t pos) {
    if (!InitSucceded) return;
    auto position = position_of(pos, "ShowBanner");
    if (!position) return;
    AdMediation& ads = sdk_->ads();
    ads.create_banner(BannerID, *position);
    ads.set_banner_extra_parameter(BannerID, "adaptive_banner", "true");
    ads.show_banner(BannerID);
}

void AdsManagerWrapper::HideBanner() {
    if (!InitSucceded) return;
    sdk_->ads().hide_banner(BannerID);
}

void AdsManagerWrapper::ShowRectBanner(int32_t pos) {
    if (!InitSucceded) return;
    auto position = position_of(pos, "ShowRectBanner");
    if (!position) return;
    sdk_->ads().create_mrec(RectBannerID, *position);
    sdk_->ads().show_mrec(RectBannerID);
}

void AdsManagerWrapper::HideRectBanner() {
    if (!InitSucceded) return;
    sdk_->ads().hide_mrec(RectBannerID);
}

void AdsManagerWrapper::ShowInterstitial() {
    if (!InitSucceded) return;
    AdMediation& ads = sdk_->ads();
    if (ads.is_interstitial_ready(InterID)) {
        ads.show_interstitial(InterID);
    } else {
        // Nothing is shown by this call; the load serves a later one.
        ads.load_interstitial(InterID);
    }
}

void AdsManagerWrapper::ShowRewardedVideo(std::function<void()> _Reward) {
    if (!InitSucceded) return;
    AdMediation& ads = sdk_->ads();
    // The SDK's thread touches nothing but the flag; the reward itself runs in on_update.
    ads.set_reward_received_handler(
        [flag = isRewarded](const std::string&, const engine::sdk::Reward&, const AdInfo&) { flag->store(true); });
    // With no video ready the call only asks for one: _Reward is not kept and the earlier
    // RewardHandle stays.
    if (!ads.is_rewarded_ad_ready(RewardedID)) {
        ads.load_rewarded_ad(RewardedID);
        return;
    }
    // Stored before the show, so the action is in place when the reward report arrives.
    RewardHandle = std::move(_Reward);
    ads.show_rewarded_ad(RewardedID);
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    if (!InitSucceded) return false;
    return sdk_->ads().is_rewarded_ad_ready(RewardedID);
}

void AdsManagerWrapper::ShowAppOpen() {
    if (!InitSucceded) return;
    AdMediation& ads = sdk_->ads();
    if (ads.is_app_open_ad_ready(AppOpenID)) ads.show_app_open_ad(AppOpenID);
    // Requested whether or not an ad was shown, so a later resume can find one ready.
    ads.load_app_open_ad(AppOpenID);
}

void AdsManagerWrapper::Log(const std::string& text) {
    engine::log_info("{}", text);
    if (_log) _log->set_text(text);
}

bool AdsManagerWrapper::isDealayCompleteForAds() {
    const UtcTime now = utc_now();
    // A pass moves the stamp and a refusal does not: after a pass at 0 s, a resume at 20 s is
    // refused and one at 31 s passes. The stamp moves even if no ad turns out to be ready.
    if (seconds_between(Time1ForAds, now) > app_open_pacing_seconds) {
        Time1ForAds = now;
        return true;
    }
    return false;
}

// Restarts the wait, so a resume within the next 30 seconds makes no app-open attempt.
void AdsManagerWrapper::setTime1ForAds() { Time1ForAds = utc_now(); }

UtcTime AdsManagerWrapper::utc_now() const {
    // Pacing follows the SDK system's clock when there is one; otherwise the system clock, cut to
    // whole microseconds.
    if (sdk_) return sdk_->utc_now();
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}
