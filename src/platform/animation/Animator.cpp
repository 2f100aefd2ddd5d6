/*
 * Ties a controller to one character and answers the calls made on it: parameters, states, layers,
 * root motion and bone lookups. Parameter and state calls start with sync_binding(), so a
 * controller assigned straight to the field is bound before it is used. bind() rebuilds the
 * per-character data in the controller's own order, which lets an index found in the controller
 * serve params_ and layers_ too. play() and the cross fades do not switch anything themselves;
 * request() leaves the wish in the layer for the next update. Misuse is logged once per cause and
 * id, and the call then has no effect or answers a neutral value.
 */
#include "platform/animation/Animator.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

// Keys of the errors an animator reports once: what went wrong, and the id it concerns.
enum class Report : uint64_t { no_controller = 1, no_parameter, wrong_type, no_state, no_layer };
// The reason fills the high 32 bits and the id the low ones. The id goes through uint32_t because
// a negative int widened directly would set the high bits too: no_layer with layer -1 gives
// 0x5FFFFFFFF, still distinct from the other reasons.
uint64_t report_key(Report r, int id = 0) { return (static_cast<uint64_t>(r) << 32) | static_cast<uint32_t>(id); }

const char* type_word(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::floating:
            return "float";
        case AnimatorParameterType::integer:
            return "int";
        case AnimatorParameterType::boolean:
            return "bool";
        case AnimatorParameterType::trigger:
            return "trigger";
    }
    return "parameter";
}

const AnimatorStateInfo& empty_info() {
    // One shared default info for calls that fail the layer check, so the getters can return a
    // reference that outlives the call.
    static const AnimatorStateInfo info;
    return info;
}

// Tests a child before descending into it and finishes its subtree before the next sibling, so a
// deep match under the first child wins over a direct second child. The root itself is not tested.
Transform* find_below(const Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->game_object().name() == name) return child;
        if (Transform* t = find_below(*child, name)) return t;
    }
    return nullptr;
}

}  // namespace

Animator::~Animator() = default;

void Animator::reflect(Registry<Animator>& r) {
    reflect_enum<AnimatorUpdateMode>({{"Normal", AnimatorUpdateMode::normal},
                                      {"AnimatePhysics", AnimatorUpdateMode::animate_physics},
                                      {"UnscaledTime", AnimatorUpdateMode::unscaled_time}});
    r.field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::apply_root_motion)
        .field("updateMode", &Animator::update_mode)
        .field("speed", &Animator::speed)
        .op_fn<std::string>("SetTrigger", [](Animator& a, const std::string& n) { a.set_trigger(n); })
        .op_fn<std::string>("ResetTrigger", [](Animator& a, const std::string& n) { a.reset_trigger(n); })
        .op_fn<std::string>("Play", [](Animator& a, const std::string& n) { a.play(n); })
        .op("Rebind", &Animator::rebind);
}

// --- lifecycle and binding ---------------------------------------------------------------------

void Animator::on_create() {
    // Null when the world has no animation system; the animator still binds and answers calls, but
    // no system updates it.
    system_ = join_animation_system(*this, "animators");
    // Another component may have bound it already by setting a parameter first.
    if (controller != bound_) bind();
}

void Animator::on_destroy() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void Animator::set_controller(AssetRef<AnimatorController> new_controller) {
    controller = std::move(new_controller);
    rebind();
}

void Animator::rebind() {
    // bind() deletes the behaviour objects and layers that the running update is still using. The
    // flag remembers the wish, and several calls within one update collapse into a single rebind.
    if (updating_) {
        rebind_after_update_ = true;  // state behaviours of this update are still running
        return;
    }
    bind();
}

// Const so that getters can bind on demand; the const_cast is what lets them rebuild the cached
// state. During an update it does nothing, and callers keep working with the old bound_ until the
// update is over. Code here therefore reads bound_, not controller, once this has run.
void Animator::sync_binding() const {
    if (controller != bound_ && !updating_) const_cast<Animator*>(this)->bind();
}

