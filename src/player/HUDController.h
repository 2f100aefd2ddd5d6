// The heads-up display of the third-person stretches: health and stamina sliders and the damage
// flash (driven by the controller kit through its base, ThirdPersonHud), the interaction prompt
// with the touch controls' action button, a message line that fades in, stays and fades out
// ("You are Dead!"), and the controls help image, which it keeps hidden.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/kits/third_person/ThirdPersonHud.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {
class World;
}

class HUDController : public engine::ThirdPersonHud {
public:
    inline static engine::Ref<HUDController> _instance;

    // Scene data (sliders, damage image, flash and prompt animator come from the kit's base).
    bool showInteractiveText = true;
    engine::Ref<engine::Text> interactableText;
    engine::Ref<engine::Image> interactableIcon;
    /// The touch controls' interact button: up only while a prompt is, so that on a touch screen
    /// she climbs, vaults, snaps a neck or picks an item up the way the prompt offers.
    engine::Ref<engine::GameObject> actionButton;
    /// Prompt icons for gamepad and keyboard input.
    engine::AssetRef<engine::Sprite> joystickButton;
    engine::AssetRef<engine::Sprite> keyboardButton;
    bool controllerInput = false;
    engine::Ref<engine::Image> displayControls;
    engine::AssetRef<engine::Sprite> joystickControls;
    engine::AssetRef<engine::Sprite> keyboardControls;
    /// Where the kit's debug mode writes its state.
    engine::Ref<engine::GameObject> debugPanel;
    engine::Ref<engine::Text> fadeText;
    /// Seconds the message stays fully visible, and of each fade.
    float textDuration = 2.0f;
    float fadeDuration = 0.5f;
    float durationTimer = 0.0f;
    /// Fade progress 0..1.
    float timer = 0.0f;
    engine::Color startColor;
    /// The hidden colour of the message (its alpha is always 0).
    engine::Color endColor = engine::Color::clear();
    /// Fading in.
    bool fade = false;

    /// The scene's HUD: the cached one while it lives, else the first found in `world`.
    static HUDController* instance(const engine::World& world);

    void on_start() override;
    void on_update() override;

    void EnableSprite(const std::string& name) override;
    void DisableSprite() override;
    void FadeText(const std::string& textToFade, float textTime, float fadeTime) override;

    static void reflect(engine::Registry<HUDController>& r);

private:
    void AdvanceFade(float dt);
};
