// The headless runner: the whole game without a window, at a fixed frame time and a
// seeded generator, so the same command line gives the same run. Tests, bots and CI use it.
#pragma once

#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/Modules.h"
#include "platform/app/RunDriver.h"

namespace engine {

struct ScriptEvent;

/// Reads the --script file (none: no events); false, with the message logged, when it cannot be read or a
/// line is bad.
bool read_run_script(const CommandLine& cl, std::vector<ScriptEvent>& events);

/// Runs the game headless for --frames N or --seconds S (60 frames when neither is given; with a
/// driver, until it is done), applying the --script events and the driver on the way; --replay
/// plays a recording instead (ReplayRunner.h). Answers the exit status: 0, 1 when scene data,
/// the catalogue or the build list is bad (the message is in the log), 2 for a bad script, or
/// the driver's status.
int run_headless(const CommandLine& cl, const std::vector<GameModule>& game_modules = {},
                 const RunOptions& options = {});

}  // namespace engine
