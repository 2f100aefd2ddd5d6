#include "firearms/WeaponBehavior.h"

void WeaponBehavior::reflect(engine::Registry<WeaponBehavior>& r) {
    r.field("haveWeapon", &WeaponBehavior::haveWeapon);
}
