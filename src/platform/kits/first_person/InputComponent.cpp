/*
 * Samples buttons and axes once per frame into plain fields that the rest of the kit reads.
 * on_create turns the configured names into ids, and sample() uses those ids from then on. A press
 * is kept across frames until a physics step has had the chance to see it, so short taps are not
 * lost when frames outnumber steps.
 */
#include "platform/kits/first_person/InputComponent.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void InputComponent::on_create() {
    input_ = world().system<Input>();
    // With no input system the ids are never looked up, and sample() returns before using them.
    if (!input_) {
        log_warning("{}: the world has no input system; the player stands still", log_place());
        return;
    }
    // Names are resolved only here, so changing a button or axis name later has no effect on the
    // ids in use.
    fire_ = input_->button_id(fireButton);
    zoom_ = input_->button_id(zoomButton);
    reload_ = input_->button_id(reloadButton);
    fire_mode_ = input_->button_id(fireModeButton);
    fire_mode_pad_ = input_->button_id(fireModePadButton);
    jump_ = input_->button_id(jumpButton);
    sprint_ = input_->button_id(sprintButton);
    crouch_ = input_->button_id(crouchButton);
    next_ = input_->button_id(nextWeaponButton);
    previous_ = input_->button_id(previousWeaponButton);
    move_x_ = input_->axis_id(moveXAxis);
    move_y_ = input_->axis_id(moveYAxis);
    look_x_ = input_->axis_id(lookXAxis);
    look_y_ = input_->axis_id(lookYAxis);
    pad_look_x_ = input_->axis_id(padLookXAxis);
    pad_look_y_ = input_->axis_id(padLookYAxis);
}

// The first call in a frame reads the devices; later calls in that frame only note whether one of
// them came from a physics step. This keeps the values the same for all readers within a frame.
void InputComponent::sample(bool in_physics_step) {
    if (!input_) return;
    const int64_t frame = world().time().frame_count();
    if (frame == sampled_frame_) {
        stepped_ = stepped_ || in_physics_step;
        return;
    }
    // The first touch shows the on-screen controls; touched_ then stays set, so they are not
    // switched on again.
    if (!touched_ && input_->touch_count() > 0) {
        touched_ = true;
        if (touchControls) touchControls->set_active(true);
    }
    // Has to be read before stepped_ is overwritten, as it asks about the previous sampled frame.
    const bool carry = !stepped_;
    sampled_frame_ = frame;
    stepped_ = in_physics_step;
    // A jump pressed in frame 10 with no physics step stays true in frame 11. If a step samples in
    // frame 11, frame 12 clears it unless the button goes down again.
    auto press = [&](bool& field, Input::ButtonId id) { field = input_->get_button_down(id) || (carry && field); };
    // Held states are replaced, not carried. A fireHold set by the aim assist therefore lasts
    // until the first sample of a later frame.
    fireHold = input_->get_button(fire_);
    press(firePress, fire_);
    zoomHold = input_->get_button(zoom_);
    press(zoomPress, zoom_);
    press(reloadPress, reload_);
    press(fireModePress, fire_mode_);
    press(xboxDpadUpPress, fire_mode_pad_);
    press(jumpPress, jump_);
    jumpHold = input_->get_button(jump_);
    sprintHold = input_->get_button(sprint_);
    press(crouchPress, crouch_);
    press(selectNextPress, next_);
    press(selectPreviousPress, previous_);
    moveX = input_->get_axis(move_x_);
    moveY = input_->get_axis(move_y_);
    // Both sources are added, so they work together; only the pad's share is scaled by
    // padLookSpeed.
    lookX = input_->get_axis(look_x_) + input_->get_axis(pad_look_x_) * padLookSpeed;
    lookY = input_->get_axis(look_y_) + input_->get_axis(pad_look_y_) * padLookSpeed;
}

// The held buttons and the move axes are registered; the press fields and the look values are not.
void InputComponent::reflect(Registry<InputComponent>& r) {
    r.field("fireButton", &InputComponent::fireButton)
        .field("zoomButton", &InputComponent::zoomButton)
        .field("reloadButton", &InputComponent::reloadButton)
        .field("fireModeButton", &InputComponent::fireModeButton)
        .field("fireModePadButton", &InputComponent::fireModePadButton)
        .field("jumpButton", &InputComponent::jumpButton)
        .field("sprintButton", &InputComponent::sprintButton)
        .field("crouchButton", &InputComponent::crouchButton)
        .field("nextWeaponButton", &InputComponent::nextWeaponButton)
        .field("previousWeaponButton", &InputComponent::previousWeaponButton)
        .field("moveXAxis", &InputComponent::moveXAxis)
        .field("moveYAxis", &InputComponent::moveYAxis)
        .field("lookXAxis", &InputComponent::lookXAxis)
        .field("lookYAxis", &InputComponent::lookYAxis)
        .field("padLookXAxis", &InputComponent::padLookXAxis)
        .field("padLookYAxis", &InputComponent::padLookYAxis)
        .field("padLookSpeed", &InputComponent::padLookSpeed)
        .field("touchControls", &InputComponent::touchControls)
        .field("fireHold", &InputComponent::fireHold)
        .field("zoomHold", &InputComponent::zoomHold)
        .field("sprintHold", &InputComponent::sprintHold)
        .field("moveX", &InputComponent::moveX)
        .field("moveY", &InputComponent::moveY);
}

}  // namespace engine
