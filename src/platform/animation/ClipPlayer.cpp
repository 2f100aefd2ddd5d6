/*
 * Plays keyframed clips by writing their curve values into float and double fields of components
 * and into the local pose of transforms, on its own object or on children. Each clip becomes a
 * state with its own time, weight and layer, built on first use. Playing, stopping and fading
 * change only these states; the animated values are written by the update. That moves the times
 * and fades on, blends the enabled states into a shared list of targets, highest layer first, and
 * writes each target once. A state's curves must be resolved to indexes in that list before it is
 * sampled, so each way of enabling it leads to that step.
 */
#include "platform/animation/ClipPlayer.h"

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

void ClipPlayer::reflect(Registry<ClipPlayer>& r) {
    reflect_enum<WrapMode>({{"Once", WrapMode::once},
                            {"Loop", WrapMode::loop},
                            {"PingPong", WrapMode::ping_pong},
                            {"ClampForever", WrapMode::clamp_forever}});
    // The quoted names are the ones used from outside the code, so they must stay when a member is
    // renamed.
    r.field("clips", &ClipPlayer::clips)
        .field("inlineClips", &ClipPlayer::inline_clips)
        .field("clip", &ClipPlayer::clip)
        .field("playAutomatically", &ClipPlayer::play_automatically)
        .op_fn<std::string>("Play", [](ClipPlayer& p, const std::string& n) { p.play(n); })
        .op_fn<std::string>("CrossFade", [](ClipPlayer& p, const std::string& n) { p.cross_fade(n); })
        .op_fn<std::string>("Rewind", [](ClipPlayer& p, const std::string& n) { p.rewind(n); })
        .op_fn("Stop", [](ClipPlayer& p) { p.stop(); });
}

// --- lifecycle ----------------------------------------------------------------------------------

void ClipPlayer::on_create() { system_ = join_animation_system(*this, "clips"); }

void ClipPlayer::on_start() {
    if (play_automatically && !clip.empty()) play(clip);
}

void ClipPlayer::on_destroy() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

// --- clips and their states ------------------------------------------------------------------------

void ClipPlayer::ensure_states() const {
    if (built_) return;
    // Set before the clips are added, because add_clip calls this method again and would otherwise
    // recurse without end.
    built_ = true;
    // The const queries build the states on first use too, hence the cast.
    auto* self = const_cast<ClipPlayer*>(this);
    for (const auto& asset : clips) {
        if (!asset) continue;
        // Scene data names clips as the catalogue does; that name is the one players play.
        AnimationClip c = asset->clip;
        if (!asset->name.empty()) c.name = asset->name;
        self->add_clip(c);
    }
    // Inline clips come second, so one with the same name as a listed asset replaces it.
    for (const AnimationClip& c : inline_clips) self->add_clip(c);
}

ClipState& ClipPlayer::add_clip(const AnimationClip& new_clip) {
    ensure_states();
    // A clip of the same name is replaced inside its existing state, so pointers to that state
    // stay valid. Its settings start afresh, and so do its curve targets, which belonged to the
    // old clip's curves.
    for (auto& s : states_)
        if (s->name() == new_clip.name) {
            *s = ClipState{};
            s->clip_ = new_clip;
            s->wrap_mode = new_clip.wrap_mode;
            return *s;
        }
    auto s = std::make_unique<ClipState>();
    s->clip_ = new_clip;
    s->wrap_mode = new_clip.wrap_mode;
    states_.push_back(std::move(s));
    // The blend order holds at most one entry per state, so with this room write_fields can fill
    // it without allocating.
    order_.reserve(states_.size());
    return *states_.back();
}