// Throws away everything derived from the previous controller and builds it anew, also when the
// controller is the same one. With a null controller it stops after clearing, so layer_count() is
// 0 and there are no parameters. The reported errors and the move handler are left as they were.
void Animator::bind() {
    bound_ = controller;
    params_.clear();
    layers_.clear();
    behaviours_.clear();
    behaviour_ranges_.clear();
    bones_.clear();
    pose_bound_ = false;  // the bones are found again (keeping the rest poses of those that stay)
    delta_position_ = velocity_ = angular_velocity_ = Vector3{};
    delta_rotation_ = Quaternion::identity();
    if (!bound_) return;
    const AnimatorController& c = *bound_;

    // Since the vector was cleared, resize() makes fresh slots, which also puts the smoothing
    // speed of damped floats back to zero. All three values are copied whatever the type; the
    // typed access in parameter() decides which one is used.
    params_.resize(c.parameters.size());
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        params_[i].f = c.parameters[i].default_float;
        params_[i].i = c.parameters[i].default_int;
        params_[i].b = c.parameters[i].default_bool;
    }
    layers_.resize(c.layers.size());
    for (size_t li = 0; li < c.layers.size(); ++li) layers_[li].weight = c.layers[li].default_weight;

    std::vector<std::string> problems;
    behaviour_ranges_.reserve(static_cast<size_t>(c.total_states()));
    for (const AnimatorLayer& layer : c.layers) {
        for (const AnimatorState& s : layer.states) {
            // Each state gets a half-open range into behaviours_, pushed in layer order and then
            // state order, even when it is empty; skipping one would shift the ranges of all later
            // states. States with 2, 0 and 1 behaviours give (0, 2), (2, 2) and (2, 3).
            const auto begin = static_cast<uint32_t>(behaviours_.size());
            for (const StateBehaviourEntry& entry : s.behaviours) {
                const StateBehaviourType* type = find_state_behaviour_type(entry.type);
                if (!type) {
                    problems.push_back(
                        fmt::format("state \"{}\": state behaviour \"{}\" is not registered "
                                    "(register_state_behaviour<T>(\"{}\") at start-up); the state runs "
                                    "without it",
                                    s.full_name, entry.type, entry.type));
                    // The entry adds nothing to behaviours_, so the state's range simply comes out
                    // shorter and holds no null pointers.
                    continue;
                }
                std::unique_ptr<StateMachineBehaviour> b = type->create();
                if (std::string bad = apply_state_behaviour_fields(*type, *b, entry.fields); !bad.empty())
                    problems.push_back(fmt::format("state \"{}\", behaviour {}: {}; the rest keep their defaults",
                                                   s.full_name, entry.type, bad));
                behaviours_.push_back(std::move(b));
            }
            behaviour_ranges_.emplace_back(begin, static_cast<uint32_t>(behaviours_.size()));
        }
    }
    if (!problems.empty() && !c.behaviour_errors_reported) {
        c.behaviour_errors_reported = true;  // every animator of this controller would say the same
        for (const std::string& p : problems) log_error("{}, controller \"{}\": {}", log_place(), c.name, p);
    }
}

// --- errors ----------------------------------------------------------------------------------

bool Animator::first_report(uint64_t key) const {
    // A linear search does, as the list grows only by one entry per distinct error. It is mutable
    // because const getters report as well, and bind() does not clear it, so an error already
    // logged stays quiet after a rebind.
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
    reported_.push_back(key);
    return true;
}

std::string Animator::describe() const {
    return bound_ ? fmt::format("{}, controller \"{}\"", log_place(), bound_->name) : log_place();
}

std::string Animator::parameter_label(int id, std::string_view name) const {
    if (!name.empty()) return fmt::format("\"{}\"", name);
    // Callers that passed only an id still get a readable name when the controller knows the id,
    // as with a parameter of the wrong type.
    if (bound_)
        if (int i = bound_->find_parameter(id); i >= 0)
            return fmt::format("\"{}\"", bound_->parameters[static_cast<size_t>(i)].name);
    return fmt::format("with id {}", id);
}

bool Animator::layer_ok(int layer, const char* what) const {
    // Without a controller there are no layers, so every index fails here, and callers need no
    // separate test of bound_ before indexing layers_.
    if (layer >= 0 && layer < layer_count()) return true;
    if (first_report(report_key(Report::no_layer, layer)))
        log_error("{}: {} of layer {}, but there are {} layers", describe(), what, layer, layer_count());
    return false;
}

// --- parameters --------------------------------------------------------------------------------

