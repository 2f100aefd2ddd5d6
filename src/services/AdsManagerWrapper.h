// The ads manager: starts the ad mediation SDK once the player has answered the
// consent screen and shows banners, medium rectangles, interstitials, rewarded
// videos and app-open ads on request. One instance for the whole run, created
// with the first scene and kept across scene loads.
//
//     if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowInterstitial();
//
// The SDK reports on its own thread. Those reports never touch this component:
// the initialised report and the revenue reports are posted to the main thread,
// and the reward report only raises isRewarded, which the next frame consumes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "services/SdkSystem.h"

namespace engine {
class MainThreadQueue;
class Text;
}  // namespace engine

class AdsManagerWrapper : public engine::Behaviour {
public:
    /// The single instance; empty when none exists (callers test it first).
    static engine::Ref<AdsManagerWrapper> Instance;
    /// Moment from which the app-open pacing counts; year 1 until the first resume passes.
    static UtcTime Time1ForAds;

    /// Where the game puts its ads, in the SDK's position codes: banners top-centre,
    /// medium rectangles bottom-right.
    static constexpr int32_t BannerPos = 1;
    static constexpr int32_t RectBannerPos = 8;

    // Scene data.
    std::string SdkKey;
    std::string InterID;
    std::string RewardedID;
    std::string BannerID;
    std::string RectBannerID;
    std::string AppOpenID;
    std::vector<std::string> TestDevices;
    /// Optional: shows the manager's last diagnostic line on screen.
    engine::Ref<engine::Text> _log;

    /// The reward action of the rewarded video shown last; stays set after it has run.
    std::function<void()> RewardHandle;
    /// Raised by the SDK's reward report (on the SDK's thread), consumed by the next frame step.
    /// Shared with the report, so a report still running never writes into a destroyed component.
    std::shared_ptr<std::atomic<bool>> isRewarded = std::make_shared<std::atomic<bool>>(false);
    /// True once the SDK has reported itself initialised; until then every show, hide and
    /// availability operation is inert.
    bool InitSucceded = false;

    void on_create() override;
    void on_update() override;
    void on_app_pause(bool paused) override;

    void initialize(bool agree);
    /// `pos` is an ad position code 0 to 8 (1: top-centre).
    void ShowBanner(int32_t pos);
    void HideBanner();
    /// `pos` is an ad position code 0 to 8 (8: bottom-right).
    void ShowRectBanner(int32_t pos);
    void HideRectBanner();
    void ShowInterstitial();
    /// `_Reward` runs on the main thread once the video has paid out; may be empty.
    void ShowRewardedVideo(std::function<void()> _Reward);
    bool IsRewardedVideoAvailable();
    void ShowAppOpen();
    void Log(const std::string& text);
    bool isDealayCompleteForAds();
    void setTime1ForAds();

    static void reflect(engine::Registry<AdsManagerWrapper>& r);

private:
    void OnSdkInitialized();
    UtcTime utc_now() const;

    SdkSystem* sdk_ = nullptr;
};
