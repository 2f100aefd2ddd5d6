// The animator's bone pose: which transforms the clips move, and where each update puts them.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

/// The key pair around `t` and the share of the second: keys are few, so a plain walk.
template <class Key>
void bracket(const std::vector<Key>& keys, float t, size_t& i, float& share) {
    // The list must not be empty, since front() and back() are read unchecked; add_clip_pose()
    // tests for that. Times outside the keys hold the nearest end key. There the share is 0, which
    // tells sample() not to read keys[i + 1], a key that does not exist after the last one.
    const size_t n = keys.size();
    if (n == 1 || t <= keys.front().time) {
        i = 0;
        share = 0.0f;
        return;
    }
    if (t >= keys.back().time) {
        i = n - 1;
        share = 0.0f;
        return;
    }
    // Here t lies strictly between the first and the last key, so the walk stops with a key still
    // to its right. With keys at 0, 0.5 and 1, t = 0.6 gives i = 1 and a share of (0.6 - 0.5) /
    // 0.5 = 0.2.
    i = 0;
    while (i + 1 < n && keys[i + 1].time <= t) ++i;
    const float span = keys[i + 1].time - keys[i].time;
    share = span > 0.0f ? (t - keys[i].time) / span : 0.0f;
}

Quaternion sample(const std::vector<BoneRotationKey>& keys, float t) {
    size_t i = 0;
    float share = 0.0f;
    bracket(keys, t, i, share);
    if (share <= 0.0f) return keys[i].value;
    return Quaternion::lerp(keys[i].value, keys[i + 1].value, share);
}

Vector3 sample(const std::vector<BonePositionKey>& keys, float t) {
    size_t i = 0;
    float share = 0.0f;
    bracket(keys, t, i, share);
    if (share <= 0.0f) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * share;
}

/// Adds `q` to a weighted sum of rotations on the same side of the sphere as the sum.
void add_rotation(Quaternion& sum, const Quaternion& q, float weight) {
    // q and -q are the same rotation, but added with opposite signs they would cancel out, so q is
    // flipped to the side of the sum. Into an all-zero sum the first rotation goes unflipped, as
    // the dot product is 0. The sum is not of unit length; apply_pose() normalizes it.
    const float w = Quaternion::dot(sum, q) < 0.0f ? -weight : weight;
    sum.x += q.x * w;
    sum.y += q.y * w;
    sum.z += q.z * w;
    sum.w += q.w * w;
}

/// The two motions of a blend around `value`, and the share of the second.
void blend_pair(const AnimatorState& s, float value, size_t& a, size_t& b, float& share) {
    const std::vector<BlendMotion>& m = s.motions;
    a = b = 0;
    share = 0.0f;
    // Written as a negated "greater" so that a NaN value also ends here, on the first motion,
    // instead of reaching the walk below.
    if (m.size() < 2 || !(value > m.front().threshold)) return;
    if (value >= m.back().threshold) {
        a = b = m.size() - 1;
        return;
    }
    while (a + 1 < m.size() && m[a + 1].threshold <= value) ++a;
    // The walk stopped at a threshold above value, while m[a] is at or below it, so the divisor is
    // positive even when thresholds repeat. Thresholds 0, 2 and 6 with a value of 3 give a = 1, b
    // = 2 and a share of 0.25.
    b = a + 1;
    share = (value - m[a].threshold) / (m[b].threshold - m[a].threshold);
}

}  // namespace

float Animator::parameter_value(int p) const {
    const Parameter& v = params_[static_cast<size_t>(p)];
    // p must be a valid index, as -1 is not caught. Types other than float are read from the
    // integer slot, which lets an int parameter drive a blend.
    return bound_->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::floating ? v.f
                                                                                              : static_cast<float>(v.i);
}

float Animator::cycle_length(const AnimatorState& s) const {
    if (s.motions.size() < 2) return s.length;
    size_t a = 0, b = 0;
    float share = 0.0f;
    // Uses the same pair and share as add_state_pose(), so timing and pose follow the parameter
    // together: clips of 1.0 and 0.6 seconds at a share of 0.25 make a cycle of 0.9 seconds.
    blend_pair(s, parameter_value(s.blend_parameter), a, b, share);
    const float la = bound_->clips[static_cast<size_t>(s.motions[a].clip)].length;
    const float lb = bound_->clips[static_cast<size_t>(s.motions[b].clip)].length;
    return la + (lb - la) * share;
}

bool Animator::bone_rest_pose(std::string_view name, Vector3& local_position, Quaternion& local_rotation) const {
    // Rest poses exist only after bind_pose() has run. On false, here or for a bone that was not
    // found, the output arguments are left untouched.
    if (!bound_ || !pose_bound_) return false;
    for (size_t i = 0; i < bound_->bones.size() && i < pose_bones_.size(); ++i) {
        if (bound_->bones[i] != name || !pose_bones_[i].transform) continue;
        local_position = pose_bones_[i].rest_position;
        local_rotation = pose_bones_[i].rest_rotation;
        return true;
    }
    return false;
}

