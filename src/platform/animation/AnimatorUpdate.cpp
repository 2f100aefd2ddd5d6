// The animator's update: the steps listed in Animator.h, for each layer in turn, then the base
// layer's root motion.
#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

/// Whether the source state's normalised time reached a transition's exit time in (before, after].
bool exit_time_reached(bool loop, float exit_time, float before, float after) {
    // A state that does not loop passes from its exit time onwards, not just on the update that
    // crosses it. With an exit time of 0.9 it passes at 0.95 and still at 3.2, so a transition
    // whose conditions come true late can fire while the last pose is held.
    if (!loop) return after >= exit_time;
    // A looping state whose time stood still or ran backwards has crossed nothing.
    if (after <= before) return false;
    // An exit time below 1 comes round in each loop. With 0.75, going from 1.7 to 1.8 gives
    // floor(1.05) = 1 against floor(0.95) = 0 and passes; from 1.8 to 1.9 both floors are 1 and it
    // does not.
    if (exit_time < 1.0f) return std::floor(after - exit_time) > std::floor(before - exit_time);
    // From 1 upwards the exit time counts whole loops: 2.5 is met once, halfway through the third
    // loop, and not again unless the state's time is set back.
    return before < exit_time && after >= exit_time;
}

/// The share of this update's movement that a state still makes: a state that does not loop
/// holds its last pose (and stops moving) once its normalised time passes 1.
float moving_share(const AnimatorState& s, float normalized_time, float dt) {
    // The time passed in already includes this update, so the start of the step is worked back
    // from it. A step from 0.9 to 1.1 moves for (1 - 0.9) / (1.1 - 0.9) = half of it. When dt is 0
    // the start equals the end, which is past 1 here, so the function returns before that
    // division.
    if (s.loop || normalized_time <= 1.0f) return 1.0f;
    const float before = normalized_time - dt * s.speed / s.length;
    if (before >= 1.0f) return 0.0f;
    return (1.0f - before) / (normalized_time - before);
}

// The empty name makes is_name answer false for any name, and makes fill_info copy the name again
// the next time the info is used.
void clear_info(AnimatorStateInfo& info) {
    info.full_path_hash = info.short_name_hash = 0;
    info.normalized_time = info.length = 0.0f;
    info.speed = 1.0f;
    info.loop = false;
    info.full_name.clear();
}

}  // namespace

// --- the update --------------------------------------------------------------------------------------

void Animator::update(float delta_time) {
    if (controller != bound_) bind();
    // Zeroed before the early return, so an animator without a controller does not go on reporting
    // its last movement.
    delta_position_ = velocity_ = angular_velocity_ = Vector3{};
    delta_rotation_ = Quaternion::identity();
    if (!bound_ || bound_->layers.empty()) return;

    const float dt = delta_time * speed;
    updating_ = true;
    for (int li = 0; li < layer_count(); ++li) step_layer(li, dt);
    // Runs after all the layers because they may write the parameters that scale the velocity and
    // the turn rate. A base layer that play() has just placed gets a dt of 0 and so does not move.
    compute_root_motion(base_advanced_ ? dt : 0.0f, delta_time);
    apply_pose();
    if (pose_blend_elapsed_ < pose_blend_seconds_)
        pose_blend_elapsed_ = std::min(pose_blend_elapsed_ + dt, pose_blend_seconds_);
    updating_ = false;

    if (move_handler_) {
        if (!move_owner_) {
            clear_move_handler();  // its owner is gone; the animator moves the character again
        } else if (move_owner_->is_active_and_enabled()) {
            move_handler_(*this);
        }
    }
    // Tested anew rather than as an else, so the update that drops a handler already moves the
    // transform itself. A handler whose owner is merely inactive is not called, yet it still keeps
    // the animator's hands off the transform.
    if (!move_handler_ && apply_root_motion) {
        Transform& t = transform();
        // Exact tests: a slow turn moves less per frame than the quaternion comparison's tolerance.
        const Vector3& d = delta_position_;
        const Quaternion& q = delta_rotation_;
        if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) t.set_position(t.position() + d);
        if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) t.set_rotation(t.rotation() * q);
    }
    // Rebinding waits until here because step_layer keeps references to the layer and the
    // controller's data across the behaviour calls.
    if (rebind_after_update_) {
        rebind_after_update_ = false;
        bind();
    }
}

