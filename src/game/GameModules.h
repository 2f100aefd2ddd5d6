// The game's own subsystems as the runners take them: the one list the executable and the tests
// that play the whole game share.
#pragma once

#include <vector>

#include "platform/app/Modules.h"

/// The game's subsystems, in start-up order.
const std::vector<engine::GameModule>& game_modules();
