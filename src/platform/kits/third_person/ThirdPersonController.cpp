/*
 * Drives the player's character, mostly from the physics step: it polls input, turns presses into
 * actions, moves her by action or by locomotion, then refreshes stamina, camera state, HUD and
 * animator. Messages, trigger volumes and ragdoll calls arrive between those stages and change the
 * same state, which the next step picks up. One action runs at a time: start_action records it
 * with its clock and start position, and finish_action undoes what it changed. What she can
 * interact with sits in a single slot, filled by the trigger callbacks and tested for facing at
 * the end of a step. Death and ragdoll both suspend movement, and revive clears both.
 */
#include "platform/kits/third_person/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/third_person/INeckSnapTarget.h"
#include "platform/kits/third_person/MeleeCombat.h"
#include "platform/kits/third_person/Ragdoll.h"
#include "platform/kits/third_person/ThirdPersonCamera.h"
#include "platform/kits/third_person/ThirdPersonHud.h"
#include "platform/kits/third_person/TriggerAction.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace engine {
namespace {

// The tags of the volumes she acts in.
constexpr const char* climb_tag = "ClimbUp";
constexpr const char* jump_over_tag = "JumpOver";
constexpr const char* snap_neck_tag = "SnapNeck";

// A function-local static is built on first use, so the name does not depend on the initialisation
// order of globals in other translation units.
const MessageName& msg_update_lock_on() {
    static const MessageName m("UpdateLockOn");
    return m;
}
const MessageName& msg_change_target() {
    static const MessageName m("ChangeTarget");
    return m;
}

const std::string& camera_default() {
    static const std::string s = "Default";
    return s;
}
const std::string& camera_crouch() {
    static const std::string s = "Crouch";
    return s;
}
const std::string& camera_strafing() {
    static const std::string s = "Strafing";
    return s;
}

/// She faces a volume when she looks within this many degrees of its forward.
constexpr float facing_degrees = 70.0f;

}  // namespace

// The strings are the names these members go by outside C++, so they need not match the spelling
// here: "ragdolled" stands for the private ragdolled_. Renaming a member is harmless as long as
// its string stays.
void ThirdPersonController::reflect(Registry<ThirdPersonController>& r) {
    r.field("actionsController", &ThirdPersonController::actionsController)
        .field("starting_health", &ThirdPersonController::starting_health)
        .field("current_health", &ThirdPersonController::current_health)
        .field("max_stamina", &ThirdPersonController::max_stamina)
        .field("current_stamina", &ThirdPersonController::current_stamina)
        .field("stamina_recovery", &ThirdPersonController::stamina_recovery)
        .field("input_enabled", &ThirdPersonController::input_enabled)
        .field("lock_movement", &ThirdPersonController::lock_movement)
        .field("move_input", &ThirdPersonController::move_input)
        .field("walk_speed", &ThirdPersonController::walk_speed)
        .field("run_speed", &ThirdPersonController::run_speed)
        .field("sprint_speed", &ThirdPersonController::sprint_speed)
        .field("crouch_speed", &ThirdPersonController::crouch_speed)
        .field("strafe_speed", &ThirdPersonController::strafe_speed)
        .field("roll_speed", &ThirdPersonController::roll_speed)
        .field("acceleration", &ThirdPersonController::acceleration)
        .field("turn_speed", &ThirdPersonController::turn_speed)
        .field("air_speed", &ThirdPersonController::air_speed)
        .field("crouch_height", &ThirdPersonController::crouch_height)
        .field("roll_time", &ThirdPersonController::roll_time)
        .field("climb_time", &ThirdPersonController::climb_time)
        .field("jump_over_time", &ThirdPersonController::jump_over_time)
        .field("tpCamera", &ThirdPersonController::tpCamera)
        .field("hud", &ThirdPersonController::hud)
        .field("cameraRequest", &ThirdPersonController::cameraRequest)
        .field("is_dead", &ThirdPersonController::is_dead)
        .field("ragdolled", &ThirdPersonController::ragdolled_)
        .op("revive", &ThirdPersonController::revive)
        .op("take_health", &ThirdPersonController::take_health)
        .op("TakeDamage", &ThirdPersonController::TakeDamage)
        .op("TriggerRecoil", &ThirdPersonController::TriggerRecoil)
        .op("FindTargetLockOn", &ThirdPersonController::FindTargetLockOn)
        .op("LostTargetLockOn", &ThirdPersonController::LostTargetLockOn)
        .op("SetCameraStateRequest", &ThirdPersonController::SetCameraStateRequest)
        .op("OnAttackEnter", &ThirdPersonController::OnAttackEnter)
        .op("OnAttackExit", &ThirdPersonController::OnAttackExit);
}