ClipState* ClipPlayer::find(std::string_view name) {
    ensure_states();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

ClipState* ClipPlayer::lookup(std::string_view name, const char* what) {
    if (ClipState* s = find(name)) return s;
    // A missing name is logged once per player, whatever the operation, so a call repeated each
    // frame does not flood the log. A clip added later under that name is found before this test
    // is reached.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        std::string names;
        for (const auto& s : states_) names += (names.empty() ? "" : ", ") + s->name();
        log_error("{}: no clip \"{}\" to {} (clips: {})", log_place(), name, what, names.empty() ? "none" : names);
    }
    return nullptr;
}

ClipState& ClipPlayer::operator[](std::string_view name) {
    if (ClipState* s = lookup(name, "change")) return *s;
    // Changes to an unknown clip land in a spare state that is not in the list and so does not
    // play. It is wiped at each miss and shared by all of them, so the reference should not be
    // kept.
    stand_in_ = ClipState{};
    return stand_in_;
}

int ClipPlayer::state_count() const {
    ensure_states();
    return static_cast<int>(states_.size());
}

ClipState& ClipPlayer::state(int index) {
    ensure_states();
    // An index out of range throws; a negative one turns into a huge unsigned number and throws as
    // well.
    return *states_.at(static_cast<size_t>(index));
}

// --- playing -------------------------------------------------------------------------------------

void ClipPlayer::halt(ClipState& s) {
    // The state goes back to its start, but no field is touched: what it animated keeps the last
    // value written.
    s.enabled = false;
    s.fading_ = false;
    s.ended_ = false;
    s.weight = 0.0f;
    s.time = 0.0f;
}

bool ClipPlayer::play(std::string_view name) {
    ClipState* s = lookup(name, "play");
    if (!s) return false;
    // Other layers play on. States that are not enabled are passed over, so a time set on them by
    // hand survives.
    for (auto& other : states_)
        if (other.get() != s && other->layer == s->layer && other->enabled) halt(*other);
    if (!s->resolved_) resolve(*s);
    // The time is left alone: a clip already playing carries on from where it is, and a halted one
    // starts at 0 because halt put it there.
    s->enabled = true;
    s->fading_ = false;
    s->weight = 1.0f;
    return true;
}

void ClipPlayer::stop() {
    ensure_states();
    for (auto& s : states_) halt(*s);
}

void ClipPlayer::stop(std::string_view name) {
    if (ClipState* s = lookup(name, "stop")) halt(*s);
}

void ClipPlayer::rewind() {
    ensure_states();
    // Moves the time only. A playing clip shows its start at the next update; a stopped one stays
    // stopped.
    for (auto& s : states_) s->time = 0.0f;
}

void ClipPlayer::rewind(std::string_view name) {
    if (ClipState* s = lookup(name, "rewind")) s->time = 0.0f;
}

void ClipPlayer::cross_fade(std::string_view name, float fade_length) {
    ClipState* s = lookup(name, "cross-fade");
    if (!s) return;
    if (fade_length <= 0.0f) {
        play(name);
        return;
    }
    // The rate is set per clip so that all of them arrive after the same fade length: from weight
    // 0.25 to 1 in 0.3 s is 2.5 per second. The tiny minimum keeps the rate above zero when the
    // weight is already at its target.
    auto fade = [&](ClipState& c, float to) {
        c.target_weight_ = to;
        c.fade_rate_ = std::max(std::fabs(to - c.weight), 1e-6f) / fade_length;
        c.fading_ = true;
    };
    for (auto& other : states_)
        if (other.get() != s && other->layer == s->layer && other->enabled) fade(*other, 0.0f);
    if (!s->resolved_) resolve(*s);
    // A clip that is still enabled, perhaps fading out, rises from its present weight without a
    // jump; one that was off starts from 0.
    if (!s->enabled) s->weight = 0.0f;
    s->enabled = true;
    fade(*s, 1.0f);
}

bool ClipPlayer::is_playing(std::string_view name) const {
    // A clip fading out still counts as playing until the update halts it. Unknown names give
    // false and, unlike in play, are not logged.
    ensure_states();
    for (const auto& s : states_)
        if (s->name() == name) return s->enabled;
    return false;
}