void Animator::step_layer(int li, float dt) {
    Layer& L = layers_[static_cast<size_t>(li)];
    const AnimatorLayer& def = bound_->layers[static_cast<size_t>(li)];

    // Requests made by the calls of this update wait for the next one.
    bool requested = L.request.pending;

    // 1. The first update enters the default state, or the one play() asked for before it (which
    //    then stands where it was asked to, as after any play()).
    bool advance = true;
    // A plain play() is used up here, and the default state is then not entered at all. A
    // cross-fade asked for this early stays pending: the default state is entered first, and
    // apply_request fades away from it further down.
    if (!L.entered) {
        L.entered = true;
        int first = def.default_state;
        float start = 0.0f;
        if (requested && L.request.blend == Blend::none) {
            first = L.request.state;
            start = L.request.time == unset_time ? 0.0f : L.request.time;
            L.request.pending = requested = advance = false;
        }
        switch_to(li, first, start, false);
    }

    // 2. Time. (A layer that stands where play() put it does not move the character either.)
    if (li == 0) base_advanced_ = advance;
    const AnimatorState& cur = def.states[static_cast<size_t>(L.current)];
    // Kept for the exit time test, which needs both ends of this update's step.
    const float before = L.current_time;
    if (advance) {
        // Normalised time moves by loops, not seconds: a dt of 0.02 at speed 1.5 with a cycle
        // length of 0.6 adds 0.05. During a transition both states run on, and elapsed counts
        // plain seconds of dt.
        L.current_time += dt * cur.speed / cycle_length(cur);
        if (L.next >= 0) {
            const AnimatorState& nxt = def.states[static_cast<size_t>(L.next)];
            L.next_time += dt * nxt.speed / cycle_length(nxt);
            L.elapsed += dt;
        }
    }

    // 3. Asked-for changes win over the data's transitions.
    if (requested) {
        // Applied after the time step, so the new state starts exactly at the asked-for time. A
        // request may cut off a transition under way; the controller's own transitions are tried
        // only when there is none.
        apply_request(li);
    } else if (L.next < 0 && advance) {
        try_transitions(li, before, L.current_time);
    }

    // 4. The end of a transition.
    if (L.next >= 0 && L.elapsed >= L.duration) finish_transition(li);

    L.current_info.normalized_time = L.current_time;
    if (L.next >= 0) L.next_info.normalized_time = L.next_time;

    // 5, 6.
    call_update(li);
    // Comes after the behaviour calls, so a curve's value replaces what they put in the same
    // parameter. Later layers' conditions see it in this update, this layer's own in the next.
    write_curves(li);
}

void Animator::apply_request(int li) {
    Layer& L = layers_[static_cast<size_t>(li)];
    // Copied and marked as done before anything starts, because the exit and enter calls below can
    // make a new request, which clearing the flag afterwards would lose.
    const Request r = L.request;
    L.request.pending = false;
    const AnimatorState& dest = bound_->layers[static_cast<size_t>(li)].states[static_cast<size_t>(r.state)];
    const bool unset = r.time == unset_time;
    switch (r.blend) {
        case Blend::none:
            if (unset && L.current == r.state) {
                L.next = -1;  // already playing: it keeps its time; a transition away is dropped
                clear_info(L.next_info);
                return;
            }
            switch_to(li, r.state, unset ? 0.0f : r.time, true);
            return;
        case Blend::normalized:
            // The half-done transition is dropped and the new one starts from the current state.
            // The dropped destination gets neither an enter nor an exit call, since it had not
            // become current.
            L.next = -1;
            // The length is a share of the destination's duration: 0.25 into a state of 0.8 s
            // blends for 0.2 s.
            start_transition(li, r.state, unset ? 0.0f : r.time, r.duration * dest.duration());
            return;
        case Blend::fixed:
            L.next = -1;
            // Here the start time is in seconds and has to be normalised: 0.3 s into a state of
            // 1.2 s is 0.25. The blend length is in seconds already.
            start_transition(li, r.state, unset ? 0.0f : r.time / dest.duration(), r.duration);
            return;
    }
}

