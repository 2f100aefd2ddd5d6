/*
 * Credits a coin to the stored TotalEarning on entry, then ends the coin in two timed steps. Entry
 * hides the renderers and schedules CoinsOff, which hides the particle and books the object's
 * destruction.
 */
#include "player/vPickupItem.h"

#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr int32_t kCoinValue = 5;
constexpr float kParticleSeconds = 2.0f;
}  // namespace

void vPickupItem::on_create() { prefs_ = PlayerPrefs(world(), "vPickupItem"); }

// The lookup's result replaces whatever the scene data had put in _audioSource.
void vPickupItem::on_start() { _audioSource = game_object().get<engine::AudioSource>(); }

void vPickupItem::on_trigger_enter(engine::Collider& other) {
    if (!other.compare_tag(kPlayerTag)) return;
    // Read, add, write back: a stored 120 becomes 125.
    const int32_t earning = prefs_.GetInt(StoredKeys::TotalEarning) + kCoinValue;
    prefs_.SetInt(StoredKeys::TotalEarning, earning);
    engine::log_info("Coin {} picked up: TotalEarning {}", name(), earning);
    if (_particle) _particle->set_active(true);
    // Only the renderers are switched off; the object stays active because its audio source still
    // has to play the clip.
    for (engine::Renderer* r : game_object().get_all_in_children<engine::Renderer>(true)) r->set_enabled(false);
    if (_audioSource && _audioClip) _audioSource->play_one_shot(_audioClip);
    invoke("CoinsOff", kParticleSeconds);
}

void vPickupItem::CoinsOff() {
    engine::log_info("After_Coins");
    if (_particle) _particle->set_active(false);
    // With a 1.5-second clip the coin goes about 3.5 seconds after the pickup; without a clip the
    // extra delay is 0.
    world().destroy(game_object(), _audioClip ? _audioClip->length : 0.0f);
}

void vPickupItem::reflect(engine::Registry<vPickupItem>& r) {
    r.field("_audioSource", &vPickupItem::_audioSource)
        .field("_audioClip", &vPickupItem::_audioClip)
        .field("_particle", &vPickupItem::_particle)
        .op("CoinsOff", &vPickupItem::CoinsOff);
}
