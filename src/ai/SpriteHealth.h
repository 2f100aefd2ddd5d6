// A health bar that floats over a third-person character and faces the camera: the health slider
// follows the character's health, a trailing slider drops after it by smoothDamageDelay a frame,
// and a counter shows the damage summed since it last cleared ("00": two digits at least, whole
// numbers), cleared damageCounterTimer seconds after the trailing bar has caught up. The bar goes
// with its character: it removes itself when the character is gone or dead.
//
// Damage(value) is the named message "Damage" (a float) that a character's damage handling sends
// to its bar after lowering its health.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace engine {
class ICharacter;
class Slider;
class Text;
}  // namespace engine

class SpriteHealth : public engine::Behaviour {
public:
    engine::ICharacter* iChar = nullptr;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Slider> damageDelay;
    float smoothDamageDelay = 0.0f;
    engine::Ref<engine::Text> damageCounter;
    float damageCounterTimer = 1.5f;
    bool inDelay = false;
    float damage = 0.0f;
    float currentSmoothDamage = 0.0f;

    void on_start() override;
    void on_update() override;
    void Damage(float value);

    static void reflect(engine::Registry<SpriteHealth>& r);

private:
    engine::Routine DamageDelay();
    /// The component that is iChar, so that its removal is seen.
    engine::Ref<engine::Component> character_;
    bool removed_ = false;
};