// --- set-up --------------------------------------------------------------------------------------

void ThirdPersonController::on_start() {
    // The binding below needs input_system_, which this call looks up.
    find_peers();
    if (input_system_) input_.bind(*input_system_, actionsController);
}

// Everything looked up here may be absent, so later code tests each pointer before using it. The
// mover's height and centre are taken as her standing size, so this has to run while the capsule
// is still at full height, before a crouch or roll shrinks it.
void ThirdPersonController::find_peers() {
    input_system_ = world().system<Input>();
    mover_ = game_object().get<CharacterMover>();
    if (mover_) {
        stand_height_ = mover_->height;
        stand_center_ = mover_->center;
    }
    animator_ = game_object().get_in_children<Animator>(true);
    ragdoll_ = game_object().get<Ragdoll>();
    melee_ = game_object().get<MeleeCombat>();
    if (animator_) hips_ = animator_->get_bone_transform("Hips");
    if (!tpCamera) tpCamera = world().find_object_of_type<ThirdPersonCamera>();
    if (!hud) hud = world().find_object_of_type<ThirdPersonHud>();
    // The camera follows her hips' height above her feet.
    pivot_offset_ = hips_ ? hips_->position().y - transform().position().y : 1.0f;
    // With hips at 0.95 above her feet the camera pivots 0.95 above her position; a rig without a
    // "Hips" bone gets 1.0. The value is kept because the ragdoll calls set the camera's offset to
    // 0 and later need it back.
    if (tpCamera) {
        tpCamera->target = &transform();
        tpCamera->offSetPlayerPivot = pivot_offset_;
    }
}

void ThirdPersonController::on_disable() {
    input_.clear();
    // The prompt goes first: show_prompt writes to here_, which the next line empties.
    show_prompt(false);
    here_ = Interactable{};
}

// --- each frame -----------------------------------------------------------------------------------

void ThirdPersonController::poll_input() {
    // Once per frame, at its first physics step or else at its update: a press is seen in the
    // frame it happens, and only once.
    if (!input_system_ || !input_enabled || is_dead) {
        // Clearing, not just skipping the read, keeps a button held at the moment control is lost
        // from acting on. read_frame_ is left alone, so the next permitted poll in an unread frame
        // still reads.
        input_.clear();
        return;
    }
    // Several physics steps can fall in one frame, and the update polls as well. Whichever comes
    // first reads the devices, and the others leave input_ as it is.
    if (input_system_->frame() == read_frame_) return;
    read_frame_ = input_system_->frame();
    input_.read(*input_system_);
}

void ThirdPersonController::on_update() { poll_input(); }

void ThirdPersonController::on_late_update() {
    // The camera turns with the look axes of the device in use, after every update of the frame.
    if (!tpCamera || is_dead || !input_enabled) return;
    tpCamera->RotateCamera(input_.look.x, input_.look.y);
    if (input_.device == InputDevice::MouseKeyboard) tpCamera->Zoom(input_.scroll);
}

