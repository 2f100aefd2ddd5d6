#include "platform/prefs/PrefsSystem.h"

#include "platform/core/World.h"

namespace engine {

PrefsSystem::PrefsSystem(std::unique_ptr<PrefStore> store) : store_(std::move(store)) {}

void PrefsSystem::end_frame(World&) { store_->commit(); }

void PrefsSystem::app_pause(World&, bool paused) {
    // A paused phone game may be killed without another frame: save now.
    if (paused) store_->commit();
}

void PrefsSystem::app_quit(World&) { store_->commit(); }

PrefStore* prefs(World& world) {
    PrefsSystem* s = world.system<PrefsSystem>();
    return s ? &s->store() : nullptr;
}

}  // namespace engine
