// The animator: runs an AnimatorController's state machines for one character. Parameters are
// set by name (or by their id, Animator::string_to_hash), transitions pick states from them,
// state behaviours hear about entries, updates and exits, float curves drive parameters
// (the guards' "Shot"), and the base layer's state gives the root motion.
//
// The AnimationSystem updates every enabled animator once per frame after the frame updates,
// routines and delayed calls (update mode "Normal" with the scaled frame time, "UnscaledTime"
// with the unscaled one), or once per physics step ("AnimatePhysics"). An animator without the
// system stands still.
//
// One update of one layer, in this order:
//   1. On the first update after binding, the layer enters its default state (on_state_enter),
//      or the state a play() before it asked for.
//   2. The current state's normalised time advances by dt x state speed / length (and during a
//      transition the destination's too, and the transition's clock by dt). A layer that step 1
//      put where play() asked stays there for this update.
//   3. A play() / cross_fade() asked for before this update takes effect now (one asked for by
//      this update's state behaviours waits for the next); the state it plays stands at the time
//      asked. Otherwise, when no transition is under way, the first transition whose conditions
//      hold fires: the layer's any-state transitions first, then the current state's, each in
//      the order of the data; the triggers of its conditions are reset. At most one transition
//      starts per layer and update; a transition under way is never interrupted except by
//      play() / cross_fade().
//   4. When the transition's time is up (at once for a duration of 0): on_state_exit of the old
//      state, then on_state_enter of the new one. A state is therefore entered only when it has
//      become the current state, after the old one was left.
//   5. on_state_update of the current state (the new one when step 4 switched).
//   6. The layer's curves write their float parameters, blended over a transition (a state
//      without a curve for a parameter counts as its default). Later layers with a weight above
//      0 overwrite what earlier ones wrote.
// Then the bone pose: every layer's current state (and, during a transition, its destination,
// weighted by the transition's progress) samples its bone clip or blend of clips; the base
// layer poses every bone (bones its clips leave alone stand at rest), and each layer above with
// a weight over 0 blends its own clips' bones (within its mask) over what is below by its weight.
// The bones' local poses are written at once, so hit volumes on hands and feet follow headless
// (during a blend_from_current_pose, eased from the pose they stood in toward the clips' pose).
// Then the base layer's root motion (blended over a transition; a state that does not loop stops
// moving once its normalised time reaches 1) becomes delta_position() / delta_rotation(). A move
// handler (set_move_handler, the game's "on animator move") receives it when one is set;
// otherwise, with apply_root_motion, the animator moves and turns its own transform.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class AnimationSystem;
class Transform;

enum class AnimatorUpdateMode { normal, animate_physics, unscaled_time };

class Animator : public Behaviour {
public:
    /// "From the state's start, or where it is when it is already the current state."
    static constexpr float unset_time = -std::numeric_limits<float>::infinity();

    // --- scene data --------------------------------------------------------------------------
    AssetRef<AnimatorController> controller;
    bool apply_root_motion = false;
    AnimatorUpdateMode update_mode = AnimatorUpdateMode::normal;
    /// Multiplies the time of every layer (and so the root motion).
    float speed = 1.0f;

    /// The id of a parameter, state or layer name; the same in every run.
    static constexpr int string_to_hash(std::string_view name) { return animator_name_hash(name); }

