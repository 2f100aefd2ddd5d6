// Makes the level flow's component classes known to scene data by name, and hands
// the heroine's shared health to the player kits.
#pragma once

void register_gamestate_types();
