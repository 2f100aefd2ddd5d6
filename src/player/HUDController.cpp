/*
 * Runs the interaction prompt and the fading message. EnableSprite and DisableSprite switch the
 * icon, text and action button together and skip the pieces that are not assigned. FadeText only
 * stores the message, its durations and fresh timers; on_update then drives AdvanceFade, which
 * moves the text's colour toward startColor, holds it and moves it to endColor.
 */
#include "player/HUDController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace {
// The constant exists to run the registration during static initialisation; the callback empties
// the cached instance.
const bool statics_registered =
    engine::register_statics_reset("HUDController", [] { HUDController::_instance = nullptr; });
constexpr const char* kAssignFadeText = "Please assign a Text object on the field Fade Text";
}  // namespace

HUDController* HUDController::instance(const engine::World& world) {
    // The world is searched only while the cached reference is empty; otherwise the cached HUD is
    // returned whatever world is passed.
    if (!_instance) _instance = world.find_object_of_type<HUDController>();
    return _instance.get();
}

void HUDController::on_start() {
    // One line for every piece the scene left out; each missing piece just stays off.
    std::string missing;
    auto note = [&missing](bool present, const char* field) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += field;
    };
    note(static_cast<bool>(healthSlider), "healthSlider");
    note(static_cast<bool>(staminaSlider), "staminaSlider");
    note(static_cast<bool>(damageImage), "damageImage");
    note(static_cast<bool>(interactableText), "interactableText");
    note(static_cast<bool>(interactableIcon), "interactableIcon");
    if (!missing.empty())
        engine::log_warning("object \"{}\", HUDController: not assigned: {}; those parts of the HUD stay off", name(),
                            missing);

    // Comes before the fadeText check, so the prompt starts hidden even when the message text is
    // missing.
    DisableSprite();
    if (!fadeText) {
        engine::log_warning("{}", kAssignFadeText);
        return;
    }
    // The text's own colour must be saved before the hidden one overwrites it, or the fade-in
    // would have no visible colour to reach.
    startColor = fadeText->color;
    endColor.a = 0.0f;
    fadeText->color = endColor;
}

void HUDController::EnableSprite(const std::string& promptText) {
    showInteractiveText = true;
    if (interactableIcon) {
        // The icon is chosen on each call, so a change of controllerInput while a prompt is up
        // does not swap it here until the next EnableSprite.
        interactableIcon->sprite = controllerInput ? joystickButton : keyboardButton;
        interactableIcon->set_enabled(true);
    }
    if (interactableText) {
        interactableText->set_enabled(true);
        interactableText->set_text(promptText);
    }
    if (actionButton) actionButton->set_active(true);
}

void HUDController::DisableSprite() {
    showInteractiveText = false;
    if (interactableIcon) interactableIcon->set_enabled(false);
    if (interactableText) {
        interactableText->set_enabled(false);
        interactableText->text.clear();
    }
    if (actionButton) actionButton->set_active(false);
}

// A new message replaces a running one: with both timers at 0 and fade set, the next update starts
// again from endColor.
void HUDController::FadeText(const std::string& textToFade, float textTime, float fadeTime) {
    if (!fadeText) {
        engine::log_warning("{}", kAssignFadeText);
        return;
    }
    fadeText->set_text(textToFade);
    textDuration = textTime;
    fadeDuration = fadeTime;
    durationTimer = 0.0f;
    timer = 0.0f;
    fade = true;
}

void HUDController::on_update() {
    if (fadeText) AdvanceFade(world().time().delta_time());
    // The controls help never shows in this game.
    if (displayControls && displayControls->enabled()) displayControls->set_enabled(false);
}

// Both fades share timer, which goes back to 0 once the text is opaque. The colour is set before
// the timer moves, so the first update shows progress 0: with fadeDuration 0.5 and dt 0.125 the
// step is 0.25, and the text is opaque on the fifth update.
void HUDController::AdvanceFade(float dt) {
    using engine::mathf::clamp01;
    // A fade of no length is over at once (and never divides by zero).
    const float step = fadeDuration > 0.0f ? dt / fadeDuration : 1.0f;
    engine::Color& colour = fadeText->color;
    if (fade) {
        colour = engine::Color::lerp(endColor, startColor, clamp01(timer));
        if (timer < 1.0f) timer += step;
        // A text whose own colour is not fully opaque never gets here: it stays at that colour.
        if (colour.a >= 1.0f) {
            fade = false;
            timer = 0.0f;
        }
        return;
    }
    // The hold counts only while the text is opaque. durationTimer then stays at or above
    // textDuration, so the fade-out carries on as the alpha drops, and a finished message rests at
    // endColor until the next FadeText.
    if (colour.a >= 1.0f) durationTimer += dt;
    if (durationTimer >= textDuration) {
        colour = engine::Color::lerp(startColor, endColor, clamp01(timer));
        if (timer < 1.0f) timer += step;
    }
}

// The durations and endColor are registered as settings; startColor, the timers and the fade flag
// are running state and are left out.
void HUDController::reflect(engine::Registry<HUDController>& r) {
    r.base<engine::ThirdPersonHud>()
        .field("showInteractiveText", &HUDController::showInteractiveText)
        .field("interactableText", &HUDController::interactableText)
        .field("interactableIcon", &HUDController::interactableIcon)
        .field("actionButton", &HUDController::actionButton)
        .field("joystickButton", &HUDController::joystickButton)
        .field("keyboardButton", &HUDController::keyboardButton)
        .field("controllerInput", &HUDController::controllerInput)
        .field("displayControls", &HUDController::displayControls)
        .field("joystickControls", &HUDController::joystickControls)
        .field("keyboardControls", &HUDController::keyboardControls)
        .field("debugPanel", &HUDController::debugPanel)
        .field("fadeText", &HUDController::fadeText)
        .field("textDuration", &HUDController::textDuration)
        .field("fadeDuration", &HUDController::fadeDuration)
        .field("endColor", &HUDController::endColor)
        .op("DisableSprite", &HUDController::DisableSprite)
        .op("EnableSprite", &HUDController::EnableSprite);
}
