// Wires the preference store into the frame loop: the writes of a frame reach the disk in
// one commit at its end, and at once when the game is paused or quits.
#pragma once

#include <memory>

#include "platform/core/System.h"
#include "platform/prefs/PrefStore.h"

namespace engine {

class World;

class PrefsSystem : public System {
public:
    explicit PrefsSystem(std::unique_ptr<PrefStore> store);

    PrefStore& store() { return *store_; }

    void end_frame(World&) override;
    void app_pause(World&, bool paused) override;
    void app_quit(World&) override;

private:
    std::unique_ptr<PrefStore> store_;
};

/// The world's preference store, or nullptr when the world has none (components then skip
/// the step, as the game's rule for missing references says).
PrefStore* prefs(World& world);

}  // namespace engine
