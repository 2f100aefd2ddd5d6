// A headless world with the three SDKs in their test form: everything answers at
// once (no latency, full fill, rewards on any dismissal), the wall clock is the
// test's own, and the analytics events are captured.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/analytics/EventCapture.h"
#include "services/AdsManagerWrapper.h"
#include "services/FbAnalytics.h"
#include "services/RemoteValues.h"
#include "services/SdkSystem.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace services_test {

inline const std::string inter_id = "inter-unit";
inline const std::string rewarded_id = "rewarded-unit";
inline const std::string banner_id = "banner-unit";
inline const std::string rect_id = "rect-unit";
inline const std::string app_open_id = "app-open-unit";

inline SdkSettings instant_sdks(const engine::testing::TempFolder& folder) {
    SdkSettings s;
    s.remote_config.remote_file = folder / "remote_config.json";
    s.remote_config.fetch_latency_seconds = 0;
    s.remote_config.throttle_seconds = 120;
    s.ads.load_latency_seconds = 0;
    s.ads.initialize_delay_seconds = 0;
    s.ads.rewarded_video_seconds = 0;
    s.ads.revenue_per_impression = 0.25;
    s.ads.network_name = "Some Network";
    return s;
}

class ServicesWorld {
public:
    using Adjust = std::function<void(SdkSettings&)>;

    explicit ServicesWorld(Adjust adjust = nullptr) {
        SdkSettings s = instant_sdks(folder);
        if (adjust) adjust(s);
        sdk = &w->add_system<SdkSystem>(s, folder.path());
        sdk->set_utc_clock([this] { return now; });
        events = std::make_unique<engine::sdk::EventCapture>(sdk->analytics());
    }
    ~ServicesWorld() {
        // Nothing the SDK threads still do may outlive the world's objects.
        sdk->ads().wait_idle();
        sdk->remote_config().wait_idle();
    }

    /// Lets every SDK thread finish, then runs one frame (which drains what they posted),
    /// then lets the threads finish what that frame asked of them.
    void settle() {
        sdk->ads().wait_idle();
        sdk->remote_config().wait_idle();
        w.step();
        sdk->ads().wait_idle();
        sdk->remote_config().wait_idle();
    }

    void write_remote(const std::string& json) { engine::testing::write_file(folder / "remote_config.json", json); }

    FbAnalytics& analytics_logger() { return w.create_with<FbAnalytics>("FbAnalytics"); }
    /// An analytics logger whose dependency check has answered.
    FbAnalytics& ready_analytics_logger() {
        FbAnalytics& logger = analytics_logger();
        settle();
        return logger;
    }

    AdsManagerWrapper& ads_manager(const std::string& name = "AdsManager") {
        AdsManagerWrapper& m = w.create_with<AdsManagerWrapper>(name);
        m.SdkKey = "sdk-key";
        m.InterID = inter_id;
        m.RewardedID = rewarded_id;
        m.BannerID = banner_id;
        m.RectBannerID = rect_id;
        m.AppOpenID = app_open_id;
        m.TestDevices = {"device-1"};
        return m;
    }
    /// An ads manager whose SDK has reported initialised, with its first ads loaded.
    AdsManagerWrapper& started_ads_manager() {
        AdsManagerWrapper& m = ads_manager();
        m.initialize(true);
        settle();
        return m;
    }

    engine::sdk::AdMediation& ads() { return sdk->ads(); }
    std::vector<std::string> event_names() const { return events->names(); }

    engine::testing::TempFolder folder;  // first: outlives the world's SDKs
    engine::testing::TestWorld w;
    SdkSystem* sdk = nullptr;
    std::unique_ptr<engine::sdk::EventCapture> events;
    UtcTime now =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::sys_days{std::chrono::year{2024} / 5 / 1});
};

}  // namespace services_test
