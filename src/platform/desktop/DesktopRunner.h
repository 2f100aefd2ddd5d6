// The desktop runner: the whole game in a window, in real time, with sound and real input.
// Shares its start-up with the headless runner (GameSession); only how frames are driven differs.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/Modules.h"
#include "platform/app/RunDriver.h"

namespace engine {
class World;
namespace sdk {
class AdMediation;
}
}  // namespace engine

namespace engine::desktop {

struct DesktopRunOptions {
    /// Finds the ad SDK whose ads the window overlays (the game's services own it); may be empty.
    std::function<sdk::AdMediation*(World&)> find_ads;
    /// The run's driver (--bot), as the headless runner takes it.
    RunOptions run;
};

/// Runs the game in a window until it is closed or the game quits (or for --frames N /
/// --seconds S). With --screenshot FILE.png the run steps at the fixed frame time, so the
/// picture is the same every time, and writes the last frame (after --frames N, 60 by default).
/// Answers the exit status, or nullopt when no window could be opened: the caller runs
/// headless then.
std::optional<int> run_desktop(const CommandLine& cl, const std::vector<GameModule>& game_modules,
                               const DesktopRunOptions& options = {});

}  // namespace engine::desktop
