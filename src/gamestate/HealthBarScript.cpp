/*
 * The fighter is looked up once at the start and its health then becomes the full value; each
 * frame reads the health again, divides, and writes the fill's scale. The fighter is held twice,
 * as a Ref that tells whether the component still lives and as a raw interface pointer for the
 * call, and ReadHealth tests both first.
 */
#include "gamestate/HealthBarScript.h"

#include "gamestate/FighterHealth.h"
#include "platform/core/Log.h"

namespace {
constexpr const char* kPlacedOnPlayer = "Player";
constexpr const char* kPlacedOnEnemy = "Enemy";
}  // namespace

void HealthBarScript::on_start() {
    // Only y and z of this scale survive: x is overwritten every frame, so a full bar has x = 1
    // whatever the scene gave it.
    if (fillBar) barScale = fillBar->transform().local_scale();
    engine::Transform* up = transform().parent();
    parent = up ? &up->game_object() : nullptr;

    // The heroine wins when one object carries both kinds of fighter.
    engine::Component* enemy = nullptr;
    engine::Component* player = nullptr;
    if (parent) {
        for (const auto& c : parent->components())
            if (const auto* f = dynamic_cast<const FighterHealth*>(c.get())) {
                if (f->FighterSide() == FighterHealth::Side::Enemy && !enemy) enemy = c.get();
                if (f->FighterSide() == FighterHealth::Side::Player && !player) player = c.get();
            }
    }
    if (enemy) PlacedOn = kPlacedOnEnemy;
    if (player) PlacedOn = kPlacedOnPlayer;
    engine::Component* chosen = player ? player : enemy;
    fighterComponent_ = chosen;
    fighter_ = chosen ? dynamic_cast<const FighterHealth*>(chosen) : nullptr;
    if (!fighter_) {
        engine::log_warning(
            "object \"{}\", HealthBarScript: its parent carries no melee fighter (BrawlPlayerScripts or "
            "BrawlEnemyScripts), so the bar stays as it is",
            name());
        return;
    }
    ReadHealth(maxHealth);
}

bool HealthBarScript::ReadHealth(float& health) const {
    // The raw pointer keeps its old address after the component is destroyed, so the Ref has to be
    // tested before the call below.
    if (!fighter_ || !fighterComponent_) return false;
    health = static_cast<float>(fighter_->FighterHealthNow());
    return true;
}

void HealthBarScript::on_update() {
    if (!ReadHealth(currentHealth)) return;
    // With 30 left of 120 the fill's x becomes 0.25. A full value of 0 skips the division and
    // barScaleX keeps what it held.
    if (maxHealth != 0.0f) barScaleX = currentHealth / maxHealth;
    barScale.x = barScaleX;
    // Hidden for good: an inactive object gets no frames, so a revived fighter's bar stays away.
    if (barScaleX * 100.0f <= 0.0f) game_object().set_active(false);
    if (fillBar) fillBar->transform().set_local_scale(barScale);
    if (useLookAtFeature && lookAtTarget) transform().look_at(*lookAtTarget);
}

void HealthBarScript::reflect(engine::Registry<HealthBarScript>& r) {
    r.field("lookAtTarget", &HealthBarScript::lookAtTarget)
        .field("useLookAtFeature", &HealthBarScript::useLookAtFeature)
        .field("emptyBar", &HealthBarScript::emptyBar)
        .field("fillBar", &HealthBarScript::fillBar)
        .field("PlacedOn", &HealthBarScript::PlacedOn)
        .field("parent", &HealthBarScript::parent)
        .field("maxHealth", &HealthBarScript::maxHealth)
        .field("currentHealth", &HealthBarScript::currentHealth)
        .field("barScaleX", &HealthBarScript::barScaleX)
        .field("barScale", &HealthBarScript::barScale);
}
