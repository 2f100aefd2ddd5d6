// Registration of the front end: its component classes known to scene data by name. (The
// outside links it opens are read by the game state's install, which the level controller
// shares.)
#pragma once

void register_frontend_types();
