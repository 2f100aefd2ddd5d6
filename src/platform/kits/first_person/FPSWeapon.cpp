/*
 * Binds the weapon fields to the names by which they can be reached without knowing the C++ class.
 * The weapon logic lives in derived classes; nothing here runs per frame.
 */
#include "platform/kits/first_person/FPSWeapon.h"

namespace engine {

// Each data member of the class is listed, settings and running state alike: shootStartTime and
// haveWeapon stand beside the positions and bob amounts. A new field needs its own line here, or
// it cannot be set by name. is_gun() is left out because it is worked out from unarmed and
// meleeSwingDelay, so those two are the ones to set.
void FPSWeapon::reflect(Registry<FPSWeapon>& r) {
    // The string and the member pointer are paired by hand. Many neighbours share the type float,
    // so a name bound to the wrong axis or to the wrong pose still compiles; check both halves
    // when adding or copying a line.
    r.field("weaponDropObj", &FPSWeapon::weaponDropObj)
        .field("haveWeapon", &FPSWeapon::haveWeapon)
        .field("weaponNumber", &FPSWeapon::weaponNumber)
        .field("semiAuto", &FPSWeapon::semiAuto)
        .field("silentShots", &FPSWeapon::silentShots)
        .field("unarmed", &FPSWeapon::unarmed)
        .field("meleeSwingDelay", &FPSWeapon::meleeSwingDelay)
        .field("shootStartTime", &FPSWeapon::shootStartTime)
        .field("showAimingCrosshair", &FPSWeapon::showAimingCrosshair)
        .field("droppable", &FPSWeapon::droppable)
        .field("addsToTotalWeaps", &FPSWeapon::addsToTotalWeaps)
        .field("dropWillDupe", &FPSWeapon::dropWillDupe)
        .field("weaponUnzoomXPosition", &FPSWeapon::weaponUnzoomXPosition)
        .field("weaponUnzoomYPosition", &FPSWeapon::weaponUnzoomYPosition)
        .field("weaponUnzoomZPosition", &FPSWeapon::weaponUnzoomZPosition)
        .field("weaponZoomXPosition", &FPSWeapon::weaponZoomXPosition)
        .field("weaponZoomYPosition", &FPSWeapon::weaponZoomYPosition)
        .field("weaponZoomZPosition", &FPSWeapon::weaponZoomZPosition)
        .field("weaponSprintXPosition", &FPSWeapon::weaponSprintXPosition)
        .field("weaponSprintYPosition", &FPSWeapon::weaponSprintYPosition)
        .field("weaponSprintZPosition", &FPSWeapon::weaponSprintZPosition)
        .field("canZoom", &FPSWeapon::canZoom)
        .field("zoomFOV", &FPSWeapon::zoomFOV)
        .field("zoomSensitivity", &FPSWeapon::zoomSensitivity)
        .field("swayAmountUnzoomed", &FPSWeapon::swayAmountUnzoomed)
        .field("swayAmountZoomed", &FPSWeapon::swayAmountZoomed)
        .field("PistolSprintAnim", &FPSWeapon::PistolSprintAnim)
        .field("sprintBobAmountX", &FPSWeapon::sprintBobAmountX)
        .field("sprintBobAmountY", &FPSWeapon::sprintBobAmountY)
        .field("walkBobAmountX", &FPSWeapon::walkBobAmountX)
        .field("walkBobAmountY", &FPSWeapon::walkBobAmountY)
        .field("proneBobAmountX", &FPSWeapon::proneBobAmountX)
        .field("proneBobAmountY", &FPSWeapon::proneBobAmountY)
        .field("kickBackAmtUnzoom", &FPSWeapon::kickBackAmtUnzoom)
        .field("kickBackAmtZoom", &FPSWeapon::kickBackAmtZoom)
        .field("shellRotateUp", &FPSWeapon::shellRotateUp)
        .field("shellRotateSide", &FPSWeapon::shellRotateSide)
        .field("shellDuration", &FPSWeapon::shellDuration);
}

}  // namespace engine
