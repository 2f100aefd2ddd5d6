/*
 * Binds a bar to the nearest character at or above it in the hierarchy, then follows that
 * character's health each frame. Damage messages lower the health slider at once, add to the
 * running sum and start a routine that lets the trailing slider catch up. The inDelay flag links
 * the two: while it is set, further hits extend the running routine instead of starting another.
 */
#include "ai/SpriteHealth.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/ICharacter.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void SpriteHealth::on_start() {
    // 1.
    for (engine::Transform* t = &transform(); t && !iChar; t = t->parent()) {
        for (const auto& c : t->game_object().components()) {
            if (auto* character = dynamic_cast<engine::ICharacter*>(c.get())) {
                iChar = character;
                character_ = *c;
                break;
            }
        }
    }
    if (!iChar) {
        engine::log_warning("The character must have a ICharacter Interface");
        world().destroy(game_object());
        return;
    }
    if (healthSlider) {
        healthSlider->set_max_value(iChar->startingHealth());
        healthSlider->set_value(healthSlider->max_value);
    }
    if (damageDelay) {
        damageDelay->set_max_value(iChar->startingHealth());
        damageDelay->set_value(healthSlider ? healthSlider->max_value : damageDelay->max_value);
    }
    if (damageCounter) damageCounter->set_text({});
}

void SpriteHealth::on_update() {
    // 2.
    if (engine::Camera* cam = engine::Camera::main(world())) transform().look_at(cam->transform().position());
    // The reference is tested before iChar is used, because the plain pointer would still look
    // valid after the component is gone.
    if (!character_ || !iChar || iChar->currentHealth() <= 0.0f) {
        world().destroy(game_object());
        return;
    }
    if (healthSlider) healthSlider->set_value(iChar->currentHealth());
}

void SpriteHealth::Damage(float value) {
    // 3. A bar without its sliders or counter is no bar: it leaves the character alone from then on.
    if (removed_) return;
    if (!healthSlider || !damageCounter) {
        removed_ = true;
        engine::log_warning("health bar {}: SpriteHealth needs its healthSlider and damageCounter; it is removed",
                            game_object().name());
        world().destroy(*this);
        return;
    }
    // Lowered here so that the routine finds a gap between the sliders. The next update writes the
    // character's real health over it, so the hit is not counted twice.
    healthSlider->set_value(healthSlider->value - value);
    damage += value;
    // Rounded to the nearest whole number: 7.4 shows as "07" and 12.5 as "13".
    damageCounter->set_text(fmt::format("{:02d}", static_cast<long>(std::lround(damage))));
    // Two routines at once would drop the trailing bar twice as fast.
    if (!inDelay) start_routine("DamageDelay", DamageDelay());
}

engine::Routine SpriteHealth::DamageDelay() {
    // 4.
    inDelay = true;
    // The health slider is read again each frame, so a hit during the drop moves the goal. Without
    // a trailing slider the loop is skipped and the sum ends at once.
    while (damageDelay && healthSlider && damageDelay->value > healthSlider->value) {
        // Without a drop per frame the trailing bar would never catch up: it joins the health bar.
        if (smoothDamageDelay > 0.0f) {
            // A 30 point hit at 2 per frame takes 15 frames to catch up.
            damageDelay->set_value(damageDelay->value - smoothDamageDelay);
        } else {
            damageDelay->set_value(healthSlider->value);
        }
        co_await engine::next_frame();
    }
    // Cleared before the wait, so a hit while the old number is still shown starts a new sum and a
    // new drop.
    inDelay = false;
    damage = 0.0f;
    co_await engine::wait_seconds(damageCounterTimer);
    if (damageCounter) damageCounter->set_text({});
}

void SpriteHealth::reflect(engine::Registry<SpriteHealth>& r) {
    r.field("healthSlider", &SpriteHealth::healthSlider)
        .field("damageDelay", &SpriteHealth::damageDelay)
        .field("smoothDamageDelay", &SpriteHealth::smoothDamageDelay)
        .field("damageCounter", &SpriteHealth::damageCounter)
        .field("damageCounterTimer", &SpriteHealth::damageCounterTimer)
        .field("inDelay", &SpriteHealth::inDelay)
        .field("damage", &SpriteHealth::damage)
        .op("Damage", &SpriteHealth::Damage);
}
