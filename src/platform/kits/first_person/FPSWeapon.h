// What the first-person shooter kit knows of a weapon it carries. The game's weapon behaviour
// derives from this class: the weapon list gives and selects weapons by these fields, the iron
// sights place the weapon by its positions and zoom settings, the player's aim assist switches
// its fire mode, the shell component reads its shell settings, and the NPC soldiers listen to its
// last shot time. The kit never sees the rest of the weapon.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class FPSWeapon : public Behaviour {
public:
    /// The pickup that stands for this weapon in the world.
    Ref<GameObject> weaponDropObj;
    /// The player carries this weapon: only carried weapons can be selected.
    bool haveWeapon = false;
    /// Its place in the weapon list (the list sets it before its first frame).
    int32_t weaponNumber = 0;
    /// One shot per trigger press; the aim assist clears it while the crosshair rests on an enemy.
    bool semiAuto = false;
    /// Shots cannot be heard by NPC soldiers.
    bool silentShots = false;
    /// Empty hands: never fires.
    bool unarmed = false;
    /// 0 for guns; for melee weapons the seconds from the start of a swing to its hit test.
    float meleeSwingDelay = 0.0f;
    /// Game time of the last shot (soldiers hear shots for 2 s after it).
    float shootStartTime = -16.0f;

    bool showAimingCrosshair = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false;

    /// Weapon holder positions (metres, camera space) when not aiming, aiming and sprinting.
    float weaponUnzoomXPosition = -0.02f, weaponUnzoomYPosition = 0.0127f, weaponUnzoomZPosition = 0.0f;
    float weaponZoomXPosition = -0.07f, weaponZoomYPosition = 0.032f, weaponZoomZPosition = 0.0f;
    float weaponSprintXPosition = 0.075f, weaponSprintYPosition = 0.0075f, weaponSprintZPosition = 0.0f;
    bool canZoom = true;
    /// Field of view in degrees while aiming, and the look sensitivity factor then.
    float zoomFOV = 55.0f;
    float zoomSensitivity = 0.3f;
    float swayAmountUnzoomed = 1.0f;
    float swayAmountZoomed = 1.0f;
    /// Uses the pistol sprint pose and the shorter recovery after it.
    bool PistolSprintAnim = false;
    float sprintBobAmountX = 1.0f, sprintBobAmountY = 1.0f;
    float walkBobAmountX = 1.0f, walkBobAmountY = 1.0f;
    float proneBobAmountX = 1.0f, proneBobAmountY = 1.0f;
    /// How far each shot pushes the weapon back towards the player, hip and aiming (metres).
    float kickBackAmtUnzoom = -0.025f;
    float kickBackAmtZoom = -0.0175f;
    /// Spin of an ejected shell (turns per second up and sideways) and its life in seconds.
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int32_t shellDuration = 5;

    bool is_gun() const { return !unarmed && meleeSwingDelay <= 0.0f; }

    static void reflect(Registry<FPSWeapon>& r);
};

}  // namespace engine