// The order matters: death is checked before any button is obeyed, buttons come before movement so
// that a roll pressed now already moves her in this step, and the prompt is judged on the pose she
// ends in. The calls after consume() also run while she is dead or ragdolled, so the sliders and
// the damage flash keep up.
void ThirdPersonController::on_physics_step() {
    const float dt = world().time().delta_time();
    poll_input();
    // Health can also drop without TakeDamage, through take_health(), set_currentHealth() or the
    // reflected field. This catches those cases at the next step.
    if (!is_dead && current_health <= 0.0f) die();

    if (!is_dead && !ragdolled_) {
        // The buttons of this step.
        if (!lock_movement && can_act()) {
            const ActionsController& a = actionsController;
            // The press flips strafing first and sends the camera the new value. A target is not
            // chosen here: it arrives through FindTargetLockOn, and until then lock_target_ stays
            // empty while she already strafes.
            if (a.LockOn.use && input_.lock_on.pressed) {
                is_strafing = !is_strafing;
                if (!is_strafing) lock_target_.reset();
                if (tpCamera) tpCamera->game_object().send_message(msg_update_lock_on(), is_strafing, Required::no);
            }
            if (lock_target_ && input_.change_target != 0 && tpCamera)
                tpCamera->game_object().send_message(msg_change_target(), int32_t{input_.change_target}, Required::no);
            if (a.Interact.use && input_.interact.pressed) interact();
            // Roll is tested before jump, so with both pressed in one step she rolls. A roll may
            // start from a crouch and a jump may not. Either needs its full cost up front: at a
            // cost of 30, a stamina of 29 does nothing.
            if (a.Roll.use && input_.roll.pressed && is_grounded && !attacking_ &&
                current_stamina >= a.Roll.staminaCost) {
                spend_stamina(a.Roll.staminaCost, a.Roll.recoveryDelay);
                start_action(Action::roll, roll_time);
            } else if (a.Jump.use && input_.jump.pressed && is_grounded && !attacking_ && !is_crouching &&
                       current_stamina >= a.Jump.staminaCost) {
                spend_stamina(a.Jump.staminaCost, a.Jump.recoveryDelay);
                const Vector3 along = Vector3{velocity_.x, 0.0f, velocity_.z};
                // The comparison is on squared speed, so the threshold is 0.5 metres per second.
                // At 0.6 (0.36 squared) she gets the forward push; at 0.4 (0.16 squared) she jumps
                // straight up.
                const float forward = along.sqr_magnitude() > 0.25f ? a.Jump.jumpForward : 0.0f;
                velocity_ = along + transform().forward() * forward;
                vertical_speed_ = a.Jump.jumpForce;
                // Set at once, without waiting for the mover, so the guard test further down
                // already counts her as off the ground.
                is_grounded = false;
                if (animator_ && animator_->has_parameter(Animator::string_to_hash("Jump")))
                    animator_->set_trigger("Jump");
                log_action("Jump", true);
                airborne_logged_ = true;
            }
        }
        // The guard is the melee side's (a shield raised with the defense button); she stands behind it.
        is_blocking = melee_ && melee_->isBlocking && is_grounded && !action_in_progress();
        update_crouch();
        // Tested afresh, not remembered from above, because the buttons may have started an action
        // a moment ago.
        if (action_in_progress()) {
            action_motion(dt);
        } else {
            locomotion(dt);
        }
        update_interactable();
    }
    // A further step in the same frame does not poll again, so it works with whatever this call
    // leaves in input_.
    input_.consume();

    update_stamina(dt);
    update_camera_state();
    update_hud(dt);
    update_animator(dt);
}

// lock_movement is not part of this test; the button block of the physics step and
// ready_to_attack() check it themselves.
bool ThirdPersonController::can_act() const { return input_enabled && !action_in_progress(); }

