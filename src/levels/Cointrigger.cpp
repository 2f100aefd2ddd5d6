/*
 * Switches a particle object straight from the trigger's enter and exit events, ignoring colliders
 * without the coin tag and keeping no state between the two.
 */
#include "levels/Cointrigger.h"

#include "levels/SceneRefs.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kCoinTag = "Coin";
}

void Cointrigger::on_start() { levels::require(*this, "Coin_Particle", Coin_Particle); }

void Cointrigger::on_trigger_enter(engine::Collider& other) {
    if (other.compare_tag(kCoinTag)) levels::set_active(Coin_Particle, true);
}

void Cointrigger::on_trigger_exit(engine::Collider& other) {
    if (other.compare_tag(kCoinTag)) levels::set_active(Coin_Particle, false);
}

void Cointrigger::reflect(engine::Registry<Cointrigger>& r) { r.field("Coin_Particle", &Cointrigger::Coin_Particle); }
