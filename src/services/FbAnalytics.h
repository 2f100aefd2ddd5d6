// The analytics logger: forwards the game's named events to the analytics SDK
// once the SDK's dependency check has reported it available. One instance for
// the whole run, created with the first scene and kept across scene loads.
//
//     if (FbAnalytics::ins) FbAnalytics::ins->LogEvent("GamePlay_LevelComplete");
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SdkSystem;

class FbAnalytics : public engine::Behaviour {
public:
    /// The SDK's code for "unavailable for another reason" until the check answers; 0 is available.
    int32_t dependencyStatus = 7;
    /// Plain events are dropped (not queued) until this is true.
    bool analyticsReady = false;

    /// The single instance; empty when none exists (callers test it first).
    static engine::Ref<FbAnalytics> ins;

    void on_create() override;

    /// An event without parameters; dropped while analytics is not ready. True when the SDK took it,
    /// and then the engine log gets the line "event <name>".
    bool LogEvent(const std::string& info);
    /// An event with one integer parameter; passed on whether or not analytics is ready. True when
    /// the SDK took it.
    bool LogEvent(const std::string& info, const std::string& parameterName, int64_t parameterValue);

    static void reflect(engine::Registry<FbAnalytics>& r);

private:
    void OnDependencyCheck(int32_t status);

    SdkSystem* sdk_ = nullptr;
};
