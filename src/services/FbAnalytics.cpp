/*
 * Gates plain analytics events behind the SDK's dependency check. on_create starts the check, and
 * its answer reaches OnDependencyCheck, which on success starts the remote values, enables
 * collection and raises analyticsReady. From then on the one-argument LogEvent forwards events.
 */
#include "services/FbAnalytics.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "services/RemoteValues.h"
#include "services/SdkSystem.h"

engine::Ref<FbAnalytics> FbAnalytics::ins;

namespace {
const bool statics_registered =
    engine::register_statics_reset("FbAnalytics", [] { FbAnalytics::ins = engine::Ref<FbAnalytics>(); });
}  // namespace

void FbAnalytics::reflect(engine::Registry<FbAnalytics>& r) {
    // LogEvent is overloaded, so a lambda picks the one-argument form; its bool result is dropped.
    r.field("dependencyStatus", &FbAnalytics::dependencyStatus)
        .field("analyticsReady", &FbAnalytics::analyticsReady)
        .op_fn<std::string>("LogEvent", [](FbAnalytics& self, const std::string& info) { self.LogEvent(info); });
}

void FbAnalytics::on_create() {
    // The component created last takes over the reference.
    ins = this;
    sdk_ = world().system<SdkSystem>();
    if (sdk_) {
        // The answer comes back through the world's main-thread queue, in a later frame.
        engine::Ref<FbAnalytics> self(this);
        // The callback holds a reference and tests it, since the component may be gone when the
        // answer comes.
        sdk_->analytics().check_and_fix_dependencies(world().main_thread(), [self](engine::sdk::DependencyStatus s) {
            if (self) self->OnDependencyCheck(static_cast<int32_t>(s));
        });
    } else {
        engine::log_warning(
            "object \"{}\", FbAnalytics: the world has no SdkSystem (install_services); "
            "analytics stays off",
            name());
    }
    world().keep_across_scenes(game_object());
}

void FbAnalytics::OnDependencyCheck(int32_t status) {
    dependencyStatus = status;
    // Any other status is recorded and leaves analyticsReady as it was. sdk_ is not null below, as
    // the check is only started with an SdkSystem.
    if (status != static_cast<int32_t>(engine::sdk::DependencyStatus::available)) return;
    // Remote values are worth fetching only once the SDKs are known to work.
    if (RemoteValues::Instance) RemoteValues::Instance->iniliaze();
    sdk_->analytics().set_collection_enabled(true);
    // Raised after collection is enabled, so no plain event is forwarded before that.
    analyticsReady = true;
}

bool FbAnalytics::LogEvent(const std::string& info) {
    if (!analyticsReady || !sdk_) return false;
    sdk_->analytics().log_event(info);
    // A headless run shows the events as the analytics service received them.
    engine::log_info("event {}", info);
    return true;
}

bool FbAnalytics::LogEvent(const std::string& info, const std::string& parameterName, int64_t parameterValue) {
    if (!sdk_) return false;
    sdk_->analytics().log_event(info, parameterName, parameterValue);
    return true;
}
