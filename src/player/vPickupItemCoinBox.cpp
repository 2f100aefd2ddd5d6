/*
 * Credits a coin box to the stored TotalEarning on entry, shows its particle and deactivates the
 * box's object. CoinsOff later hides the particle; the object is deactivated here, not destroyed.
 */
#include "player/vPickupItemCoinBox.h"

#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr int32_t kBoxValue = 50;
constexpr float kParticleSeconds = 2.0f;
}  // namespace

void vPickupItemCoinBox::on_create() { prefs_ = PlayerPrefs(world(), "vPickupItemCoinBox"); }

void vPickupItemCoinBox::on_trigger_enter(engine::Collider& other) {
    if (!other.compare_tag(kPlayerTag)) return;
    // Read, add, write back: a stored 120 becomes 170.
    const int32_t earning = prefs_.GetInt(StoredKeys::TotalEarning) + kBoxValue;
    prefs_.SetInt(StoredKeys::TotalEarning, earning);
    engine::log_info("Coin box {} picked up: TotalEarning {}", name(), earning);
    if (_particle) _particle->set_active(true);
    // The delayed call outlives the box's own deactivation below.
    invoke("CoinsOff", kParticleSeconds);
    // Comes last, once the sum is stored, the particle is shown and the delayed call is booked.
    game_object().set_active(false);
}

void vPickupItemCoinBox::CoinsOff() {
    engine::log_info("After_Coins");
    if (_particle) _particle->set_active(false);
}

void vPickupItemCoinBox::reflect(engine::Registry<vPickupItemCoinBox>& r) {
    r.field("_audioClip", &vPickupItemCoinBox::_audioClip)
        .field("_particle", &vPickupItemCoinBox::_particle)
        .op("CoinsOff", &vPickupItemCoinBox::CoinsOff);
}
