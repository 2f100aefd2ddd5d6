// The remote configuration holder: registers the game's default values with the
// remote configuration SDK, fetches the service's values once per run, activates
// them and answers typed questions about them. Started by the analytics logger
// once the analytics SDK has passed its dependency check. One instance for the
// whole run, kept across scene loads.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/remote_config/RemoteConfig.h"
#include "services/SdkSystem.h"

class RemoteValues : public engine::Behaviour {
public:
    /// The single instance; empty when none exists.
    static engine::Ref<RemoteValues> Instance;
    /// Moment from which this holder's own ad-delay test counts; year 1 at first.
    static UtcTime Time1ForAds;

    /// True once the defaults are registered and the fetch has started.
    bool is_initialized = false;
    /// The defaults handed to the SDK.
    engine::sdk::RemoteDefaults defaults;
    /// Default of "AdIds" (scene data).
    std::string AdIds;

    void on_create() override;

    void iniliaze();
    engine::sdk::RemoteValue getRemoteValue(const std::string& key);
    bool isFloorIDEnabled();
    bool isOpenAdEnabled();
    std::string ReturnAdIds();
    double ModeNumberPos();
    bool isDealayCompleteForAds();
    void setTime1ForAds();
    /// Writes "RemoteConfig::" + `msg` to the engine log. Any thread.
    static void log(const std::string& msg);

    static void reflect(engine::Registry<RemoteValues>& r);

private:
    void FetchDataAsync();

    SdkSystem* sdk_ = nullptr;
};