    // --- parameters --------------------------------------------------------------------------
    // An unknown name or a parameter of another type is an error in the log (once per animator
    // and parameter); the value is left alone and getters answer 0 / false.
    void set_float(std::string_view name, float value) { set_float(string_to_hash(name), value, name); }
    void set_float(int id, float value) { set_float(id, value, {}); }
    /// Follows `value` by critically damped smoothing: reaches it in about damp_time seconds,
    /// advanced by delta_time (the frame time, normally). Each parameter keeps its own speed.
    void set_float(std::string_view name, float value, float damp_time, float delta_time) {
        set_float_damped(string_to_hash(name), value, damp_time, delta_time, name);
    }
    void set_float(int id, float value, float damp_time, float delta_time) {
        set_float_damped(id, value, damp_time, delta_time, {});
    }
    float get_float(std::string_view name) const { return get_float(string_to_hash(name), name); }
    float get_float(int id) const { return get_float(id, {}); }
    void set_int(std::string_view name, int value) { set_int(string_to_hash(name), value, name); }
    void set_int(int id, int value) { set_int(id, value, {}); }
    int get_int(std::string_view name) const { return get_int(string_to_hash(name), name); }
    int get_int(int id) const { return get_int(id, {}); }
    /// Bools; on a trigger these set, reset and read it.
    void set_bool(std::string_view name, bool value) { set_bool(string_to_hash(name), value, name); }
    void set_bool(int id, bool value) { set_bool(id, value, {}); }
    bool get_bool(std::string_view name) const { return get_bool(string_to_hash(name), name); }
    bool get_bool(int id) const { return get_bool(id, {}); }
    /// A trigger stays set until a transition that tests it fires (or reset_trigger).
    void set_trigger(std::string_view name) { set_bool(string_to_hash(name), true, name, true); }
    void set_trigger(int id) { set_bool(id, true, {}, true); }
    void reset_trigger(std::string_view name) { set_bool(string_to_hash(name), false, name, true); }
    void reset_trigger(int id) { set_bool(id, false, {}, true); }
    /// True when the bound controller has a parameter with this id.
    bool has_parameter(int id) const;
    /// Resets every trigger: state changes asked for while they could not happen (the animator
    /// off under a ragdoll) that no longer apply.
    void reset_triggers();

    // --- states ------------------------------------------------------------------------------
    int layer_count() const { return static_cast<int>(layers_.size()); }
    /// The layer's current state (the source during a transition). The reference stays valid
    /// and is refreshed by every update; copy it to keep a moment's values.
    const AnimatorStateInfo& get_current_state_info(int layer) const;
    /// The destination of the transition under way; an empty info (no name) otherwise.
    const AnimatorStateInfo& get_next_state_info(int layer) const;
    bool is_in_transition(int layer) const;
    /// Switches to a state at the next update, without blending. layer -1: the first layer that
    /// has the state. normalized_time: where the state starts; unset_time starts it from 0, or
    /// leaves it running when it already is the layer's current state.
    void play(std::string_view state, int layer = -1, float normalized_time = unset_time) {
        request(string_to_hash(state), layer, normalized_time, 0.0f, Blend::none, state);
    }
    void play(int state_hash, int layer = -1, float normalized_time = unset_time) {
        request(state_hash, layer, normalized_time, 0.0f, Blend::none, {});
    }
    /// Starts a transition to a state at the next update, lasting normalized_duration of the
    /// destination state's length; the destination starts at normalized_time (0 when unset).
    /// A transition under way is dropped (its destination was never entered).
    void cross_fade(std::string_view state, float normalized_duration, int layer = -1,
                    float normalized_time = unset_time) {
        request(string_to_hash(state), layer, normalized_time, normalized_duration, Blend::normalized, state);
    }
    void cross_fade(int state_hash, float normalized_duration, int layer = -1, float normalized_time = unset_time) {
        request(state_hash, layer, normalized_time, normalized_duration, Blend::normalized, {});
    }
    /// The same with the duration and the destination's start in seconds.
    void cross_fade_in_fixed_time(std::string_view state, float duration_seconds, int layer = -1,
                                  float fixed_time = unset_time) {
        request(string_to_hash(state), layer, fixed_time, duration_seconds, Blend::fixed, state);
    }
    void cross_fade_in_fixed_time(int state_hash, float duration_seconds, int layer = -1,
                                  float fixed_time = unset_time) {
        request(state_hash, layer, fixed_time, duration_seconds, Blend::fixed, {});
    }
    /// Whether a layer has a state with this name or id.
    bool has_state(int layer, int state_hash) const;

