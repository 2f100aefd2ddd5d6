// The shooting range's running commentary: one log line for each story beat of the first-person
// weapons, so that a headless run of the range reads like what a player saw. It watches the
// weapon list and the range's targets after all frame updates and writes a line only when
// something changed: the weapon drawn, each shot (rays, hits, magazine and reserve), a reload
// starting, loading and ending, the weapon lowered and raised, aiming, the fire mode, the hit
// points a target has left, and the earnings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class CharacterDamage;
class FPSPlayerComponent;
class PlayerWeaponsComponent;
}  // namespace engine
class WeaponBehavior;

class RangeReport : public engine::Behaviour {
public:
    engine::Ref<engine::PlayerWeaponsComponent> weapons;
    engine::Ref<engine::FPSPlayerComponent> player;
    std::vector<engine::Ref<engine::CharacterDamage>> targets;

    void on_start() override;
    void on_late_update() override;

    static void reflect(engine::Registry<RangeReport>& r);

private:
    struct Seen {
        const WeaponBehavior* weapon = nullptr;
        int32_t bulletsLeft = 0, ammo = 0;
        bool reloading = false, canShoot = true, semiAuto = false, burstFire = false;
        float shootStartTime = 0.0f;
    };
    void Watch(WeaponBehavior& weapon);

    Seen seen_;
    engine::Ref<WeaponBehavior> shotReported_;
    int reportedHits_ = 0;
    bool zoomed_ = false;
    int32_t earnings_ = -1;
    std::vector<float> targetHitPoints_;
};