// More than a query: a true result may already have stood her up from a crouch, so call it only
// when a blow will follow.
bool ThirdPersonController::ready_to_attack() {
    if (!actionsController.Attack.use || is_dead || ragdolled_ || !input_enabled || lock_movement || !is_grounded)
        return false;
    // A hit reaction or a recoil does not refuse the press: the blow follows it.
    if (action_in_progress() && !in_hit_reaction() && !in_hit_recoil()) return false;
    if (!is_crouching) return true;
    // Asked before anything changes, so a refused press leaves the crouch and its capsule as they
    // were.
    if (!room_to_stand()) return false;
    // The wish to crouch is dropped along with the crouch itself, so the two flags agree when she
    // stands for the blow.
    wants_crouch_ = false;
    is_crouching = false;
    stand_refused_ = false;
    set_capsule_height(stand_height_);
    log_action("Crouch", false);
    return true;
}

// --- stamina ----------------------------------------------------------------------------------------

void ThirdPersonController::spend_stamina(float cost, float recovery_delay) {
    // A negative cost counts as zero, so spending cannot add stamina, and the result stops at 0.
    current_stamina = std::max(0.0f, current_stamina - std::max(cost, 0.0f));
    // The longer wait wins and waits do not add up: with 1.0 second left, a new delay of 0.5
    // leaves 1.0, while one of 1.5 replaces it.
    stamina_delay_ = std::max(stamina_delay_, recovery_delay);
    if (current_stamina <= 0.0f && !stamina_spent_) {
        stamina_spent_ = true;
        log_info("{}: stamina spent", name());
    }
}

// The step in which the delay runs out regains nothing; recovery begins with the next one. At 40
// per second and a step of 0.02 seconds that is 0.8 per step, so 150 becomes 150.8, capped at
// max_stamina.
void ThirdPersonController::update_stamina(float dt) {
    if (stamina_delay_ > 0.0f) {
        stamina_delay_ = std::max(0.0f, stamina_delay_ - dt);
        return;
    }
    if (current_stamina >= max_stamina) return;
    current_stamina = std::min(max_stamina, current_stamina + stamina_recovery * dt);
    if (current_stamina >= max_stamina && stamina_spent_) {
        stamina_spent_ = false;
        log_info("{}: stamina recovered", name());
    }
}

// --- actions ---------------------------------------------------------------------------------------------

void ThirdPersonController::log_action(const char* action, bool started) {
    log_info("{}: {} {}", name(), action, started ? "started" : "finished");
}

void ThirdPersonController::start_action(Action a, float duration) {
    action_ = a;
    action_time_ = 0.0f;
    // The floor keeps the length above zero whatever the scene data says: a roll_time of 0 gives
    // 0.05 seconds.
    action_length_ = std::max(duration, 0.05f);
    action_from_ = transform().position();
    const Vector3 flat = Vector3{velocity_.x, 0.0f, velocity_.z};
    const Vector3 wanted = move_direction();
    // The input direction comes first, then the way she is already moving over the ground, then
    // her facing. The zero tests keep a zero vector from being normalised or handed to
    // look_rotation.
    action_direction_ = wanted != Vector3::zero() ? wanted
                        : flat != Vector3::zero() ? flat.normalized()
                                                  : transform().forward();
    // This also clears here_.prompt_shown, so if she still stands in the volume after the action,
    // update_interactable sees a change and offers the prompt again.
    show_prompt(false);
    auto trigger = [&](const char* t) {
        if (animator_ && animator_->has_parameter(Animator::string_to_hash(t))) animator_->set_trigger(t);
    };
    switch (a) {
        case Action::roll:
            trigger("Roll");
            // Rolling, she fits under what a crouch fits under.
            set_capsule_height(crouch_height);
            transform().set_rotation(Quaternion::look_rotation(action_direction_));
            log_action("Roll", true);
            break;
        case Action::climb:
            trigger("Climb");
            log_action("Climb", true);
            break;
        case Action::jump_over:
            trigger("JumpOver");
            log_action("JumpOver", true);
            break;
        case Action::snap_neck:
            if (animator_ && animator_->has_parameter(Animator::string_to_hash("isNeckSnap")))
                animator_->set_bool("isNeckSnap", true);
            log_action("SnapNeck", true);
            break;
        // Their animations are triggered by the callers, TakeDamage and TriggerRecoil, before they
        // start the action.
        case Action::hit_reaction:
        case Action::recoil:
        case Action::none:
            break;
    }
}

