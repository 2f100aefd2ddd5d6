#include "firearms/FirearmsTypes.h"

#include "firearms/WeaponBehavior.h"

void register_firearms_types() { engine::component_type<WeaponBehavior>(); }