bool ClipPlayer::is_playing() const {
    ensure_states();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

// --- field bindings --------------------------------------------------------------------------------

int ClipPlayer::resolve_property(const std::string& property, std::string& why) {
    // Splits at the last slash and then at the first dot after it: "Arm/Hand/Light.intensity"
    // gives the path "Arm/Hand", the type "Light" and the field "intensity". Dots in child names
    // do no harm, and without a slash the player's own object is meant.
    const size_t slash = property.rfind('/');
    const std::string path = slash == std::string::npos ? std::string() : property.substr(0, slash);
    const std::string rest = slash == std::string::npos ? property : property.substr(slash + 1);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        why = "expected \"ChildPath/ComponentType.field\"";
        return -1;
    }
    Transform* t = path.empty() ? &transform() : transform().find(path);
    if (!t) {
        why = "no child \"" + path + "\"";
        return -1;
    }
    const std::string type_name = rest.substr(0, dot);
    // Pose values go through the transform's setters, not through a field's address, so they are
    // resolved separately.
    if (type_name == "Transform") return resolve_pose_channel(*t, std::string_view(rest).substr(dot + 1), why);
    Component* component = nullptr;
    for (const auto& c : t->game_object().components())
        if (c->type().name == type_name && c->alive()) {
            component = c.get();
            break;
        }
    if (!component) {
        why = "object \"" + t->game_object().name() + "\" has no " + type_name;
        return -1;
    }
    // "field" or "record.field": walk the registration tables.
    std::string_view fields = std::string_view(rest).substr(dot + 1);
    // Each step moves the address from the enclosing object to the named field. At least one name
    // follows the dot, as checked above, so the type is set by the time its kind is tested below.
    void* address = component;
    const TypeDesc* type = nullptr;
    bool first = true;
    while (!fields.empty()) {
        const size_t next = fields.find('.');
        const std::string_view part = fields.substr(0, next);
        const FieldDesc* f = first ? component->type().field(part) : type->field(part);
        if (!f) {
            why = type_name + " has no field \"" + std::string(part) + "\"";
            return -1;
        }
        address = f->address(address);
        type = f->type;
        first = false;
        fields = next == std::string_view::npos ? std::string_view() : fields.substr(next + 1);
        // Tested before the next round, so a further name is looked up only in a record.
        if (!fields.empty() && type->kind != ValueKind::Record) {
            why = "\"" + std::string(part) + "\" is a " + type->name + ", not a record";
            return -1;
        }
    }
    if (type->kind != ValueKind::Float && type->kind != ValueKind::Double) {
        why = "the field is of type " + type->name + "; clips animate float and double fields";
        return -1;
    }
    // Clips that animate the same field share one target. That is what lets write_fields blend
    // them; with separate targets the last one written would win.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].address == address && targets_[i].owner.get() == component) return static_cast<int>(i);
    Target target;
    target.owner.reset(component);
    target.address = address;
    target.is_double = type->kind == ValueKind::Double;
    targets_.push_back(target);
    return static_cast<int>(targets_.size() - 1);
}

int ClipPlayer::resolve_pose_channel(Transform& t, std::string_view channel, std::string& why) {
    static constexpr std::string_view groups[] = {"localPosition", "localEulerAngles", "localScale"};
    int index = -1;
    for (int g = 0; g < 3 && index < 0; ++g)
        for (int axis = 0; axis < 3; ++axis) {
            const char name[2] = {static_cast<char>('x' + axis), 0};
            if (channel.size() == groups[g].size() + 2 && channel.starts_with(groups[g]) &&
                channel[groups[g].size()] == '.' && channel.substr(groups[g].size() + 1) == name) {
                // Channels 0 to 2 are position, 3 to 5 angles and 6 to 8 scale, so
                // "localEulerAngles.y" is 1 * 3 + 1 = 4. write_pose takes the numbers apart again
                // and depends on this order.
                index = g * 3 + axis;
                break;
            }
        }
    if (index < 0) {
        why = "a transform animates localPosition, localEulerAngles or localScale, each .x, .y or .z";
        return -1;
    }
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].channel == index && targets_[i].owner.get() == &t) return static_cast<int>(i);
    Target target;
    target.owner.reset(&t);
    target.channel = index;
    targets_.push_back(target);
    return static_cast<int>(targets_.size() - 1);
}

