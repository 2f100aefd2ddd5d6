// Makes the melee equipment's component classes and state behaviours known to scene data and
// animator controllers by name.
#pragma once

void register_melee_equipment_types();
