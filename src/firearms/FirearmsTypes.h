// Makes the firearm's component classes known to scene data by name.
#pragma once

void register_firearms_types();
