// A sound asset: its name and length. The desktop back end plays a generated
// tone for clips that have no sample data, so every clip is audible in a test build.
#pragma once

#include "platform/core/Asset.h"

namespace engine {

enum class ToneShape { sine, square, noise };

class AudioClip : public Asset {
public:
    /// Playing time at pitch 1, in seconds.
    float length = 0.0f;

    // Generated tone for the desktop back end (0 Hz: silence).
    float tone_frequency = 0.0f;
    ToneShape tone_shape = ToneShape::sine;
};

}  // namespace engine
