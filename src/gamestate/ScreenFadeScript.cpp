/*
 * Drives a black image's opacity from the physics step. ChangeSceneWithFade only arms the fade and
 * sets the increment. on_physics_step then adds that increment until the opacity reaches 1, sets
 * `hasfaded`, and subtracts until it is back at 0, where ResetData disarms it. BlackOut writes the
 * opacity directly and leaves the fade's state alone, so a running fade carries on from the new
 * value.
 */
#include "gamestate/ScreenFadeScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

engine::Ref<ScreenFadeScript> ScreenFadeScript::instance;

namespace {
const bool statics_registered =
    engine::register_statics_reset("ScreenFadeScript", [] { ScreenFadeScript::instance = nullptr; });

constexpr float kPhysicsStepsPerSecond = 50.0f;
}  // namespace

void ScreenFadeScript::on_create() { instance = this; }

void ScreenFadeScript::ChangeSceneWithFade(float time) {
    isEventTriggered = true;
    defaultTime = time;
    // Half the time goes to each direction: 3 seconds give 1 / (3 * 0.5 * 50) = 1/75 per step, so
    // about 75 steps up and 75 down. `time` must be above 0, as it divides.
    alphaAdd = 1.0f / (time * 0.5f * kPhysicsStepsPerSecond);
}

void ScreenFadeScript::BlackOut(int32_t isBlack) {
    if (!img) return;
    img->game_object().set_active(true);
    img->color = engine::Color{0.0f, 0.0f, 0.0f, isBlack == 1 ? 1.0f : 0.0f};
}

void ScreenFadeScript::ResetData() {
    isEventTriggered = false;
    hasfaded = false;
    defaultTime = 1.0f;
    alphaAdd = 0.0f;
}

void ScreenFadeScript::on_physics_step() {
    if (!isEventTriggered || !img) return;
    // Single precision on purpose: the step count to full black and back follows float rounding,
    // and the last, slightly negative opacity stays in the image for the next fade to start from.
    const float a = hasfaded ? img->color.a - alphaAdd : img->color.a + alphaAdd;
    img->color = engine::Color{0.0f, 0.0f, 0.0f, a};
    if (a <= 0.0f) ResetData();
    // Turns the direction for the next step; this one still shows an opacity of 1 or just above.
    if (a >= 1.0f) hasfaded = true;
}

void ScreenFadeScript::reflect(engine::Registry<ScreenFadeScript>& r) {
    r.field("img", &ScreenFadeScript::img)
        .field("isEventTriggered", &ScreenFadeScript::isEventTriggered)
        .field("hasfaded", &ScreenFadeScript::hasfaded)
        .field("defaultTime", &ScreenFadeScript::defaultTime)
        .field("alphaAdd", &ScreenFadeScript::alphaAdd)
        .op("ChangeSceneWithFade", &ScreenFadeScript::ChangeSceneWithFade)
        .op("BlackOut", &ScreenFadeScript::BlackOut)
        .op("ResetData", &ScreenFadeScript::ResetData);
}
