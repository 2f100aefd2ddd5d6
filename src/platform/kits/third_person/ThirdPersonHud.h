// What the controller kit does with the heads-up display. The HUD is game code, which the kit
// cannot name, so the game's HUD derives from this base. The kit takes the first enabled HUD of
// the scene at its set-up and then:
//   - every physics step: health and stamina sliders (maximum = starting value, value = now);
//     the damage image is `flashColour` on a step after a hit (`damaged`), otherwise it fades
//     toward transparent black by lerp with flashSpeed x step; then `damaged` = false;
//   - when she is hit: the damage image enabled, `damaged` set, the health slider at the new value;
//   - when she dies (once): FadeText("You are Dead!", 2, 0.5);
//   - while she stands in an action trigger or by an item: EnableSprite(prompt), and
//     DisableSprite() when she leaves or the action starts; `actionAnim` is enabled while an
//     action prompt shows and disabled when the action starts.
#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace engine {

class ThirdPersonHud : public Behaviour {
public:
    Ref<Slider> healthSlider;
    Ref<Slider> staminaSlider;
    Ref<Image> damageImage;
    float flashSpeed = 5.0f;
    Color flashColour{1.0f, 0.0f, 0.0f, 0.1f};
    bool damaged = false;
    Ref<Animator> actionAnim;

    virtual void EnableSprite(const std::string& name) = 0;
    virtual void DisableSprite() = 0;
    virtual void FadeText(const std::string& textToFade, float textTime, float fadeTime) = 0;

    static void reflect(Registry<ThirdPersonHud>& r) {
        r.field("healthSlider", &ThirdPersonHud::healthSlider)
            .field("staminaSlider", &ThirdPersonHud::staminaSlider)
            .field("damageImage", &ThirdPersonHud::damageImage)
            .field("flashSpeed", &ThirdPersonHud::flashSpeed)
            .field("flashColour", &ThirdPersonHud::flashColour)
            .field("damaged", &ThirdPersonHud::damaged)
            .field("actionAnim", &ThirdPersonHud::actionAnim);
    }
};

}  // namespace engine
