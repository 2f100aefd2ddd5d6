// Plays a recording back headless (--replay FILE): the same first scene, seed, screen and stored
// progress, then frame by frame the recorded frame lengths, devices, named axes and buttons,
// clicks and platform events. The game's own components do the rest again, so the replay is the
// recorded run exactly: every few seconds its state's digest is held against the recording's,
// and at the end the final digest.
//
// A recording made by another build of the game, or of a scene whose data has changed, is
// refused with exit_bad_arguments (it would drift silently); a replay whose state leaves the
// recording's ends with exit_run_failed, naming the frame.
#pragma once

#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/Modules.h"

namespace engine {

int run_replay(const CommandLine& cl, const std::vector<GameModule>& game_modules);

}  // namespace engine
