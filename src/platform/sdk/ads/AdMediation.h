// The ad mediation SDK stand-in. Ads are simulated: a load fills at the
// configured rate after the configured latency, every impression pays the
// configured revenue, and nothing reaches the network. Ad unit ids are the
// caller's (scene data of the game).
//
// Threads: every call may come from any thread. Every handler runs on the
// SDK's own thread, as the real SDK's callbacks do, and never after the SDK
// is destroyed. Before the initialised report nothing loads, shows or gets
// created: such calls log a warning and do nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AdsSettings.h"

namespace engine::sdk {

class AdMediation {
public:
    using InitializedHandler = std::function<void()>;
    using AdHandler = std::function<void(const std::string& ad_unit, const AdInfo& info)>;
    using RewardHandler = std::function<void(const std::string& ad_unit, const Reward& reward, const AdInfo& info)>;

    explicit AdMediation(AdsSettings settings);
    /// Pending loads, reports and timers are dropped; a handler already running is waited for.
    ~AdMediation();
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    // ---- set-up ------------------------------------------------------------
    void set_has_user_consent(bool consent);
    bool has_user_consent() const;
    void set_sdk_key(std::string key);
    std::string sdk_key() const;
    void set_test_device_advertising_ids(std::vector<std::string> ids);
    std::vector<std::string> test_device_advertising_ids() const;

    /// Replaces the handler of the initialised report.
    void set_initialized_handler(InitializedHandler handler);
    /// Reports initialised after the configured delay, on the SDK's thread. Calls after the first do nothing.
    void initialize();
    bool is_initialized() const;

    // ---- banners and medium rectangles --------------------------------------
    /// (Re)creates the unit's banner at `position`: hidden, loading, no extra parameters.
    void create_banner(const std::string& ad_unit, AdPosition position);
    void set_banner_extra_parameter(const std::string& ad_unit, const std::string& key, const std::string& value);
    void show_banner(const std::string& ad_unit);
    void hide_banner(const std::string& ad_unit);
    /// (Re)creates the unit's medium rectangle at `position`: hidden and loading.
    void create_mrec(const std::string& ad_unit, AdPosition position);
    void show_mrec(const std::string& ad_unit);
    void hide_mrec(const std::string& ad_unit);

    // ---- full-screen ads --------------------------------------------------------
    // A load while one is loading or ready does nothing. Showing takes the ready ad (the unit
    // needs a new load) and puts it on screen until dismissed; showing one that is not ready,
    // or while another full-screen ad is up, does nothing.
    bool is_interstitial_ready(const std::string& ad_unit) const;
    void load_interstitial(const std::string& ad_unit);
    void show_interstitial(const std::string& ad_unit);
    bool is_rewarded_ad_ready(const std::string& ad_unit) const;
    void load_rewarded_ad(const std::string& ad_unit);
    void show_rewarded_ad(const std::string& ad_unit);
    bool is_app_open_ad_ready(const std::string& ad_unit) const;
    void load_app_open_ad(const std::string& ad_unit);
    void show_app_open_ad(const std::string& ad_unit);

    // ---- reports ------------------------------------------------------------------
    /// Each impression of that format: a banner or rectangle that is visible with an ad loaded, or
    /// a full-screen ad shown.
    void set_revenue_paid_handler(AdFormat format, AdHandler handler);
    /// A full-screen ad of that format left the screen (interstitial, rewarded, app-open).
    void set_hidden_handler(AdFormat format, AdHandler handler);
    /// A rewarded video was dismissed after playing to the end; comes before its hidden report.
    void set_reward_received_handler(RewardHandler handler);

    // ---- screen -------------------------------------------------------------------
    /// What is on screen now, for the desktop's overlays and for tests.
    AdScreen screen() const;
    /// Closes the full-screen ad (the overlay's close button; tests). Nothing when none is up.
    void dismiss_fullscreen();

    /// Blocks until no load, report or timer is pending. Never call it from a handler.
    void wait_idle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdk
