// The third-person controller kit's character: the heroine as the player drives her.
//
// Locomotion (on the CharacterMover of her object): she walks, runs and, with the sprint button
// and stamina, sprints in the direction the sticks or keys point relative to the camera, turning
// toward the move; while locked on a target she strafes facing it. Crouching (press to toggle or
// hold, per the Crouch record) shrinks her capsule; she stands up only where there is room above
// her. She rolls, jumps (jumpForce up, jumpForward ahead, steering in the air with
// jumpAirControl), falls and lands; the mover takes steps and slopes. Jump, roll and sprint spend
// stamina, which recovers once each record's recoveryDelay has passed since the last spending:
// a jump or a roll needs its whole cost, a sprint lasts while any is left.
//
// Actions: climbing up and jumping over at action triggers (TriggerAction.h), the neck snap at a
// guard's "SnapNeck" volume (INeckSnapTarget.h), the lock-on button ("UpdateLockOn" to the
// camera's object) and target changes. The melee buttons (attack, guard, pick-up, drop) are the
// kit's melee side on the same object (MeleeCombat.h); she stands while she strikes or guards.
//
// Damage: "TakeDamage" with a Damage record. A raised shield (MeleeCombat) takes its share; an
// unblocked hit costs health, flashes the HUD, plays a hit reaction by its recoil level (one with
// activeRagdoll throws her as a ragdoll: "ActivateRagdoll") and sends "OnUnblockedHit" (int32
// damage) to her object for the melee fighter's own health. At no health she dies once: the
// camera's lock-on is cleared, the HUD shows "You are Dead!".
//
// Health belongs to the kit. take_health() hands health to her when she comes into control; the
// game reads current_health for the shared value. revive() brings her back.
//
// The camera (ThirdPersonCamera.h) and the HUD (ThirdPersonHud.h) are found in the scene at her
// set-up when the fields leave them empty.
//
// Lines in the log, for the story of a run: "<name>: <Action> started" / "... finished" for
// sprint, crouch, roll, jump, a fall, climb, jump over and the neck snap; "<name>: stamina spent" /
// "<name>: stamina recovered"; "<name>: cannot stand up here"; "<name>: camera <state>";
// "<name>: locked on <target>" / "<name>: lock-on lost"; "<name>: hit for <n>, health <h>";
// "<name>: dead".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/Actions.h"
#include "platform/kits/third_person/CameraStateRequest.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/kits/third_person/ICharacter.h"
#include "platform/kits/third_person/ThirdPersonInput.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class CharacterMover;
class Collider;
class GameObject;
class Input;
class MeleeCombat;
class Ragdoll;
class ThirdPersonCamera;
class ThirdPersonHud;
class TriggerAction;

class ThirdPersonController : public Behaviour, public ICharacter {
public:
    // --- scene data ------------------------------------------------------------------------------
    ActionsController actionsController;

    /// Her full health (the sliders' maximum).
    float starting_health = 100.0f;
    float current_health = 100.0f;
    float max_stamina = 200.0f;
    float current_stamina = 200.0f;
    /// Stamina regained per second once the recovery delay has passed.
    float stamina_recovery = 40.0f;

    /// Player input drives the heroine.
    bool input_enabled = true;
    /// Holds the heroine in place whatever the input says (a save point freezes her).
    bool lock_movement = false;
    /// A scripted walk: a world direction of length 0 to 1 she walks along at walk_speed when the
    /// player does not move her.
    Vector3 move_input;

    /// Metres per second: walking (the stick half way), running (all the way), sprinting,
    /// crouching, strafing and rolling.
    float walk_speed = 1.8f;
    float run_speed = 4.2f;
    float sprint_speed = 6.4f;
    float crouch_speed = 1.5f;
    float strafe_speed = 2.4f;
    float roll_speed = 5.5f;
    /// How fast her speed follows the request (metres per second, per second).
    float acceleration = 14.0f;
    /// How fast she turns toward the move (degrees per second).
    float turn_speed = 600.0f;
    /// Her top speed when steering in the air.
    float air_speed = 3.0f;
    /// Her capsule's height while crouching or rolling (standing: the mover's own height).
    float crouch_height = 1.1f;
    /// Seconds of the actions (their animations' lengths).
    float roll_time = 0.8f;
    float climb_time = 1.3f;
    float jump_over_time = 0.95f;

    Ref<ThirdPersonCamera> tpCamera;
    Ref<ThirdPersonHud> hud;
    CameraStateRequest cameraRequest;

    // --- state (read by the game) ----------------------------------------------------------------
    bool is_dead = false;
    bool is_grounded = true;
    bool is_crouching = false;
    bool is_sprinting = false;
    bool is_strafing = false;
    bool is_blocking = false;
    /// She falls under gravity (the neck snap holds her off it).
    bool use_gravity = true;

    /// An action is under way: a roll, climb, jump over, neck snap, hit reaction or recoil.
    bool action_in_progress() const { return action_ != Action::none; }
    bool in_hit_reaction() const { return action_ == Action::hit_reaction; }
    bool in_hit_recoil() const { return action_ == Action::recoil; }
    /// Her velocity of the last physics step, metres per second.
    Vector3 velocity() const { return velocity_; }
    Transform* lock_target() const { return lock_target_.get(); }

    // --- operations ------------------------------------------------------------------------------
    /// Hands health over to her: the game calls it when she takes control from the other player
    /// kit (and at a level start), with the health that player had.
    void take_health(float health) { current_health = health; }
    /// Whether an attack press may start a blow now (the melee side asks before it tells the
    /// game's fighter): the Attack record is on, she is alive, in control, on the ground and in no
    /// roll, climb, jump over or neck snap. A blow needs her on her feet: a crouch ends for it
    /// where there is room to stand, and under a ceiling the press is refused.
    bool ready_to_attack();
    /// Brings a dead heroine back with `health`: dead and ragdoll flags cleared (the ragdoll's
    /// bones back in her animated pose), the camera on her again, the animator on and rebound,
    /// her body collider solid and enabled, a physics body dynamic under gravity, and "OnRevive"
    /// sent to her object so that her other components (the melee fighter) start over.
    void revive(float health);

    /// The "TakeDamage" message.
    void TakeDamage(const Damage& damage);
    /// "TriggerRecoil": the blade bounced, or her blow was blocked (a Damage::Recoil_ID).
    void TriggerRecoil(int32_t recoil_id);
    /// "FindTargetLockOn" / "LostTargetLockOn" from the camera.
    void FindTargetLockOn(const Ref<Transform>& target);
    void LostTargetLockOn();
    /// "SetCameraStateRequest" from a camera trigger.
    void SetCameraStateRequest(const CameraStateRequest& request) { cameraRequest = request; }
    /// "OnAttackEnter" / "OnAttackExit" from the attack states: she stands while she strikes.
    void OnAttackEnter() { attacking_ = true; }
    void OnAttackExit() { attacking_ = false; }

    // --- ICharacter ----------------------------------------------------------------------------------
    float startingHealth() const override { return starting_health; }
    float currentHealth() const override { return current_health; }
    void set_currentHealth(float health) override { current_health = health; }
    /// The kit's ragdoll has the body.
    bool ragdolled() const override { return ragdolled_; }
    void set_ragdolled(bool value) override { ragdolled_ = value; }
    void EnableRagdoll() override;
    void RagdollGettingUp() override;
    void ResetRagdoll() override;

    // --- moments ---------------------------------------------------------------------------------------
    void on_start() override;
    void on_update() override;
    void on_late_update() override;
    void on_physics_step() override;
    void on_disable() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    static void reflect(Registry<ThirdPersonController>& r);

private:
    enum class Action { none, roll, climb, jump_over, snap_neck, hit_reaction, recoil };
    /// What she stands in that the interact button acts on.
    struct Interactable {
        enum class Kind { none, climb, jump_over, snap_neck };
        Kind kind = Kind::none;
        Ref<Collider> volume;
        Ref<TriggerAction> trigger;
        bool prompt_shown = false;
    };

    // Set-up and per-step parts (ThirdPersonController.cpp).
    void find_peers();
    void poll_input();
    bool can_act() const;
    void die();
    void start_action(Action a, float duration);
    void finish_action();
    void spend_stamina(float cost, float recovery_delay);
    void update_stamina(float dt);
    void update_camera_state();
    void update_hud(float dt);
    void update_interactable();
    void show_prompt(bool show, const std::string& text = {});
    void interact();
    // Locomotion (ThirdPersonLocomotion.cpp).
    Vector3 move_direction();
    void update_crouch();
    void locomotion(float dt);
    void action_motion(float dt);
    void turn_toward(const Vector3& direction, float dt);
    void set_capsule_height(float height);
    bool room_to_stand() const;
    void move_by(const Vector3& motion);
    void update_animator(float dt);
    void log_action(const char* action, bool started);

    ThirdPersonInput input_;
    Input* input_system_ = nullptr;
    int64_t read_frame_ = -1;
    CharacterMover* mover_ = nullptr;
    Ref<Animator> animator_;
    Ref<Ragdoll> ragdoll_;
    Ref<MeleeCombat> melee_;
    Ref<Transform> hips_;

    bool ragdolled_ = false;
    float stand_height_ = 2.0f;
    Vector3 stand_center_;
    float pivot_offset_ = 0.0f;
    Vector3 velocity_;
    float vertical_speed_ = 0.0f;
    float speed_ = 0.0f;
    float input_magnitude_ = 0.0f;
    bool wants_crouch_ = false;
    bool stand_refused_ = false;
    bool sprint_exhausted_ = false;
    bool airborne_logged_ = false;
    bool falling_logged_ = false;
    bool attacking_ = false;
    bool dead_handled_ = false;

    float stamina_delay_ = 0.0f;  // seconds until stamina recovers
    bool stamina_spent_ = false;  // reached 0 (logged once until it is full again)

    Action action_ = Action::none;
    float action_time_ = 0.0f;
    float action_length_ = 0.0f;
    Vector3 action_from_, action_to_, action_direction_;
    Ref<GameObject> neck_snap_target_;

    Interactable here_;
    std::vector<Ref<GameObject>> warned_;  // action volumes without a TriggerAction, told once
    Ref<Transform> lock_target_;
    std::string camera_state_;  // the last state asked for (logged on change)
    Vector3 kept_forward_, kept_right_;
    bool keeping_direction_ = false;
    std::string kept_request_;
    float shown_health_ = -1.0f, shown_stamina_ = -1.0f;
};

}  // namespace engine
