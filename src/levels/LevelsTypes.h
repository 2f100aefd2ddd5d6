// Makes the level scripts' component classes known to scene data by name.
#pragma once

void register_levels_types();
