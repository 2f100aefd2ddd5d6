// A shield on the heroine's forearm: while she blocks it stops attackers in front of her, within
// `defenseRange` degrees either side of straight ahead.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/kits/third_person/MeleeItems.h"
#include "player/MeleeItem.h"

class MeleeShield : public MeleeItem, public engine::IMeleeShield {
public:
    int32_t MoveSet_ID = 0;
    /// The highest recoil level (a Damage::Recoil_ID) the shield absorbs.
    int32_t Recoil_ID = 0;
    /// Percent of the damage a block stops.
    float defenseRate = 100.0f;
    /// Half-angle in degrees of the guarded sector in front of the carrier.
    float defenseRange = 90.0f;
    float staminaRecoveryDelay = 1.0f;
    /// A blocked attacker recoils.
    bool breakAttack = false;
    /// The carrier (set when the shield is equipped).
    engine::Ref<engine::Transform> root;

    /// The attacker's bearing from the carrier's facing lies within +-defenseRange degrees (both
    /// edges included). A shield nobody carries guards nothing.
    bool AttackInDefenseRange(const engine::Transform& damageSender) const override;

    int32_t shield_recoil_id() const override { return Recoil_ID; }
    float shield_defense_rate() const override { return defenseRate; }
    bool shield_breaks_attack() const override { return breakAttack; }
    int32_t shield_move_set() const override { return MoveSet_ID; }
    float shield_stamina_recovery_delay() const override { return staminaRecoveryDelay; }

    static void reflect(engine::Registry<MeleeShield>& r);
};