    // --- layers ------------------------------------------------------------------------------
    /// The weight of a layer above the base decides whether its curves write their parameters.
    float get_layer_weight(int layer) const;
    void set_layer_weight(int layer, float weight);
    /// -1 when the controller has no layer of that name.
    int get_layer_index(std::string_view layer_name) const;

    // --- root motion -------------------------------------------------------------------------
    /// World-space movement of the last update.
    const Vector3& delta_position() const { return delta_position_; }
    /// Turn of the last update, in the character's own space (applied as rotation * delta).
    const Quaternion& delta_rotation() const { return delta_rotation_; }
    /// delta_position() / the update's time (zero for an update of no time).
    Vector3 velocity() const { return velocity_; }
    /// Degrees per second about each world axis (the base layer turns about the up axis).
    Vector3 angular_velocity() const { return angular_velocity_; }
    /// Where the root motion of the last update takes the character: transform position +
    /// delta_position(), transform rotation * delta_rotation() (read them in the move handler).
    Vector3 root_position() const;
    Quaternion root_rotation() const;
    /// The owner's handler gets the root motion after every update in place of the animator
    /// moving its transform itself (whatever apply_root_motion says); it is called while the
    /// owner is active and enabled, and forgotten when the owner is destroyed.
    void set_move_handler(Behaviour& owner, std::function<void(Animator&)> handler);
    void clear_move_handler();

    // --- bones and binding -------------------------------------------------------------------
    /// The first transform named `name` below this object (depth first); remembered, found or
    /// not, until rebind(). Null when there is none.
    Transform* get_bone_transform(std::string_view name);
    /// The rest pose of a bone the clips move (its local pose when the animator first posed it);
    /// false when the controller's clips do not move a bone of that name.
    bool bone_rest_pose(std::string_view name, Vector3& local_position, Quaternion& local_rotation) const;
    /// Blends the bones from the pose they stand in when the next update starts (put there by
    /// something else: a ragdoll's last pose) into what the clips say, over `seconds` of the
    /// animator's time, easing in and out, instead of snapping to the clips at once. A second
    /// call starts over from the pose of that moment; 0 seconds ends a blend under way.
    void blend_from_current_pose(float seconds);
    /// Seconds left of such a blend (0 when none is under way).
    float pose_blend_left() const { return pose_blend_seconds_ - pose_blend_elapsed_; }
    /// Starts over: parameters at their defaults, layers back to their default states (entered at
    /// the next update, without exit calls for the states left), layer weights as in the data,
    /// fresh state behaviours, bones looked up again. Called during an update, it waits for the
    /// update's end.
    void rebind();
    /// Changes the controller (and rebinds). Assigning `controller` directly does the same at the
    /// next update.
    void set_controller(AssetRef<AnimatorController> new_controller);

    /// Runs the state machines for `delta_time` seconds (times speed). The AnimationSystem calls
    /// it; tests and tools may too.
    void update(float delta_time);

    void on_create() override;
    void on_destroy() override;
    ~Animator() override;

    static void reflect(Registry<Animator>& r);

private:
    enum class Blend { none, normalized, fixed };
    struct Request {
        bool pending = false;
        int state = -1;
        float time = unset_time;  // normalised, or seconds for Blend::fixed
        float duration = 0.0f;
        Blend blend = Blend::none;
    };
    struct Parameter {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float damp_velocity = 0.0f;
    };
    struct Layer {
        int current = -1;
        float current_time = 0.0f;
        int next = -1;
        float next_time = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float weight = 1.0f;
        bool entered = false;
        Request request;
        AnimatorStateInfo current_info;
        AnimatorStateInfo next_info;
    };
    struct Bone {
        int hash = 0;
        Ref<Transform> transform;
        bool found = false;
    };
    /// A bone the controller's clips pose, as bound to this character.
    struct PoseBone {
        Ref<Transform> transform;
        Vector3 rest_position;
        Quaternion rest_rotation;
    };
    /// Where the clips of one layer put the bones, before the layer's weight.
    struct LayerPose {
        std::vector<Quaternion> rotation;  // weighted sums, normalised when used
        std::vector<Vector3> position;     // weighted sums
        std::vector<float> rotation_weight, position_weight;
    };

