// The clip player: the simple, legacy way to animate. It holds named clips, each with its own
// playing state (speed, time, weight, layer, wrap mode), plays, stops, rewinds and cross-fades
// them, and each frame writes the clips' curves into component fields (the camera clips that
// drive CameraKick's turn amounts) and the local pose of transforms below it (a gun's slide,
// magazine and pump, the arms that hold it): "Slide/Transform.localPosition.z",
// "Transform.localEulerAngles.x", "Magazine/Transform.localScale.y". Pose channels a clip does not
// animate keep whatever the transform holds.
//
// Blending: per animated field, higher layers come first and take as much weight as their
// playing clips have (at most all of it); lower layers share what is left. The result is
// divided by the weight used, so a clip fading in alone writes its own values. Fields that no
// playing clip animates are left alone.
//
// The AnimationSystem advances every enabled player once per frame after the frame updates,
// routines and delayed calls, with the scaled frame time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

class AnimationSystem;
class ClipPlayer;

/// The playing state of one clip; change its fields freely.
class ClipState {
public:
    const std::string& name() const { return clip_.name; }
    /// Seconds.
    float length() const { return clip_.length; }
    const AnimationClip& clip() const { return clip_; }

    /// time / length. Setting it beyond 0..1 is allowed: how the clip treats that depends on its
    /// wrap mode (a looping clip wraps, clamp_forever holds an end, once stops at its next step).
    float normalized_time() const { return clip_.length > 0.0f ? time / clip_.length : 0.0f; }
    void set_normalized_time(float t) { time = t * clip_.length; }

    /// Negative speeds play backwards.
    float speed = 1.0f;
    /// Seconds since the clip's start, not wrapped.
    float time = 0.0f;
    float weight = 0.0f;
    int layer = 0;
    /// Playing.
    bool enabled = false;
    WrapMode wrap_mode = WrapMode::once;

private:
    friend class ClipPlayer;
    AnimationClip clip_;
    float target_weight_ = 0.0f;
    float fade_rate_ = 0.0f;  // weight per second while fading
    bool fading_ = false;
    bool resolved_ = false;
    bool ended_ = false;  // a once clip ran off its end in this step
    float sample_time_ = 0.0f;
    std::vector<int> curve_targets_;  // per curve, an index into the player's targets or -1
};

class ClipPlayer : public Behaviour {
public:
    // --- scene data --------------------------------------------------------------------------
    std::vector<AssetRef<AnimationClipAsset>> clips;
    std::vector<AnimationClip> inline_clips;
    /// The clip played when the player starts (before its first frame), when play_automatically.
    std::string clip;
    bool play_automatically = true;

    /// Adds a clip (replacing one of the same name, whose state starts over).
    ClipState& add_clip(const AnimationClip& new_clip);
    /// The state of a clip, or null.
    ClipState* find(std::string_view name);
    /// The state of a clip. An unknown name is an error in the log (once) and answers a stand-in
    /// that nothing plays, so that `player["Fire"].speed = 2` never crashes.
    ClipState& operator[](std::string_view name);
    int state_count() const;
    ClipState& state(int index);

    /// Plays a clip at full weight without blending and stops the others of its layer. A clip
    /// already playing keeps its time (rewind it first to restart). False for an unknown name.
    bool play(std::string_view name);
    /// Plays `clip`.
    bool play() { return play(clip); }
    /// Stops (and rewinds) every clip, or one.
    void stop();
    void stop(std::string_view name);
    /// Sets the time of every clip, or of one, back to 0; playing clips keep playing.
    void rewind();
    void rewind(std::string_view name);
    /// Fades a clip in to full weight over fade_length seconds and the other clips of its layer
    /// out (they stop when their weight reaches 0). The clip keeps its time.
    void cross_fade(std::string_view name, float fade_length = 0.3f);
    bool is_playing(std::string_view name) const;
    /// Whether any clip plays.
    bool is_playing() const;

    /// Advances the clips by delta_time seconds and writes their fields (the AnimationSystem
    /// calls it each frame).
    void update(float delta_time);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void reflect(Registry<ClipPlayer>& r);

private:
    struct Target {
        Ref<Component> owner;
        void* address = nullptr;
        bool is_double = false;
        /// A transform's pose channel: 0-2 local position, 3-5 local Euler angles, 6-8 local scale
        /// (owner is the Transform); -1 for a component field.
        int channel = -1;
        float value = 0.0f, remaining = 1.0f, layer_sum = 0.0f, layer_value = 0.0f;
    };

    void ensure_states() const;
    ClipState* lookup(std::string_view name, const char* what);
    void resolve(ClipState& s);
    int resolve_property(const std::string& property, std::string& why);
    void halt(ClipState& s);
    void write_fields();
    int resolve_pose_channel(Transform& t, std::string_view channel, std::string& why);
    void write_pose(Transform& t, int channel, float value);

    AnimationSystem* system_ = nullptr;
    mutable bool built_ = false;
    mutable std::vector<std::unique_ptr<ClipState>> states_;
    std::vector<Target> targets_;
    std::vector<int> order_;  // state indices by layer, highest first
    /// Euler channels of one transform gathered in one write, so that the three angles of a
    /// pose are set together (angles read back from a rotation may come out as another triple).
    struct EulerWrite {
        Transform* transform = nullptr;
        Vector3 angles;
        uint8_t mask = 0;
    };
    std::vector<EulerWrite> euler_writes_;
    std::vector<std::string> reported_;
    ClipState stand_in_;
};

}  // namespace engine
