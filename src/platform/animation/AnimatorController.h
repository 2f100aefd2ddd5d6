// An animator controller: the shared, read-only description of a state machine that Animator
// components run. Loaded from a JSON asset under assets/animators/ (the format is described in
// assets/animators/README.md and below); many animators share one controller.
//
//   {
//     "name": "Guard",                                  optional; the file name otherwise
//     "parameters": [ {"name": "Speed", "type": "float", "default": 0}, ... ]
//                                                        type: float | int | bool | trigger
//     "include": ["humanoid_clips.json"],               files of shared clips, beside this one
//     "clips": { "Walk": {"length": 1.0, "bones": {"LeftUpperLeg": {"rotation": [[0, [25, 0, 0]], ...],
//                                                                   "position": [[0, [0, 0, 0]], ...]}}} },
//     "layers": [ {
//       "name": "Base Layer",                            no dots; the first layer is the base
//       "weight": 1,                                     default 1 for the base, 0 for the others
//       "mask": ["Spine", "Chest", ...],                 bones this layer poses (default: all)
//       "defaultState": "Locomotion",                    default: the first state
//       "states": [ {
//         "name": "Locomotion",                          "Group.State" for a state in a group
//         "clip": "Walk",                                the bone clip it plays, or:
//         "blend": {"parameter": "Speed", "motions": [{"clip": "Idle", "threshold": 0}, ...]},
//         "length": 1.0, "speed": 1.0, "loop": true,     seconds at speed 1; defaults: the clip's, 1, false
//         "rootMotion": {"velocity": [0, 0, 1.4], "velocityParameter": "Speed",
//                        "turnRate": 57.3, "turnRateParameter": "AngularSpeed"},
//         "curves": {"Shot": [[0, 0], [0.3, 1], [0.5, 0]]},   float parameter <- [normalised time, value]
//         "behaviours": [ {"type": "MeleeAttackBehaviour", "fields": {"startDamage": 0.1}} ],
//         "transitions": [ {"to": "Dying", "conditions": [{"parameter": "Dead", "mode": "if"}],
//                           "duration": 0.25, "fixedDuration": true, "exitTime": 0.9, "offset": 0} ]
//       } ],
//       "anyState": [ {"to": "Dying", "conditions": [...], "canTransitionToSelf": false} ]
//     } ]
//   }
//
// Bone clips pose the bones of the character by name (found below the animator's object): each
// key is [normalised time 0..1 of the clip, [x, y, z]], rotations in Euler degrees and positions
// in metres, both relative to the bone's pose when the animator first bound it (its rest pose).
// Keys are joined by straight lines (rotations by the shorter way); a bone no clip of a state
// moves stays at rest (base layer) or keeps what the layers below gave it. A blend state mixes
// the two motions whose thresholds bracket the parameter's value, their cycle lengths too.
//
// Condition modes: "if" / "ifNot" (bool, trigger), "greater" / "less" (float, int, with
// "threshold"), "equals" / "notEqual" (int, with "threshold"). A transition needs a condition or
// an exit time. Root motion: "velocity" is metres per second in the character's own space,
// multiplied by the value of "velocityParameter" when one is named; "turnRate" is degrees per
// second about the character's up axis, multiplied by "turnRateParameter" when named.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Asset.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class AnimatorParameterType { floating, integer, boolean, trigger };

enum class AnimatorConditionMode { if_true, if_false, greater, less, equals, not_equal };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::floating;
    float default_float = 0.0f;
    int default_int = 0;
    bool default_bool = false;
};

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    AnimatorConditionMode mode = AnimatorConditionMode::if_true;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    /// Seconds when fixed_duration, else a fraction of the source state's length.
    float duration = 0.25f;
    bool fixed_duration = true;
    /// With an exit time the transition waits until the source state's normalised time reaches
    /// it: in every loop for a looping state and an exit time below 1, once otherwise.
    bool has_exit_time = false;
    float exit_time = 0.0f;
    /// Normalised time at which the destination starts.
    float offset = 0.0f;
    /// Any-state transitions only: may fire while the layer already is in (or heading for) the
    /// destination.
    bool can_transition_to_self = false;
};

/// One field value of a state behaviour as the controller data spells it.
struct StateBehaviourField {
    enum class Kind { boolean, number, text, numbers };
    std::string name;
    Kind kind = Kind::number;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<double> numbers;
};

struct StateBehaviourEntry {
    std::string type;  // as registered with register_state_behaviour<T>()
    std::vector<StateBehaviourField> fields;
};