// Also called to cut an action short, by die() and EnableRagdoll(), so whatever an action changes
// for its duration has to be put back here and not at the end of its motion.
void ThirdPersonController::finish_action() {
    const Action was = action_;
    action_ = Action::none;
    switch (was) {
        case Action::roll:
            // A roll begun from a crouch ends in one, so the capsule stays low in that case.
            if (!is_crouching) set_capsule_height(stand_height_);
            log_action("Roll", false);
            break;
        case Action::climb:
            log_action("Climb", false);
            break;
        case Action::jump_over:
            log_action("JumpOver", false);
            break;
        case Action::snap_neck:
            if (animator_ && animator_->has_parameter(Animator::string_to_hash("isNeckSnap")))
                animator_->set_bool("isNeckSnap", false);
            // Gravity and the mover's solidity return even when death or the ragdoll interrupts
            // the snap.
            use_gravity = true;
            if (mover_) mover_->is_trigger = false;
            neck_snap_target_.reset();
            log_action("SnapNeck", false);
            break;
        case Action::hit_reaction:
        case Action::recoil:
        case Action::none:
            break;
    }
    // She leaves an action at rest, and locomotion builds her speed up again from zero.
    velocity_ = Vector3::zero();
    speed_ = 0.0f;
}

void ThirdPersonController::interact() {
    if (!is_grounded || attacking_) return;
    switch (here_.kind) {
        case Interactable::Kind::climb:
        case Interactable::Kind::jump_over: {
            // For a button press, prompt_shown holds the facing test made at the end of an earlier
            // step, since the buttons are handled before update_interactable.
            if (!here_.prompt_shown || !here_.trigger) return;  // not facing it
            TriggerAction& t = *here_.trigger;
            const Action a = here_.kind == Interactable::Kind::climb ? Action::climb : Action::jump_over;
            // Lined up with the trigger: its rotation, and its target as the end of the action.
            transform().set_rotation(t.transform().rotation());
            start_action(a, a == Action::climb ? climb_time : jump_over_time);
            // Without a target the end point lies 1.5 metres ahead. She has already been turned to
            // the trigger's rotation, so "ahead" is the trigger's forward and not the way she
            // happened to look.
            action_to_ = t.target ? t.target->position() : transform().position() + transform().forward() * 1.5f;
            return;
        }
        case Interactable::Kind::snap_neck: {
            if (!here_.volume) return;
            // The volume has to be a child of the guard's object, because its parent is taken as
            // the guard. A volume without a parent does nothing.
            Transform* guard = here_.volume->transform().parent();
            if (!guard) return;
            neck_snap_target_ = &guard->game_object();
            // She stands behind the guard, looking where it looks.
            Vector3 to_guard = guard->position() - transform().position();
            // Dropping the height difference keeps her upright when the guard stands higher or
            // lower. If nothing remains she is level with its position and keeps her rotation.
            to_guard.y = 0.0f;
            if (to_guard != Vector3::zero()) transform().set_rotation(Quaternion::look_rotation(to_guard));
            start_action(Action::snap_neck, 1.4f);
            return;
        }
        case Interactable::Kind::none:
            return;
    }
}

// --- triggers and prompts ----------------------------------------------------------------------------------

void ThirdPersonController::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    Interactable found;
    found.volume = &other;
    if (o.compare_tag(climb_tag) || o.compare_tag(jump_over_tag)) {
        found.trigger = o.get<TriggerAction>();
        if (!found.trigger) {
            if (std::find(warned_.begin(), warned_.end(), &o) == warned_.end()) {
                warned_.emplace_back(&o);
                log_warning("Missing TriggerAction Component on {}Object", o.name());
            }
            return;
        }
        found.kind = o.compare_tag(climb_tag) ? Interactable::Kind::climb : Interactable::Kind::jump_over;
    } else if (o.compare_tag(snap_neck_tag)) {
        found.kind = Interactable::Kind::snap_neck;
    } else {
        return;
    }
    // The old prompt is hidden while here_ still describes it. The new entry starts with
    // prompt_shown false, and update_interactable raises its prompt once the conditions hold.
    show_prompt(false);
    here_ = found;
}

