// The screen fade of the set pieces and cut-scenes: a full-screen black image
// faded in to black and back out, one opacity step per physics step, so it
// keeps pace with game time (and stands still at time scale 0) whatever the
// frame rate.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
}

class ScreenFadeScript : public engine::Behaviour {
public:
    /// The most recently created fade.
    static engine::Ref<ScreenFadeScript> instance;

    // Scene data.
    engine::Ref<engine::Image> img;
    /// A fade is running.
    bool isEventTriggered = false;
    /// The fade has reached full black and is on its way back to transparent.
    bool hasfaded = false;
    /// Length of the whole fade as last asked for, in seconds; recorded only, the step sets the pace.
    float defaultTime = 1.0f;
    /// Opacity change per physics step.
    float alphaAdd = 0.0f;

    void on_create() override;
    void on_physics_step() override;

    /// Fades to black and back in `time` seconds in all: half in, half out, at 50 steps a second.
    void ChangeSceneWithFade(float time);
    /// Shows the image, fully black when `isBlack` is 1 and fully transparent otherwise.
    void BlackOut(int32_t isBlack);
    /// Stops a fade where it stands.
    void ResetData();

    static void reflect(engine::Registry<ScreenFadeScript>& r);
};
