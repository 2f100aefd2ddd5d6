// The heroine's lock-on, on the third-person camera's object. It turns the kit's target search
// into the camera's lock-on: it keeps the locked target, moves to another living target when
// the current one dies, tells the camera ("SetTargetLockOn" with the target, "ClearTargetLockOn")
// and moves an aim marker over the target on screen. The kit drives it with the named
// messages "UpdateLockOn" (the lock-on button) and "ChangeTarget" (+1 / -1).
//
// The aim marker's rectangle is anchored at the canvas's bottom-left corner, so its anchored
// position is the target's point on the canvas.
#pragma once

#include "platform/core/Ref.h"
#include "platform/kits/third_person/LockOnTarget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

class LockOnTargetControl : public engine::LockOnTarget {
public:
    // Scene data.
    engine::Ref<engine::RectTransform> aimImage;
    engine::Ref<engine::Canvas> aimCanvas;
    /// Show the marker only while a living target is locked.
    bool hideSprite = true;
    /// A target is locked and the camera has been told.
    bool inTarget = false;

    void UpdateLockOn(bool value) override;
    void SetTarget() override;
    /// Leaves the lock-on.
    void StopLockOn();

    void on_update() override;

    static void reflect(engine::Registry<LockOnTargetControl>& r);

private:
    void UpdateAimImage();
};