Animator::Parameter* Animator::parameter(int id, std::string_view name, AnimatorParameterType type,
                                         bool or_trigger) const {
    sync_binding();
    if (!bound_) {
        if (first_report(report_key(Report::no_controller)))
            log_error("{}: no controller, so no parameter {}", describe(), parameter_label(id, name));
        return nullptr;
    }
    const int i = bound_->find_parameter(id);
    if (i < 0) {
        if (first_report(report_key(Report::no_parameter, id)))
            log_error("{}: no parameter {}", describe(), parameter_label(id, name));
        return nullptr;
    }
    const AnimatorParameterType actual = bound_->parameters[static_cast<size_t>(i)].type;
    // Types must match exactly; an int is not readable as a float. The one exception is
    // or_trigger, with which the bool calls also accept a trigger: get_bool() on a trigger passes,
    // while set_trigger() on a bool is logged as "is a bool, not a trigger".
    if (actual != type && !(or_trigger && actual == AnimatorParameterType::trigger)) {
        if (first_report(report_key(Report::wrong_type, id)))
            log_error("{}: parameter {} is a {}, not a {}", describe(), parameter_label(id, name), type_word(actual),
                      type_word(type));
        return nullptr;
    }
    // Points into params_, so it must be used at once and not kept across anything that may call
    // bind(). The const_cast lets getters and setters share this one lookup.
    return const_cast<Parameter*>(&params_[static_cast<size_t>(i)]);
}

bool Animator::has_parameter(int id) const {
    sync_binding();
    return bound_ && bound_->find_parameter(id) >= 0;
}

void Animator::reset_triggers() {
    sync_binding();
    if (!bound_) return;
    for (size_t i = 0; i < params_.size() && i < bound_->parameters.size(); ++i)
        if (bound_->parameters[i].type == AnimatorParameterType::trigger) params_[i].b = false;
}

void Animator::set_float(int id, float value, std::string_view name) {
    if (Parameter* p = parameter(id, name, AnimatorParameterType::floating, false)) p->f = value;
}

void Animator::set_float_damped(int id, float value, float damp_time, float delta_time, std::string_view name) {
    // The slot's own damp_velocity carries the smoothing speed from one call to the next, so two
    // parameters damped in the same frame do not disturb each other. The infinite maximum speed
    // leaves the smoothing uncapped.
    if (Parameter* p = parameter(id, name, AnimatorParameterType::floating, false))
        p->f = mathf::smooth_damp(p->f, value, p->damp_velocity, damp_time, mathf::infinity, delta_time);
}

float Animator::get_float(int id, std::string_view name) const {
    const Parameter* p = parameter(id, name, AnimatorParameterType::floating, false);
    return p ? p->f : 0.0f;
}

void Animator::set_int(int id, int value, std::string_view name) {
    if (Parameter* p = parameter(id, name, AnimatorParameterType::integer, false)) p->i = value;
}

int Animator::get_int(int id, std::string_view name) const {
    const Parameter* p = parameter(id, name, AnimatorParameterType::integer, false);
    return p ? p->i : 0;
}

void Animator::set_bool(int id, bool value, std::string_view name, bool trigger_call) {
    // set_trigger() and reset_trigger() demand a real trigger, whereas set_bool() takes a bool or
    // a trigger. Both kinds live in the slot's b, so the write below is the same.
    Parameter* p = trigger_call ? parameter(id, name, AnimatorParameterType::trigger, false)
                                : parameter(id, name, AnimatorParameterType::boolean, true);
    if (p) p->b = value;
}

bool Animator::get_bool(int id, std::string_view name) const {
    const Parameter* p = parameter(id, name, AnimatorParameterType::boolean, true);
    return p && p->b;
}

// --- states and layers ---------------------------------------------------------------------------

const AnimatorStateInfo& Animator::get_current_state_info(int layer) const {
    sync_binding();
    if (!layer_ok(layer, "state information")) return empty_info();
    return layers_[static_cast<size_t>(layer)].current_info;
}

const AnimatorStateInfo& Animator::get_next_state_info(int layer) const {
    sync_binding();
    if (!layer_ok(layer, "next state information")) return empty_info();
    return layers_[static_cast<size_t>(layer)].next_info;
}

bool Animator::is_in_transition(int layer) const {
    sync_binding();
    // The layer check comes first, so a bad index answers false before layers_ is touched; next is
    // negative whenever no transition is under way.
    return layer_ok(layer, "a transition test") && layers_[static_cast<size_t>(layer)].next >= 0;
}