void ThirdPersonController::on_trigger_exit(Collider& other) {
    // Volumes may overlap: if she enters A, then B, then leaves A, the slot holds B and this exit
    // must not clear it.
    if (here_.volume.get() != &other) return;
    show_prompt(false);
    here_ = Interactable{};
}

void ThirdPersonController::update_interactable() {
    if (here_.kind == Interactable::Kind::none || !here_.volume) {
        if (here_.kind != Interactable::Kind::none) here_ = Interactable{};
        return;
    }
    bool offer = can_act() && is_grounded;
    std::string text;
    switch (here_.kind) {
        case Interactable::Kind::climb:
        case Interactable::Kind::jump_over: {
            if (!here_.trigger) {
                offer = false;
                break;
            }
            // The two forward directions are compared, not her position: she must look the way the
            // trigger points. At 60 degrees the prompt is offered, at 80 it is not, and exactly 70
            // still counts.
            const float facing = Vector3::angle(transform().forward(), here_.trigger->transform().forward());
            offer = offer && facing <= facing_degrees;
            text = here_.trigger->message;
            if (offer && here_.trigger->autoAction) {
                interact();
                return;
            }
            break;
        }
        case Interactable::Kind::snap_neck:
            text = "Snap Neck";
            break;
        case Interactable::Kind::none:
            break;
    }
    // The HUD is touched only when the offer changes, so a message edited while its prompt is up
    // does not appear until the prompt is shown again.
    if (offer != here_.prompt_shown) show_prompt(offer, text);
}

void ThirdPersonController::show_prompt(bool show, const std::string& text) {
    // Recorded even without a HUD, because interact() relies on it to know that she faces the
    // trigger.
    here_.prompt_shown = show;
    if (!hud) return;
    if (show) {
        hud->EnableSprite(text);
        if (hud->actionAnim) hud->actionAnim->set_enabled(true);
    } else {
        hud->DisableSprite();
        if (hud->actionAnim) hud->actionAnim->set_enabled(false);
    }
}

// --- the camera and the HUD ----------------------------------------------------------------------------

void ThirdPersonController::update_camera_state() {
    // A scripted request beats crouching and the default but gives way to strafing. Without one,
    // or while strafing, a crouch beats strafing: crouched and locked on, she gets "Crouch".
    if (!tpCamera) return;
    // A pointer avoids copying a string every step. It refers to a function static or to the
    // request field, both of which outlive this call.
    const std::string* state = &camera_default();
    if (cameraRequest.changeCameraState && !is_strafing) {
        tpCamera->ChangeState(cameraRequest.cameraState, cameraRequest.customCameraPoint,
                              cameraRequest.smoothTransition);
        state = &cameraRequest.cameraState;
    } else {
        if (is_crouching) {
            state = &camera_crouch();
        } else if (is_strafing) {
            state = &camera_strafing();
        }
        tpCamera->ChangeState(*state, true);
    }
    if (*state != camera_state_) {
        camera_state_ = *state;
        log_info("{}: camera {}", name(), camera_state_);
    }
}