void ClipPlayer::write_pose(Transform& t, int channel, float value) {
    const int axis = channel % 3;
    if (channel < 3) {
        // Read, changed and set back, so the axes without a curve keep their values.
        Vector3 p = t.local_position();
        p[axis] = value;
        t.set_local_position(p);
    } else if (channel >= 6) {
        Vector3 s = t.local_scale();
        s[axis] = value;
        t.set_local_scale(s);
    } else {
        // Angles are only gathered here, one entry per transform, and write_fields sets them
        // together. That way no axis is applied on top of a half-changed rotation.
        auto it = std::find_if(euler_writes_.begin(), euler_writes_.end(),
                               [&](const EulerWrite& w) { return w.transform == &t; });
        if (it == euler_writes_.end()) it = euler_writes_.insert(euler_writes_.end(), EulerWrite{&t, {}, 0});
        it->angles[axis] = value;
        it->mask |= static_cast<uint8_t>(1u << axis);
    }
}

void ClipPlayer::resolve(ClipState& s) {
    // Set even if some curves fail, so their errors are logged once and not at each update. It
    // also means that a child or component added later is not picked up by a state already
    // resolved.
    s.resolved_ = true;
    s.curve_targets_.clear();
    for (const ClipCurve& c : s.clip_.curves) {
        std::string why;
        const int target = resolve_property(c.property, why);
        if (target < 0)
            log_error("{}, clip \"{}\": curve \"{}\" animates nothing: {}", log_place(), s.name(), c.property, why);
        // Failed curves store their -1 too, because write_fields pairs targets with curves by
        // index.
        s.curve_targets_.push_back(target);
    }
}

// --- the update ------------------------------------------------------------------------------------

void ClipPlayer::update(float delta_time) {
    ensure_states();
    bool any = false;
    for (auto& p : states_) {
        ClipState& s = *p;
        if (!s.enabled) continue;
        any = true;
        if (!s.resolved_) resolve(s);  // enabled by hand rather than played
        // The time is not wrapped here; the position inside the clip goes into the sample time
        // below.
        s.time += delta_time * s.speed;
        if (s.fading_) {
            s.weight = mathf::move_towards(s.weight, s.target_weight_, s.fade_rate_ * delta_time);
            // The exact comparison relies on move_towards landing on the target itself instead of
            // passing it.
            if (s.weight == s.target_weight_) {
                s.fading_ = false;
                if (s.weight <= 0.0f) s.ended_ = true;  // faded out
            }
        }
        const float len = s.length();
        switch (s.wrap_mode) {
            case WrapMode::once:
                // Played backwards, a clip ends at 0. One that starts at time 0 with a negative
                // speed thus ends on its first update, so its time has to be set to the end
                // beforehand.
                if (s.speed >= 0.0f ? s.time >= len : s.time <= 0.0f) s.ended_ = true;
                s.sample_time_ = mathf::clamp(s.time, 0.0f, len);
                break;
            case WrapMode::loop:
                // With a length of 2, a time of 4.5 samples at 0.5, and in the ping-pong case
                // below 2.5 samples at 1.5 on the way back. A clip without length is sampled at 0.
                s.sample_time_ = len > 0.0f ? mathf::repeat(s.time, len) : 0.0f;
                break;
            case WrapMode::ping_pong:
                s.sample_time_ = len > 0.0f ? mathf::ping_pong(s.time, len) : 0.0f;
                break;
            case WrapMode::clamp_forever:
                // Does not mark the state as ended, so it stays enabled and goes on writing its
                // last pose until something stops or replaces it.
                s.sample_time_ = mathf::clamp(s.time, 0.0f, len);
                break;
        }
    }
    // With nothing playing no field is written, which leaves them free for other code to set.
    if (!any) return;
    write_fields();
    // A clip that ran off its end has written its last pose; now it stops.
    for (auto& p : states_)
        if (p->ended_) halt(*p);
}