    void set_float(int id, float value, std::string_view name);
    void set_float_damped(int id, float value, float damp_time, float delta_time, std::string_view name);
    float get_float(int id, std::string_view name) const;
    void set_int(int id, int value, std::string_view name);
    int get_int(int id, std::string_view name) const;
    void set_bool(int id, bool value, std::string_view name, bool trigger_call = false);
    bool get_bool(int id, std::string_view name) const;
    /// The parameter slot for a typed access, or null (reported once).
    Parameter* parameter(int id, std::string_view name, AnimatorParameterType type, bool bool_or_trigger) const;
    void request(int state_hash, int layer, float time, float duration, Blend blend, std::string_view name);
    bool layer_ok(int layer, const char* what) const;
    /// True the first time an error of this key comes up on this animator.
    bool first_report(uint64_t key) const;
    std::string describe() const;
    std::string parameter_label(int id, std::string_view name) const;

    /// Binds the controller when it was assigned since (not in the middle of an update).
    void sync_binding() const;
    void bind();
    void step_layer(int li, float dt);
    void apply_request(int li);
    bool try_transitions(int li, float before, float after);
    bool conditions_hold(const AnimatorTransition& t) const;
    void start_transition(int li, int destination, float normalized_start, float duration_seconds);
    void finish_transition(int li);
    void switch_to(int li, int state, float normalized_time, bool leave_current);
    void write_curves(int li);
    void compute_root_motion(float dt, float frame_time);
    /// Seconds of one loop of a state now (a blend's follows its parameter).
    float cycle_length(const AnimatorState& s) const;
    float parameter_value(int p) const;
    void bind_pose();
    void apply_pose();
    void add_state_pose(int li, int state, float normalized_time, float weight);
    /// Whether a state of a layer moves any bone (a clip, or a blend of clips).
    bool has_motion(int li, int state) const;
    void add_clip_pose(const BoneClip& clip, float t, float weight, const std::vector<uint8_t>& mask);
    void fill_info(AnimatorStateInfo& info, int li, int state, float normalized_time) const;
    void call_enter(int li);
    void call_update(int li);
    void call_exit(int li);

    AnimationSystem* system_ = nullptr;
    AssetRef<AnimatorController> bound_;
    std::vector<Parameter> params_;
    std::vector<Layer> layers_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    std::vector<std::pair<uint32_t, uint32_t>> behaviour_ranges_;  // per state over all layers
    std::vector<Bone> bones_;
    std::vector<PoseBone> pose_bones_;  // per bone of the controller
    bool pose_bound_ = false;
    std::vector<Quaternion> pose_rotation_;
    std::vector<Vector3> pose_position_;
    LayerPose layer_pose_;
    // A blend from a pose of the bones' own into the clips' (blend_from_current_pose).
    bool pose_blend_capture_ = false;
    float pose_blend_seconds_ = 0.0f;
    float pose_blend_elapsed_ = 0.0f;
    std::vector<Quaternion> pose_blend_rotation_;
    std::vector<Vector3> pose_blend_position_;
    mutable std::vector<uint64_t> reported_;

    Vector3 delta_position_;
    Quaternion delta_rotation_;
    Vector3 velocity_;
    Vector3 angular_velocity_;
    Ref<Behaviour> move_owner_;
    std::function<void(Animator&)> move_handler_;
    bool updating_ = false;
    bool base_advanced_ = true;
    bool rebind_after_update_ = false;
};

}  // namespace engine