void ThirdPersonController::update_hud(float dt) {
    if (!hud) return;
    if (Slider* s = hud->healthSlider.get()) {
        // The maximum goes in before the value, so the value is set against the current range. The
        // shown values start at -1, which makes the first step fill both sliders even at full
        // health.
        if (s->max_value != starting_health) s->set_max_value(starting_health);
        if (current_health != shown_health_) {
            s->set_value(current_health);
            shown_health_ = current_health;
        }
    }
    if (Slider* s = hud->staminaSlider.get()) {
        if (s->max_value != max_stamina) s->set_max_value(max_stamina);
        if (current_stamina != shown_stamina_) {
            s->set_value(current_stamina);
            shown_stamina_ = current_stamina;
        }
    }
    if (Image* flash = hud->damageImage.get()) {
        // Each step removes a fraction of what is left, so the fade slows toward the end. With a
        // flashSpeed of 5 and a step of 0.02 the fraction is 0.1: an alpha of 0.5 goes to 0.45,
        // then 0.405.
        flash->color = hud->damaged ? hud->flashColour
                                    : Color::lerp(flash->color, Color{0.0f, 0.0f, 0.0f, 0.0f}, hud->flashSpeed * dt);
    }
    // A hit shows the full flash colour for one step, and the fade starts with the next.
    hud->damaged = false;
}

// --- damage and death -------------------------------------------------------------------------------------

void ThirdPersonController::TakeDamage(const Damage& damage) {
    if (is_dead) return;
    // A negative value counts as zero, so a blow cannot heal her.
    int32_t value = std::max<int32_t>(damage.value, 0);
    bool staggered = true;
    // A raised shield (the melee side's guard) takes its share of a blow from within its sector.
    if (melee_ && damage.sender && melee_->blocks(*damage.sender, damage.ignoreDefense)) {
        // What passes the guard still costs health but does not stagger her: if 5 of 20 comes
        // back, she loses 5 and keeps her stance. At zero the blow ends here, with no flash, no
        // "OnUnblockedHit" and no ragdoll.
        value = melee_->take_on_guard(*damage.sender, value);
        staggered = false;
        if (value <= 0) return;
    }
    current_health -= static_cast<float>(value);
    log_info("{}: hit for {}, health {}", name(), value, current_health);
    if (hud) {
        if (hud->damageImage) hud->damageImage->set_enabled(true);
        hud->damaged = true;
        if (hud->healthSlider) hud->healthSlider->set_value(current_health);
    }
    // Sent before the death check, so listeners hear of the fatal blow as well.
    game_object().send_message("OnUnblockedHit", value, Required::no);
    if (current_health <= 0.0f) {
        die();
    } else if (staggered && !action_in_progress() && !ragdolled_) {
        if (animator_ && animator_->has_parameter(Animator::string_to_hash("Hit"))) {
            animator_->set_int("HitLevel", damage.recoil_id);
            animator_->set_trigger("Hit");
        }
        start_action(Action::hit_reaction, damage.recoil_id >= Damage::hard ? 0.8f : 0.45f);
    }
    // Two ways lead to the ragdoll: the record asks for it, whether or not she survives, or a hard
    // blow kills her. It comes after die(), which has by then finished the running action.
    if (damage.activeRagdoll || (damage.recoil_id >= Damage::hard && current_health <= 0.0f))
        game_object().send_message("ActivateRagdoll", Required::no);
}

void ThirdPersonController::TriggerRecoil(int32_t recoil_id) {
    if (is_dead || ragdolled_) return;
    // The melee side plays the recoil when she has one; here she only stops for it.
    if (!melee_ && animator_ && animator_->has_parameter(Animator::string_to_hash("Recoil")))
        animator_->set_trigger("Recoil");
    // The blow ends here without waiting for OnAttackExit; while the flag stays up, rolling,
    // jumping and interacting are refused.
    attacking_ = false;
    start_action(Action::recoil, recoil_id >= Damage::hard ? 0.8f : 0.6f);
}

void ThirdPersonController::die() {
    is_dead = true;
    current_health = std::min(current_health, 0.0f);
    // Run before anything else is torn down, so a neck snap gives gravity back and a roll restores
    // the capsule.
    if (action_in_progress()) finish_action();
    input_.clear();
    show_prompt(false);
    is_strafing = false;
    lock_target_.reset();
    // What stands above may run again without harm; what follows happens once per death. is_dead
    // is a reflected field and could be cleared from outside, but only revive() lowers this flag.
    if (dead_handled_) return;
    dead_handled_ = true;
    if (tpCamera) tpCamera->ClearTargetLockOn();
    if (hud) hud->FadeText("You are Dead!", 2.0f, 0.5f);
    if (animator_ && !ragdolled_ && animator_->has_parameter(Animator::string_to_hash("Dead")))
        animator_->set_bool("Dead", true);
    log_info("{}: dead", name());
}