struct StateParameterCurve {
    int parameter = -1;  // a float parameter
    AnimationCurve curve;
};

struct BoneRotationKey {
    float time = 0.0f;  // normalised time of the clip
    Quaternion value;   // relative to the bone's rest rotation
};

struct BonePositionKey {
    float time = 0.0f;
    Vector3 value;  // offset from the bone's rest position, in its parent's space
};

/// The keys of one bone in one clip (either list may be empty).
struct BoneTrack {
    int bone = -1;  // index into AnimatorController::bones
    std::vector<BoneRotationKey> rotation;
    std::vector<BonePositionKey> position;
};

/// A pose over time for the named bones of a character.
struct BoneClip {
    std::string name;
    float length = 1.0f;  // seconds of the clip at speed 1
    std::vector<BoneTrack> tracks;
};

/// One clip of a blend state, played fully at its threshold of the blend parameter.
struct BlendMotion {
    int clip = -1;  // index into AnimatorController::clips
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;       // inside its layer: "Locomotion", "Action.SnapNeck"
    std::string full_name;  // "Base Layer.Locomotion" (filled by finish())
    int full_path_hash = 0, name_hash = 0, short_name_hash = 0;
    float length = 1.0f;  // seconds of one loop at speed 1
    float speed = 1.0f;
    bool loop = false;

    Vector3 root_velocity;     // metres per second, character space
    float root_turn_rate = 0;  // degrees per second about the up axis
    int velocity_parameter = -1;
    int turn_rate_parameter = -1;

    std::vector<AnimatorTransition> transitions;
    std::vector<StateParameterCurve> curves;
    std::vector<StateBehaviourEntry> behaviours;

    /// The bone clip it plays (-1: none), or the motions it blends by `blend_parameter`.
    int clip = -1;
    int blend_parameter = -1;          // a float or int parameter
    std::vector<BlendMotion> motions;  // in increasing threshold order

    /// Seconds one loop takes at the state's speed (its length when the speed is 0).
    float duration() const;
};

struct AnimatorLayer {
    std::string name;
    float default_weight = 1.0f;
    int default_state = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> any_state_transitions;
    /// Float parameters written by the curves of this layer's states (filled by finish()).
    std::vector<int> curve_parameters;
    /// Per bone of the controller: 1 when this layer may pose it (all when empty).
    std::vector<uint8_t> bone_mask;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    /// The names of every bone a clip poses, and the clips.
    std::vector<std::string> bones;
    std::vector<BoneClip> clips;

    /// Index of the parameter with this name hash, or -1.
    int find_parameter(int hash) const;
    /// Index in `layer` of the state whose full name, name inside the layer or short name has
    /// this hash, or -1. Short names shared by two states find the first.
    int find_state(int layer, int hash) const;
    /// Index of the layer of that name, or -1.
    int find_layer(std::string_view layer_name) const;
    /// Number of states over all layers (state behaviours are kept per state).
    int total_states() const { return total_states_; }
    /// Index of a state over all layers: layer offset + state index.
    int state_offset(int layer) const { return layer_offsets_[static_cast<size_t>(layer)]; }

    /// Fills the derived names, hashes and lookup tables after the data is in place (the loader
    /// calls it). Returns an empty string, or what is wrong (two names with one hash).
    std::string finish();

    /// Set once the first animator has reported the state behaviours it could not create, so
    /// that a hundred guards sharing the controller log it once.
    mutable bool behaviour_errors_reported = false;

private:
    std::vector<std::pair<int, int>> parameter_index_;           // (hash, index), sorted
    std::vector<std::vector<std::pair<int, int>>> state_index_;  // per layer (hash, index), sorted
    std::vector<int> layer_offsets_;
    int total_states_ = 0;
};

/// Reads a controller from a JSON file, or from JSON text when `path_or_json` starts with '{'.
/// On failure returns null and puts the reason with its place ("assets/animators/guard.json:
/// layers[0] \"Base Layer\".states[2] \"Shoot\".transitions[0]: no state \"Shoott\" in this
/// layer") into *error, or into the log when error is null.
std::shared_ptr<AnimatorController> load_animator_controller(const std::string& path_or_json,
                                                             std::string* error = nullptr);

/// The same for JSON text; `source` names it in errors.
std::shared_ptr<AnimatorController> parse_animator_controller(std::string_view json_text, std::string_view source,
                                                              std::string* error = nullptr);

}  // namespace engine
