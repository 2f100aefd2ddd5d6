// Clips for the clip player: a length, a wrap mode and float curves over the clip's seconds that
// write float fields of components on the player's object or below it. A curve names its field
// as "ChildPath/ComponentType.field" ("CameraKick.CameraYawAmt" on the object itself,
// "Arm/Hand/Blinker.interval" on a descendant); the field is found through the component's
// registration table, so any float or double field that scene data can set can be animated.
//
// A clip asset is a JSON file (see assets/animators/README.md):
//   {"name": "CameraReloadMP5", "length": 1.2, "wrapMode": "Once",
//    "curves": [{"property": "CameraKick.CameraPitchAmt", "keys": [[0, 0], [0.3, -1.5], [1.2, 0]]}]}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"

namespace engine {

/// What a clip does at its ends. once: stops (and rewinds) when it runs off either end. loop:
/// starts over. ping_pong: runs back and forth. clamp_forever: holds the end pose and keeps
/// playing, its time growing past the end (or below 0 when played backwards).
enum class WrapMode { once, loop, ping_pong, clamp_forever };

struct ClipCurve {
    std::string property;  // "ChildPath/ComponentType.field"
    AnimationCurve keys;   // over seconds

    static void reflect(RecordRegistry<ClipCurve>& r) {
        r.field("property", &ClipCurve::property).field("keys", &ClipCurve::keys);
    }
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    WrapMode wrap_mode = WrapMode::once;
    std::vector<ClipCurve> curves;

    static void reflect(RecordRegistry<AnimationClip>& r) {
        r.field("name", &AnimationClip::name)
            .field("length", &AnimationClip::length)
            .field("wrapMode", &AnimationClip::wrap_mode)
            .field("curves", &AnimationClip::curves);
    }
};

class AnimationClipAsset : public Asset {
public:
    AnimationClip clip;
};

/// Reads a clip from a JSON file, or from JSON text when `path_or_json` starts with '{'. On
/// failure returns null with the reason and its place in *error (or in the log when error is
/// null).
std::shared_ptr<AnimationClipAsset> load_animation_clip(const std::string& path_or_json, std::string* error = nullptr);
std::shared_ptr<AnimationClipAsset> parse_animation_clip(std::string_view json_text, std::string_view source,
                                                         std::string* error = nullptr);

}  // namespace engine