// The health passed in must be above zero, or the next physics step sends her straight back into
// die().
void ThirdPersonController::revive(float health) {
    current_health = health;
    is_dead = false;
    dead_handled_ = false;
    // Set directly, without finish_action(): die() has already ended any action, and gravity and
    // the capsule are restored below in any case.
    action_ = Action::none;
    velocity_ = Vector3::zero();
    vertical_speed_ = 0.0f;
    if (ragdoll_) ragdoll_->reset();
    ragdolled_ = false;
    if (tpCamera) {
        tpCamera->SetTarget(nullptr);
        // EnableRagdoll() had set this to 0 for following the hips; following her position needs
        // the full height again.
        tpCamera->offSetPlayerPivot = pivot_offset_;
    }
    if (auto* animator = game_object().get<Animator>()) {
        animator->set_enabled(true);
        animator->rebind();
    }
    use_gravity = true;
    // Death hands the body to the ragdoll; standing again she is one solid body under gravity.
    if (auto* body_collider = game_object().get<Collider>()) {
        body_collider->is_trigger = false;
        body_collider->set_enabled(true);
    }
    if (auto* body = game_object().get<PhysicsBody>()) {
        body->is_kinematic = false;
        body->use_gravity = true;
    }
    set_capsule_height(stand_height_);
    // The melee fighter is game code the kit cannot name; it restarts itself on this message.
    game_object().send_message("OnRevive", Required::no);
}

// --- lock-on -------------------------------------------------------------------------------------------------

void ThirdPersonController::FindTargetLockOn(const Ref<Transform>& target) {
    // An empty target is ignored, so a current lock survives it.
    if (!target) return;
    lock_target_ = target;
    is_strafing = true;
    log_info("{}: locked on {}", name(), target->game_object().name());
}

void ThirdPersonController::LostTargetLockOn() {
    // Read before the reset, for the log line only. Strafing ends even if no target was ever
    // found, as after a lock-on press that met nobody.
    const bool had = static_cast<bool>(lock_target_);
    lock_target_.reset();
    is_strafing = false;
    if (had) log_info("{}: lock-on lost", name());
}

// --- ragdoll -------------------------------------------------------------------------------------------------

void ThirdPersonController::EnableRagdoll() {
    // From here on_physics_step skips buttons, locomotion and prompts, until ResetRagdoll() or
    // revive() lowers the flag.
    ragdolled_ = true;
    if (action_in_progress()) finish_action();
    // Switched off so that her capsule does not go on steering the body while the ragdoll has it.
    if (mover_) mover_->set_enabled(false);
    // The camera follows her hips while she falls.
    if (tpCamera && hips_) {
        tpCamera->SetTarget(hips_.get());
        // The offset measures from her feet up to the hips. With the hips themselves as the target
        // it would count that height twice.
        tpCamera->offSetPlayerPivot = 0.0f;
    }
}

// Only the mover and the camera come back here. ragdolled_ stays up, so she cannot be steered
// while she rises. The speeds are zeroed, or she would resume the motion she had before the fall.
void ThirdPersonController::RagdollGettingUp() {
    if (mover_) mover_->set_enabled(true);
    velocity_ = Vector3::zero();
    vertical_speed_ = 0.0f;
    if (tpCamera) {
        tpCamera->SetTarget(nullptr);
        tpCamera->offSetPlayerPivot = pivot_offset_;
    }
}

// Last of the three ragdoll calls: with the flag down, the next physics step obeys the player
// again, provided she is alive.
void ThirdPersonController::ResetRagdoll() { ragdolled_ = false; }

}  // namespace engine
