// A sliding door of the stealth levels: it opens while the player or a guard stands in its trigger
// volume. A door that requires the key refuses a player without one (the refusal sound, every
// time she walks in, and her leaving again changes nothing); guards (an "Enemy" object's capsule
// collider) always open it. The animator's
// bool "Open" follows the count of bodies inside; the swish plays while the door moves.
#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
class DoneHashIDs;
class DonePlayerInventory;

class DoneDoorAnimation : public engine::Behaviour {
public:
    bool requireKey = false;
    engine::AssetRef<engine::AudioClip> doorSwishClip;
    engine::AssetRef<engine::AudioClip> accessDeniedClip;
    engine::Ref<engine::Animator> anim;
    engine::Ref<DoneHashIDs> hash;
    engine::Ref<engine::GameObject> player;
    engine::Ref<DonePlayerInventory> playerInventory;
    int32_t count = 0;

    void on_create() override;
    void on_update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<DoneDoorAnimation>& r);

private:
    bool IsPlayer(const engine::Collider& other) const;
    static bool IsGuard(const engine::Collider& other);

    engine::Ref<engine::AudioSource> source_;
    bool playerCounted_ = false;
};