bool Animator::has_state(int layer, int state_hash) const {
    sync_binding();
    return bound_ && bound_->find_state(layer, state_hash) >= 0;
}

float Animator::get_layer_weight(int layer) const {
    sync_binding();
    return layer_ok(layer, "the weight") ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::set_layer_weight(int layer, float weight) {
    sync_binding();
    if (layer_ok(layer, "a new weight")) layers_[static_cast<size_t>(layer)].weight = weight;
}

int Animator::get_layer_index(std::string_view layer_name) const {
    sync_binding();
    return bound_ ? bound_->find_layer(layer_name) : -1;
}

void Animator::request(int state_hash, int layer, float time, float duration, Blend blend, std::string_view name) {
    sync_binding();
    auto label = [&] { return name.empty() ? fmt::format("with id {}", state_hash) : fmt::format("\"{}\"", name); };
    if (!bound_) {
        if (first_report(report_key(Report::no_controller)))
            log_error("{}: no controller, so state {} cannot play", describe(), label());
        return;
    }
    int li = layer, si = -1;
    if (layer < 0) {
        // Any negative layer searches from the base layer up. The loop raises li once more after
        // the hit, which the decrement undoes: for a state found in layer 1, li leaves the loop as
        // 2 and becomes 1. With no match si stays negative, and li is not used.
        for (li = 0; li < layer_count() && si < 0; ++li) si = bound_->find_state(li, state_hash);
        --li;
    } else if (layer_ok(layer, "a state change")) {
        si = bound_->find_state(layer, state_hash);
    } else {
        return;
    }
    if (si < 0) {
        // The key holds the state's id but not the layer, so a state missing from two layers is
        // logged for the first one asked about only.
        if (first_report(report_key(Report::no_state, state_hash)))
            log_error("{}", layer < 0 ? fmt::format("{}: no layer has a state {}", describe(), label())
                                      : fmt::format("{}: layer \"{}\" has no state {}", describe(),
                                                    bound_->layers[static_cast<size_t>(layer)].name, label()));
        return;
    }
    // Replaces a request still pending on this layer, so of several calls before an update the
    // last one wins. Time and duration stay in the caller's units, and blend tells how to read
    // them.
    layers_[static_cast<size_t>(li)].request = Request{true, si, time, duration, blend};
}

// --- root motion -----------------------------------------------------------------------------------

Vector3 Animator::root_position() const { return transform().position() + delta_position_; }

// The delta is multiplied on the right because it is a turn in the character's own space;
// normalising keeps rounding errors from building up when the result is stored back frame after
// frame.
Quaternion Animator::root_rotation() const { return (transform().rotation() * delta_rotation_).normalized(); }

void Animator::set_move_handler(Behaviour& owner, std::function<void(Animator&)> handler) {
    // The handler is kept together with a Ref to its owner, not a plain pointer, so the owner's
    // destruction can be noticed. Setting a new handler replaces the previous one.
    move_owner_.reset(&owner);
    move_handler_ = std::move(handler);
}

void Animator::clear_move_handler() {
    move_owner_.reset();
    move_handler_ = nullptr;
}

// --- bones -----------------------------------------------------------------------------------------

Transform* Animator::get_bone_transform(std::string_view name) {
    const int hash = string_to_hash(name);
    auto it = std::find_if(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.hash == hash; });
    if (it != bones_.end()) {
        // A failed search is remembered too, which spares walking the whole hierarchy on each
        // call. A bone added later under that name is therefore not seen until bind() empties the
        // cache.
        if (!it->found) return nullptr;
        if (Transform* t = it->transform.get()) return t;
        // The bone was destroyed; another of that name may have taken its place.
    }
    Transform* t = find_below(transform(), name);
    // Nothing has changed bones_ since the search, so the iterator is still good. A new name gets
    // an entry; a destroyed bone's entry is overwritten in place, and if no replacement exists it
    // becomes a remembered miss.
    if (it == bones_.end()) {
        bones_.push_back(Bone{hash, Ref<Transform>(t), t != nullptr});
    } else {
        *it = Bone{hash, Ref<Transform>(t), t != nullptr};
    }
    return t;
}

}  // namespace engine
