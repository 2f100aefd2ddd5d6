// Makes the enemy AI's component classes known to scene data by name.
#pragma once

void register_ai_types();
