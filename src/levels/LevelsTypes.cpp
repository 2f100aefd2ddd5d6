#include "levels/LevelsTypes.h"

#include "levels/L6Script.h"

void register_levels_types() { engine::component_type<L6Script>(); }