void Animator::bind_pose() {
    // Set even if some bones turn out to be missing, so that apply_pose() does not repeat the
    // search and the log message on each update.
    pose_bound_ = true;
    const std::vector<std::string>& names = bound_->bones;
    std::vector<PoseBone> before;
    // The old bindings move aside for the rest pose lookup below, and the resize then makes fresh
    // entries. A bone that is not found keeps its slot with a null transform, so indices still
    // match those of the controller's bones.
    before.swap(pose_bones_);
    pose_bones_.resize(names.size());
    std::string missing;
    for (size_t i = 0; i < names.size(); ++i) {
        Transform* t = get_bone_transform(names[i]);
        if (!t) {
            missing += fmt::format("{}\"{}\"", missing.empty() ? "" : ", ", names[i]);
            continue;
        }
        PoseBone& bone = pose_bones_[i];
        bone.transform.reset(t);
        // A bone bound before keeps the rest pose it had then: a rebind mid-animation (a revive
        // after the ragdoll) must not take the pose of that moment for the rest.
        auto kept = std::find_if(before.begin(), before.end(), [t](const PoseBone& b) { return b.transform == t; });
        if (kept != before.end()) {
            bone.rest_position = kept->rest_position;
            bone.rest_rotation = kept->rest_rotation;
        } else {
            bone.rest_position = t->local_position();
            bone.rest_rotation = t->local_rotation();
        }
    }
    if (!missing.empty())
        log_error("{}: no bone {} below the animator's object; the clips leave them out", describe(), missing);
    pose_rotation_.assign(names.size(), Quaternion::identity());
    pose_position_.assign(names.size(), Vector3{});
    layer_pose_.rotation.assign(names.size(), Quaternion{0.0f, 0.0f, 0.0f, 0.0f});
    layer_pose_.position.assign(names.size(), Vector3{});
    layer_pose_.rotation_weight.assign(names.size(), 0.0f);
    layer_pose_.position_weight.assign(names.size(), 0.0f);
}

// Only adds to the sums in layer_pose_, which apply_pose() clears for each layer. Rotation and
// position weights are counted apart because a track may hold just one of the two, and the weights
// later tell how far the clips covered a bone.
void Animator::add_clip_pose(const BoneClip& clip, float t, float weight, const std::vector<uint8_t>& mask) {
    if (weight <= 0.0f) return;
    for (const BoneTrack& track : clip.tracks) {
        const auto b = static_cast<size_t>(track.bone);
        if (!mask.empty() && !mask[b]) continue;
        if (!track.rotation.empty()) {
            add_rotation(layer_pose_.rotation[b], sample(track.rotation, t), weight);
            layer_pose_.rotation_weight[b] += weight;
        }
        if (!track.position.empty()) {
            layer_pose_.position[b] += sample(track.position, t) * weight;
            layer_pose_.position_weight[b] += weight;
        }
    }
}

void Animator::add_state_pose(int li, int state, float normalized_time, float weight) {
    const AnimatorLayer& layer = bound_->layers[static_cast<size_t>(li)];
    const AnimatorState& s = layer.states[static_cast<size_t>(state)];
    // Subtracting the floor wraps in both directions: 2.25 becomes 0.25 and -0.25 becomes 0.75. A
    // state that does not loop holds its first or last pose instead.
    const float t = s.loop ? normalized_time - std::floor(normalized_time) : mathf::clamp01(normalized_time);
    if (s.clip >= 0) {
        add_clip_pose(bound_->clips[static_cast<size_t>(s.clip)], t, weight, layer.bone_mask);
        return;
    }
    if (s.motions.empty()) return;
    size_t a = 0, b = 0;
    float share = 0.0f;
    blend_pair(s, parameter_value(s.blend_parameter), a, b, share);
    // Both motions are sampled at the same normalised time, which keeps their cycles in step
    // although their lengths differ. The two weights add up to the weight passed in; when a equals
    // b the share is 0 and this call gets all of it.
    add_clip_pose(bound_->clips[static_cast<size_t>(s.motions[a].clip)], t, weight * (1.0f - share), layer.bone_mask);
    if (b != a)
        add_clip_pose(bound_->clips[static_cast<size_t>(s.motions[b].clip)], t, weight * share, layer.bone_mask);
}

bool Animator::has_motion(int li, int state) const {
    const AnimatorState& s = bound_->layers[static_cast<size_t>(li)].states[static_cast<size_t>(state)];
    return s.clip >= 0 || !s.motions.empty();
}