void ClipPlayer::write_fields() {
    if (targets_.empty()) return;
    // The remaining part is the share of the final value that higher layers have not claimed yet.
    for (Target& t : targets_) {
        t.value = 0.0f;
        t.remaining = 1.0f;
    }
    // Playing states by layer, highest first (insertion sort: a few clips, kept in place).
    order_.clear();
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->enabled && states_[i]->weight > 0.0f) order_.push_back(static_cast<int>(i));
    // The strict comparison leaves states of equal layer in the order in which they were added.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && states_[static_cast<size_t>(order_[j - 1])]->layer <
                                        states_[static_cast<size_t>(order_[j])]->layer;
             --j)
            std::swap(order_[j - 1], order_[j]);

    size_t i = 0;
    while (i < order_.size()) {
        const int layer = states_[static_cast<size_t>(order_[i])]->layer;
        // These sums belong to one layer. The loop below moves the shared index past all its
        // states, so each outer round takes the next layer down.
        for (Target& t : targets_) t.layer_sum = t.layer_value = 0.0f;
        for (; i < order_.size() && states_[static_cast<size_t>(order_[i])]->layer == layer; ++i) {
            const ClipState& s = *states_[static_cast<size_t>(order_[i])];
            for (size_t c = 0; c < s.clip_.curves.size(); ++c) {
                const int target = s.curve_targets_[c];
                if (target < 0) continue;
                Target& t = targets_[static_cast<size_t>(target)];
                t.layer_sum += s.weight;
                t.layer_value += s.weight * evaluate_curve(s.clip_.curves[c].keys, s.sample_time_);
            }
        }
        for (Target& t : targets_) {
            if (t.layer_sum <= 0.0f || t.remaining <= 0.0f) continue;
            // Inside a layer the values are averaged by weight, and the layer claims at most all
            // that is left. A higher layer with weight 0.6 and value 10 adds 6 and leaves 0.4; a
            // lower one with weight 1 and value 5 adds 2, which makes 8.
            const float share = t.remaining * std::min(t.layer_sum, 1.0f);
            t.value += share * (t.layer_value / t.layer_sum);
            t.remaining -= share;
        }
    }
    euler_writes_.clear();
    for (Target& t : targets_) {
        // Nothing claimed a share of this target, or its component is gone; either way it is left
        // as it is.
        if (t.remaining >= 1.0f || !t.owner) continue;
        // Divides by the share claimed, so a lone clip at weight 0.5 with value 10 writes 5 / 0.5
        // = 10. It is not mixed with what the field held before.
        const float v = t.value / (1.0f - t.remaining);
        if (t.channel >= 0) {
            // The cast holds because channels are given out only by resolve_pose_channel, which
            // stores a transform as the owner.
            write_pose(static_cast<Transform&>(*t.owner), t.channel, v);
        } else if (t.is_double) {
            *static_cast<double*>(t.address) = v;
        } else {
            *static_cast<float*>(t.address) = v;
        }
    }
    for (const EulerWrite& w : euler_writes_) {
        // A mask of 7 means that all three axes have curves, so the present angles need not be
        // read. Otherwise they fill in the axes that have none.
        Vector3 angles = w.mask == 7 ? w.angles : w.transform->local_euler_angles();
        for (int axis = 0; axis < 3; ++axis)
            if (w.mask & (1u << axis)) angles[axis] = w.angles[axis];
        w.transform->set_local_euler_angles(angles);
    }
}

}  // namespace engine
