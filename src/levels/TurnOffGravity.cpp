/*
 * Starting looks up the target's body and the input ids once; each update then turns the axis and
 * the swing button into pushes on that body. Without a body the updates do nothing.
 */
#include "levels/TurnOffGravity.h"

#include "levels/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr int kDefaultLayer = 0;
constexpr const char* kHorizontal = "Horizontal";
}  // namespace

void TurnOffGravity::on_start() {
    if (auto* physics = world().system<engine::PhysicsWorld>())
        physics->ignore_layer_collision(kDefaultLayer, kDefaultLayer, true);
    if (levels::require(*this, "target", target)) {
        body_ = target->game_object().get<engine::PhysicsBody>();
        if (!body_) levels::log_missing(*this, "target's PhysicsBody");
    }
    input_ = world().system<engine::Input>();
    if (input_) {
        horizontal_ = input_->axis_id(kHorizontal);
        if (!swingButton.empty()) swing_ = input_->button_id(swingButton);
    }
}

void TurnOffGravity::on_update() {
    if (!body_) return;
    // Without an input system the axis counts as 0, and only buttonPressed can still push.
    const float h = input_ ? input_->get_axis(horizontal_) : 0.0f;
    body_->add_force(force1 * h);
    const bool held = input_ && swing_ && input_->get_button(swing_);
    // The flag and the named button are joined by "or", so holding both adds force1 once. With the
    // axis at 1 and a button held, the update adds 2 * force1 in all.
    if (buttonPressed || held) body_->add_force(force1);
}

void TurnOffGravity::swingButtonDown() { buttonPressed = true; }

void TurnOffGravity::swingButtonUp() { buttonPressed = false; }

void TurnOffGravity::reflect(engine::Registry<TurnOffGravity>& r) {
    r.field("target", &TurnOffGravity::target)
        .field("force1", &TurnOffGravity::force1)
        .field("buttonPressed", &TurnOffGravity::buttonPressed)
        .field("swingButton", &TurnOffGravity::swingButton)
        .op("swingButtonDown", &TurnOffGravity::swingButtonDown)
        .op("swingButtonUp", &TurnOffGravity::swingButtonUp);
}