bool Animator::try_transitions(int li, float before, float after) {
    const Layer& L = layers_[static_cast<size_t>(li)];
    const AnimatorLayer& def = bound_->layers[static_cast<size_t>(li)];
    const AnimatorState& cur = def.states[static_cast<size_t>(L.current)];
    auto passes = [&](const AnimatorTransition& t) {
        if (t.has_exit_time && !exit_time_reached(cur.loop, t.exit_time, before, after)) return false;
        return conditions_hold(t);
    };
    // The first transition that passes wins, in list order, with the any-state ones ahead of the
    // current state's own, so reordering a list changes behaviour.
    const AnimatorTransition* fired = nullptr;
    for (const AnimatorTransition& t : def.any_state_transitions) {
        if (!t.can_transition_to_self && t.destination == L.current) continue;
        if (passes(t)) {
            fired = &t;
            break;
        }
    }
    if (!fired)
        for (const AnimatorTransition& t : cur.transitions)
            if (passes(t)) {
                fired = &t;
                break;
            }
    if (!fired) return false;
    // The transition that takes a trigger uses it up.
    for (const AnimatorCondition& c : fired->conditions)
        if (bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
    // Triggers are cleared before this call because a duration of 0 switches at once, and the
    // behaviours called then may set them again. A relative duration is a share of the source
    // state: 0.25 of 1.2 s is 0.3 s.
    start_transition(li, fired->destination, fired->offset,
                     fired->fixed_duration ? fired->duration : fired->duration * cur.duration());
    return true;
}

// All conditions must hold. A transition without conditions passes, which lets an exit time alone
// fire it.
bool Animator::conditions_hold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter& p = params_[static_cast<size_t>(c.parameter)];
        const bool is_float =
            bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::floating;
        const float number = is_float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::if_true:
                ok = p.b;
                break;
            case AnimatorConditionMode::if_false:
                ok = !p.b;
                break;
            case AnimatorConditionMode::greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::equals:
                // The threshold is stored as a float, so it is rounded to the nearest whole number
                // before the integers are compared.
                ok = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::not_equal:
                ok = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::start_transition(int li, int destination, float normalized_start, float duration_seconds) {
    // Besides switching at once, this keeps the stored duration above zero, which write_curves and
    // compute_root_motion rely on when they divide by it.
    if (duration_seconds <= 0.0f) {
        switch_to(li, destination, normalized_start, true);
        return;
    }
    Layer& L = layers_[static_cast<size_t>(li)];
    L.next = destination;
    L.next_time = normalized_start;
    L.elapsed = 0.0f;
    L.duration = duration_seconds;
    fill_info(L.next_info, li, destination, normalized_start);
}

void Animator::finish_transition(int li) {
    Layer& L = layers_[static_cast<size_t>(li)];
    // The destination keeps the time it reached while blending, so it carries on without a jump.
    switch_to(li, L.next, L.next_time, true);
}

// The exit call runs while the current state and its info still describe the state being left, the
// enter call once both describe the new one. For a timed transition, enter therefore comes at its
// end, not at its start.
void Animator::switch_to(int li, int state, float normalized_time, bool leave_current) {
    Layer& L = layers_[static_cast<size_t>(li)];
    if (leave_current && L.current >= 0) call_exit(li);
    L.next = -1;
    clear_info(L.next_info);
    L.current = state;
    L.current_time = normalized_time;
    fill_info(L.current_info, li, state, normalized_time);
    call_enter(li);
}

void Animator::fill_info(AnimatorStateInfo& info, int li, int state, float normalized_time) const {
    const AnimatorState& s = bound_->layers[static_cast<size_t>(li)].states[static_cast<size_t>(state)];
    if (info.full_path_hash != s.full_path_hash || info.full_name.empty()) info.full_name = s.full_name;
    info.full_path_hash = s.full_path_hash;
    info.short_name_hash = s.short_name_hash;
    info.normalized_time = normalized_time;
    info.length = s.duration();
    info.speed = s.speed;
    info.loop = s.loop;
}

void Animator::write_curves(int li) {
    const Layer& L = layers_[static_cast<size_t>(li)];
    const AnimatorLayer& def = bound_->layers[static_cast<size_t>(li)];
    // An overlay layer without weight leaves its parameters alone; the base layer writes whatever
    // its weight.
    if (def.curve_parameters.empty() || (li > 0 && L.weight <= 0.0f)) return;
    // A state without a curve for the parameter gives the default value, so a value left by an
    // earlier state does not linger. A normalised time of 2.3 is sampled at 0.3 in a looping state
    // and at 1 in one that does not loop.
    auto value = [&](int state, float nt, int parameter) {
        const AnimatorState& s = def.states[static_cast<size_t>(state)];
        for (const StateParameterCurve& c : s.curves)
            if (c.parameter == parameter)
                return evaluate_curve(c.curve, s.loop ? nt - std::floor(nt) : mathf::clamp01(nt));
        return bound_->parameters[static_cast<size_t>(parameter)].default_float;
    };
    const float w = L.next >= 0 ? mathf::clamp01(L.elapsed / L.duration) : 0.0f;
    for (int p : def.curve_parameters) {
        float v = value(L.current, L.current_time, p);
        // With 2 in the current state, 6 in the next and 0.1 s of 0.4 s elapsed, the weight is
        // 0.25 and the result 3.
        if (L.next >= 0) v += (value(L.next, L.next_time, p) - v) * w;
        params_[static_cast<size_t>(p)].f = v;
    }
}

void Animator::compute_root_motion(float dt, float frame_time) {
    const Layer& L = layers_[0];
    const AnimatorLayer& def = bound_->layers[0];
    auto param = [&](int p) {
        // A negative index means that no parameter scales this value.
        if (p < 0) return 1.0f;
        const Parameter& v = params_[static_cast<size_t>(p)];
        return bound_->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::floating
                   ? v.f
                   : static_cast<float>(v.i);
    };
    auto motion = [&](int state, float nt, Vector3& velocity, float& turn) {
        const AnimatorState& s = def.states[static_cast<size_t>(state)];
        const float share = moving_share(s, nt, dt);
        velocity = s.root_velocity * (param(s.velocity_parameter) * share);
        turn = s.root_turn_rate * param(s.turn_rate_parameter) * share;
    };
    Vector3 velocity;
    float turn = 0.0f;
    motion(L.current, L.current_time, velocity, turn);
    if (L.next >= 0) {
        Vector3 v2;
        float t2 = 0.0f;
        motion(L.next, L.next_time, v2, t2);
        const float w = mathf::clamp01(L.elapsed / L.duration);
        velocity = Vector3::lerp(velocity, v2, w);
        turn += (t2 - turn) * w;
    }
    const Quaternion rotation = transform().rotation();
    // The root velocity is in the character's own axes; its rotation turns the step into world
    // space.
    delta_position_ = rotation * (velocity * dt);
    delta_rotation_ = Quaternion::angle_axis(turn * dt, Vector3::up());
    // Velocities are per second of frame time while the movement used the scaled dt, so an
    // animator at speed 2 reports twice the velocity. With no frame time they stay at the zero set
    // in update.
    if (frame_time > 0.0f) {
        velocity_ = delta_position_ / frame_time;
        angular_velocity_ = (rotation * Vector3::up()) * (turn * dt / frame_time);
    }
}

// --- state behaviour calls -------------------------------------------------------------------------------

void Animator::call_enter(int li) {
    const Layer& L = layers_[static_cast<size_t>(li)];
    // The ranges of all layers lie in one array, so the layer's offset is added to the state's
    // index. Each holds a first index and one past the last; equal values mean no behaviours.
    const auto [begin, end] = behaviour_ranges_[static_cast<size_t>(bound_->state_offset(li) + L.current)];
    for (uint32_t i = begin; i < end; ++i) behaviours_[i]->on_state_enter(*this, L.current_info, li);
}

// During a transition the state being left still gets these calls; the destination gets them once
// it is current.
void Animator::call_update(int li) {
    const Layer& L = layers_[static_cast<size_t>(li)];
    const auto [begin, end] = behaviour_ranges_[static_cast<size_t>(bound_->state_offset(li) + L.current)];
    for (uint32_t i = begin; i < end; ++i) behaviours_[i]->on_state_update(*this, L.current_info, li);
}

void Animator::call_exit(int li) {
    const Layer& L = layers_[static_cast<size_t>(li)];
    const auto [begin, end] = behaviour_ranges_[static_cast<size_t>(bound_->state_offset(li) + L.current)];
    for (uint32_t i = begin; i < end; ++i) behaviours_[i]->on_state_exit(*this, L.current_info, li);
}

}  // namespace engine
