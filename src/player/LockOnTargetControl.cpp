/*
 * Adds messages and an aim marker to the kit's lock-on. UpdateLockOn compares the base's current
 * target with inTarget, the last known lock state, and sends a message to its own object when they
 * differ. on_update first replaces a dead target and then updates the marker, so the marker
 * follows the new target in the same frame.
 */
#include "player/LockOnTargetControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace {
const engine::MessageName kSetTargetLockOn("SetTargetLockOn");
const engine::MessageName kClearTargetLockOn("ClearTargetLockOn");
}  // namespace

// The base runs first because the comparison reads the target it leaves behind. A switch straight
// from one target to another sends nothing here, since inTarget is already true.
void LockOnTargetControl::UpdateLockOn(bool value) {
    engine::LockOnTarget::UpdateLockOn(value);
    if (!inTarget && currentTarget()) {
        inTarget = true;
        SetTarget();
    } else if (inTarget && !currentTarget()) {
        inTarget = false;
        engine::log_info("lock-on: {} let go", name());
        game_object().send_message(kClearTargetLockOn, engine::Required::no);
    }
}

void LockOnTargetControl::SetTarget() {
    engine::Transform* target = currentTarget();
    if (!target) return;
    engine::log_info("lock-on: {} locked on {}", name(), target->game_object().name());
    game_object().send_message(kSetTargetLockOn, engine::Ref<engine::Transform>(target), engine::Required::no);
}

// Sends no ClearTargetLockOn itself, and with inTarget already false a following UpdateLockOn that
// finds no target stays silent too.
void LockOnTargetControl::StopLockOn() {
    inTarget = false;
    ResetLockOn();
}

void LockOnTargetControl::on_update() {
    // A target that dies hands the lock to the next living candidate in the same frame.
    if (inTarget && !isCharacterAlive()) {
        ResetLockOn();
        // Must be false before UpdateLockOn, so that a new candidate counts as a fresh lock and is
        // announced through SetTarget. With no candidate UpdateLockOn sends nothing, which leaves
        // the clear message to the check below.
        inTarget = false;
        UpdateLockOn(true);
        if (!currentTarget()) {
            engine::log_info("lock-on: {} lost its target", name());
            game_object().send_message(kClearTargetLockOn, engine::Required::no);
        }
    }
    UpdateAimImage();
}

void LockOnTargetControl::UpdateAimImage() {
    const bool hasTarget = currentTarget() != nullptr;
    // With hideSprite off, the marker's active state is left alone and only its position changes.
    // Otherwise set_active is called only when the state has to flip.
    if (hideSprite && aimImage) {
        engine::GameObject& marker = aimImage->game_object();
        const bool alive = hasTarget && isCharacterAlive();
        if (alive && !marker.active_self()) {
            marker.set_active(true);
        } else if (!alive && marker.active_self()) {
            marker.set_active(false);
        }
    }
    if (hasTarget && aimImage && aimCanvas) {
        aimImage->anchored_position = target_canvas_point(*aimCanvas);
    } else if (aimCanvas && aimImage) {
        aimImage->anchored_position = {};
    }
}

void LockOnTargetControl::reflect(engine::Registry<LockOnTargetControl>& r) {
    r.base<engine::LockOnTarget>()
        .field("aimImage", &LockOnTargetControl::aimImage)
        .field("aimCanvas", &LockOnTargetControl::aimCanvas)
        .field("hideSprite", &LockOnTargetControl::hideSprite)
        .field("inTarget", &LockOnTargetControl::inTarget)
        .op("StopLockOn", &LockOnTargetControl::StopLockOn);
}
