/*
 * Requests component_type once for each of the four component classes; a further class needs its
 * own line here.
 */
#include "firearms/FirearmsTypes.h"

#include "firearms/CameraKick.h"
#include "firearms/RangeDummy.h"
#include "firearms/RangeReport.h"
#include "firearms/WeaponBehavior.h"

void register_firearms_types() {
    engine::component_type<WeaponBehavior>();
    engine::component_type<CameraKick>();
    engine::component_type<RangeReport>();
    engine::component_type<RangeDummy>();
}