// Works in three stages: the states of a layer are summed into layer_pose_, each layer is folded
// into pose_rotation_ and pose_position_ in order from the base up, and the result is written to
// the transforms. Until that last stage all values are offsets from the rest pose.
void Animator::apply_pose() {
    if (bound_->bones.empty()) return;
    if (!pose_bound_) bind_pose();
    const size_t n = pose_bones_.size();
    LayerPose& lp = layer_pose_;
    for (int li = 0; li < layer_count(); ++li) {
        const Layer& L = layers_[static_cast<size_t>(li)];
        if (L.current < 0 || (li > 0 && L.weight <= 0.0f)) continue;
        // An upper layer resting in a state without motion (a shooting or flinch layer's "Empty")
        // moves no bone: skipped, as most layers of most figures are most of the time.
        if (li > 0 && !has_motion(li, L.current) && (L.next < 0 || !has_motion(li, L.next))) continue;
        // The sums start from all zeros, not from the identity, which would count as a rotation of
        // its own and pull the result towards rest.
        std::fill(lp.rotation.begin(), lp.rotation.end(), Quaternion{0.0f, 0.0f, 0.0f, 0.0f});
        std::fill(lp.position.begin(), lp.position.end(), Vector3{});
        std::fill(lp.rotation_weight.begin(), lp.rotation_weight.end(), 0.0f);
        std::fill(lp.position_weight.begin(), lp.position_weight.end(), 0.0f);
        // During a transition the two states share the weight: 0.1 seconds into 0.25 gives w =
        // 0.4, so the current state counts 0.6 and the next 0.4. The clamp keeps the first weight
        // from going negative once elapsed passes the duration.
        const float w = L.next >= 0 ? mathf::clamp01(L.elapsed / L.duration) : 0.0f;
        add_state_pose(li, L.current, L.current_time, 1.0f - w);
        if (L.next >= 0) add_state_pose(li, L.next, L.next_time, w);
        for (size_t b = 0; b < n; ++b) {
            // Added shares can come out slightly above 1 by rounding, which would make 1 - wr
            // below negative.
            const float wr = std::min(lp.rotation_weight[b], 1.0f);
            const float wp = std::min(lp.position_weight[b], 1.0f);
            if (li == 0) {
                // The base layer poses every bone: what its clips leave uncovered stays at rest.
                Quaternion q = lp.rotation[b];
                // The uncovered part is filled with the identity: a bone moved only by the
                // incoming clip at 0.4 gets 0.6 of rest, so it eases in. It also gives an
                // untouched bone a sum that can be normalized.
                add_rotation(q, Quaternion::identity(), 1.0f - wr);
                pose_rotation_[b] = q.normalized();
                // Not divided by its weight, because the uncovered part counts as a zero offset,
                // which is the rest position.
                pose_position_[b] = lp.position[b];
                continue;
            }
            // Normalizing drops the coverage from the sum, so it returns as part of the blend
            // share: a layer weight of 0.5 and a coverage of 0.4 move the bone 0.2 of the way from
            // the pose below. Without any coverage there is nothing to normalize.
            if (wr > 0.0f)
                pose_rotation_[b] = Quaternion::lerp(pose_rotation_[b], lp.rotation[b].normalized(), L.weight * wr);
            if (wp > 0.0f) {
                // Gives the weighted mean of the offsets, so that coverage acts once, through wp
                // in the next line, and not twice.
                const Vector3 own = lp.position[b] / lp.position_weight[b];
                pose_position_[b] += (own - pose_position_[b]) * mathf::clamp01(L.weight * wp);
            }
        }
    }
    // The capture must come before the writes below, while the transforms still hold the pose to
    // blend from. Clearing the flag makes it happen once per request.
    if (pose_blend_capture_) {
        pose_blend_capture_ = false;
        pose_blend_rotation_.resize(n);
        pose_blend_position_.resize(n);
        for (size_t b = 0; b < n; ++b)
            if (const Transform* t = pose_bones_[b].transform.get()) {
                pose_blend_rotation_[b] = t->local_rotation();
                pose_blend_position_[b] = t->local_position();
            }
    }
    // Bound to other bones since the capture (another controller): nothing to blend from.
    const bool blending = pose_blend_elapsed_ < pose_blend_seconds_ && pose_blend_rotation_.size() == n;
    const float share = blending ? mathf::smooth_step(0.0f, 1.0f, pose_blend_elapsed_ / pose_blend_seconds_) : 1.0f;
    for (size_t b = 0; b < n; ++b) {
        Transform* t = pose_bones_[b].transform.get();
        if (!t) continue;
        // With the rest rotation on the left, the clip's rotation turns the bone about its own
        // resting axes; swapped, it would turn about those of the parent.
        const Quaternion rotation = pose_bones_[b].rest_rotation * pose_rotation_[b];
        const Vector3 position = pose_bones_[b].rest_position + pose_position_[b];
        if (!blending) {
            t->set_local_rotation(rotation);
            t->set_local_position(position);
            continue;
        }
        t->set_local_rotation(Quaternion::slerp(pose_blend_rotation_[b], rotation, share));
        t->set_local_position(Vector3::lerp(pose_blend_position_[b], position, share));
    }
}

// Reads no transform itself: it restarts the clock and leaves the capture to the next
// apply_pose().
void Animator::blend_from_current_pose(float seconds) {
    pose_blend_elapsed_ = 0.0f;
    // NaN, infinite and negative times all become 0, which means no capture and no blend; an
    // infinite one would otherwise never finish.
    pose_blend_seconds_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    pose_blend_capture_ = pose_blend_seconds_ > 0.0f;
}

}  // namespace engine
